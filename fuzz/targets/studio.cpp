#include "../reply_readers.h"
#include "models/studio.h"
#include "models/studio_extras.h"

void readReply(const Json &reply)
{
    fuzz::readRecords<StudioOptions, StudioRoom, StudioVideo, StudioHome, StudioRecording,
        StudioMaterial, StudioMember, StudioSession, StudioRoomExtras, MemberHit, AttendanceRow,
        AttendanceReport>(reply);
}
