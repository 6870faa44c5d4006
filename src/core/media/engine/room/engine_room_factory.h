#pragma once

#include "core/media/engine/room/engine_room.h"

namespace media_engine {

/// Makes engine rooms, all with the same options.
class EngineRoomFactory final : public MediaRoomFactory
{
public:
    explicit EngineRoomFactory(EngineRoom::Options options);
    [[nodiscard]] std::unique_ptr<MediaRoom> createRoom() override;

private:
    EngineRoom::Options m_options;
};

} // namespace media_engine
