/*
 * Tries one reply as studio room, recording, session and attendance records, then reads its
 * message with "Done." passed alongside.
 */
#include "models/member/studio.h"
#include "../reply_readers.h"
#include "data/member/studio_extras_repository.h"
#include "models/member/studio_extras.h"

void readReply(JsonView reply)
{
    fuzz::readRecords<StudioOptions, StudioRoom, StudioVideo, StudioHome, StudioRecording,
        StudioMaterial, StudioMember, StudioSession, StudioRoomExtras, MemberHit, AttendanceRow,
        AttendanceReport>(reply);
    fuzz::attempt([&] { (void)StudioExtrasRepository::message(reply, QStringLiteral("Done.")); });
}
