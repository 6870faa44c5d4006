#pragma once

#include <QtGlobal>

/// Opens the admin's page of one live class over the current pages.
void openLiveRoomAdmin(qint64 roomId);
