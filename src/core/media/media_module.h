#pragma once

// What needs Qt Multimedia or the live-class media engine lives in a module of its own, loaded
// the first time one of them is wanted: the first window starts without those libraries.

#include <memory>

class ChatMessage;
class MediaRoomFactory;
class QObject;
class QUrl;
class QWidget;
class VideoPlayer;

struct MediaModule
{
    std::unique_ptr<VideoPlayer> (*videoPlayer)(const QUrl &source);
    /// The full-window player of a chat message's video or voice note.
    QWidget *(*chatMediaPlayer)(const ChatMessage &message);
    std::unique_ptr<MediaRoomFactory> (*roomFactory)();
};

namespace media_module {

/// The module, loaded on the first call; nullptr when it cannot be loaded (logged once).
[[nodiscard]] const MediaModule *get();

/// Uses `linked` instead of loading the module: for programs that link its parts in (tests).
void useLinked(const MediaModule *linked);

} // namespace media_module

/// The module's entry, defined by the module's parts.
extern "C" const MediaModule *zelqa_media_module();
