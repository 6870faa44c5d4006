#include "core/media/engine/room/engine_room_factory.h"

namespace media_engine {

EngineRoomFactory::EngineRoomFactory(EngineRoom::Options options)
    : m_options(std::move(options))
{ }

std::unique_ptr<MediaRoom> EngineRoomFactory::createRoom()
{
    return std::make_unique<EngineRoom>(m_options);
}

} // namespace media_engine
