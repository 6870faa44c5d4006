/*
 * Tries one reply as course, lesson and room records, then as the records of a running live class,
 * and last as a parent object holding named references.
 */
#include "../reply_readers.h"
#include "models/member/learning.h"
#include "models/member/live_class.h"

void readReply(JsonView reply)
{
    fuzz::readRecords<CourseProgress, CourseCard, RoomCard, LessonProgress, LessonCard,
        LearningHome, LearningCategoryCard, LearningCategoryDetail, InstructorCard,
        InstructorDetail, RoomAttendance, LearningProgressDashboard, VideoSource, LessonResource,
        LiveRoomUser, LessonComment, LessonDetail, RoomRecording, RoomDetail, CourseSection,
        CourseDetail, LearningCalendar>(reply);
    fuzz::readRecords<LiveIceServer, LiveJoinConfig, LiveRoomMessage, LiveParticipant, LivePoll,
        LiveMaterial, LiveGuest, LiveGuests, LiveBoardState, LiveBoardStroke, LiveBoardFeed,
        LiveRoomFeed>(reply);
    // Covers the reader both with its default last argument and with "title" given.
    fuzz::onReplyAndData(reply, [](JsonView value) {
        (void)NamedRef::maybe(value, "instructor");
        (void)NamedRef::maybe(value, "category", "title");
    });
}
