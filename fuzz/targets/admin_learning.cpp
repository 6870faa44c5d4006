#include "../reply_readers.h"
#include "data/server_message.h"
#include "data/admin_learning_api.h"
#include "data/admin_learning_extras_api.h"
#include "models/admin_learning.h"

void readReply(JsonView reply)
{
    fuzz::readRecords<LearningAdminOverview, AdminLearningCategory, AdminCourse, AdminEnrolment,
        AdminCourseDetail, TrashItem, TrashPage, LearningPage>(reply);
    fuzz::attempt([&] { (void)messageOr(reply); });
}
