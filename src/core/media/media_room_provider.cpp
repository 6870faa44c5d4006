#include "core/media/media_room.h"

#include "core/providers/provider_container.h"

const ServiceProvider<MediaRoomFactory> mediaRoomFactoryProvider(
    [](ProviderContainer &) { return createMediaRoomFactory(); });
