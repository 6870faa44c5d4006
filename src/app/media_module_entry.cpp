// The media module's entry: the parts that stand on Qt Multimedia and the media engine.

#include "core/media/media_module.h"

#include "features/chat/chat_media_player_screen.h"
#include "widgets/media/multimedia_video_player.h"

#ifdef ZELQA_WITH_MEDIA_ENGINE
#include "core/media/engine/room/engine_room_factory.h"
#else
#include "core/media/media_room.h"
#endif

namespace {

std::unique_ptr<VideoPlayer> makeVideoPlayer(const QUrl &source)
{
    return std::make_unique<MultimediaVideoPlayer>(source);
}

QWidget *makeChatMediaPlayer(const ChatMessage &message)
{
    return new ChatMediaPlayerScreen(message);
}

// The build flag picks the factory, so callers get one through the same interface with or without
// the media engine.
std::unique_ptr<MediaRoomFactory> makeRoomFactory()
{
#ifdef ZELQA_WITH_MEDIA_ENGINE
    return std::make_unique<media_engine::EngineRoomFactory>(media_engine::EngineRoom::Options {});
#else
    return createNoMediaRoomFactory();
#endif
}

} // namespace

// C linkage keeps the symbol's name unmangled, so it can be found by that plain name.
extern "C" const MediaModule *zelqa_media_module()
{
    // Static, so the returned address stays valid after the call. The functions are matched to the
    // table's fields by position.
    static const MediaModule module { &makeVideoPlayer, &makeChatMediaPlayer, &makeRoomFactory };
    return &module;
}
