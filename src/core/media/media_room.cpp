#include "core/media/media_room.h"
