/*
 * Tries one reply as topic, attendance, learner, instructor and live room records, then as the
 * lists that have readers of their own.
 */
#include "models/admin/admin_learning_extras.h"
#include "../reply_readers.h"
#include "data/server_message.h"

void readReply(JsonView reply)
{
    fuzz::readRecords<LearningTopicsPage, LearningTopic, AttendancePage, AttendanceSession,
        LearnerRow, CourseProgressRow, InstructorsPage, InstructorRow, InstructorCandidate,
        LiveOverview, LiveNowRow, LiveRecentRow, LiveRoomReport, LiveAttendee, LiveChatMessage,
        LearnerReport>(reply);
    // These share one attempt per value, so a refusal ends the sequence for that value.
    fuzz::onReplyAndData(reply, [](JsonView value) {
        (void)learnersPageFromJson(value);
        (void)courseProgressPageFromJson(value);
        (void)InstructorCandidate::listFromJson(value);
    });
    fuzz::attempt([&] { (void)messageOr(reply); });
}
