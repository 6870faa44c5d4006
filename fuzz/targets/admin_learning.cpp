/*
 * Tries one reply as the admin's course, category, enrolment and trash records, then looks for a
 * server message in it.
 */
#include "models/admin/admin_learning.h"
#include "../reply_readers.h"
#include "data/admin/admin_learning_repository.h"
#include "data/server_message.h"

void readReply(JsonView reply)
{
    fuzz::readRecords<LearningAdminOverview, AdminLearningCategory, AdminCourse, AdminEnrolment,
        AdminCourseDetail, TrashItem, TrashPage>(reply);
    fuzz::attempt([&] { (void)messageOr(reply); });
}
