/*
 * Chooses the room factory: the media module's when it loads, otherwise the one whose joins fail,
 * so a missing module still yields a factory.
 */
#include "core/media/media_room.h"

#include "core/media/media_module.h"
#include "core/providers/provider_container.h"

std::unique_ptr<MediaRoomFactory> createMediaRoomFactory()
{
    const MediaModule *module = media_module::get();
    return module ? module->roomFactory() : createNoMediaRoomFactory();
}

const ServiceProvider<MediaRoomFactory> mediaRoomFactoryProvider(
    [](ProviderContainer &) { return createMediaRoomFactory(); });
