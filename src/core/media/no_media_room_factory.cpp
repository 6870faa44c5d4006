// The build without a media engine: joining a class fails as a connection that could not be
// made.

#include "core/media/scripted_media_room.h"

namespace no_media_room_factory {

class NoMediaRoomFactory : public MediaRoomFactory
{
public:
    [[nodiscard]] std::unique_ptr<MediaRoom> createRoom() override
    {
        return std::make_unique<ScriptedMediaRoom>(MediaScript::noMedia());
    }
};

} // namespace no_media_room_factory

std::unique_ptr<MediaRoomFactory> createNoMediaRoomFactory()
{
    return std::make_unique<no_media_room_factory::NoMediaRoomFactory>();
}
