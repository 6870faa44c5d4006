#include "../reply_readers.h"
#include "models/admin_learning.h"

void readReply(const Json &reply)
{
    fuzz::readRecords<LearningAdminOverview, AdminLearningCategory, AdminCourse, AdminEnrolment,
        AdminCourseDetail, TrashItem, TrashPage>(reply);
}
