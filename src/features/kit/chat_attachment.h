#pragma once

#include "features/kit/chat_file_cache.h"
#include "models/member/chat_message.h"

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QSize>

class QPainter;
class QWidget;

/// The file of a chat message as its bubble shows it: a picture for images, a labelled tile
/// (play-circle for videos, sound-wave for everything else) otherwise. The bubble delegate
/// lays it out and paints it through here; open() shows the picture in the viewer or plays
/// the file in the media player.
class ChatAttachmentView
{
public:
    /// How far a picture has got; tiles are always Ready.
    enum class State { Loading, Ready, Failed };

    static constexpr int kImageHeight = 200;
    static constexpr int kLoadingHeight = 160;
    static constexpr int kRadius = 8;
    static constexpr int kIconSize = 28;

    [[nodiscard]] static bool isImage(const ChatMessage &message);
    /// The tile's label: the file name, or "Video" / "Voice note" (/"Image not available").
    [[nodiscard]] static QString tileLabel(const ChatMessage &message, State state);

    /// The space the attachment takes in a bubble whose content is at most `maxWidth` wide.
    [[nodiscard]] static QSize size(const ChatMessage &message, State state, int maxWidth);
    /// Paints into `rect` (as size() gave it). `thumbnail` is the decoded picture, null while
    /// it is not in memory; `spin` (0..359) turns the loading indicator.
    static void paint(QPainter &painter, const QRect &rect, const ChatMessage &message, bool mine,
        State state, const QImage &thumbnail, int spin);
    /// Whether a click on it opens something (a failed picture does not).
    [[nodiscard]] static bool isActionable(const ChatMessage &message, State state);
    /// Opens the picture in the viewer or the file in the media player, as a page of the
    /// application's navigator; failures show as a notice on `anywhere`'s window.
    static void open(const ChatMessage &message, QWidget *anywhere);

    /// The tile's label font.
    [[nodiscard]] static QFont labelFont();
};

/// Decodes a picture from reply bytes under QImageReader's allocation limit, turned as its
/// metadata says. With `cover` valid, it is decoded no larger than needed to cover that size.
/// A null image when the bytes are not a picture it can read.
[[nodiscard]] QImage decodeChatImage(const QByteArray &bytes, QSize cover = {});
