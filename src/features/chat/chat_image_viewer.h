#pragma once

#include "features/chat/chat_dark_page.h"

#include <QByteArray>
#include <QImage>
#include <optional>

class ChatZoomView;

/// A chat picture on a full-window black page: centred, panned by dragging and zoomed with
/// the wheel, a pinch or the + and - keys, up to five times its size.
class ChatImageViewer : public ChatDarkPage
{
    Q_OBJECT

public:
    static constexpr double kMaxZoom = 5.0;

    ChatImageViewer(const QByteArray &bytes, const std::optional<QString> &fileName,
        QWidget *parent = nullptr);

    /// Null when the bytes are not a picture it can read.
    [[nodiscard]] const QImage &image() const { return m_image; }
    /// 1 is the picture fitted to the page.
    [[nodiscard]] double zoom() const;

private:
    QImage m_image;
    ChatZoomView *m_view = nullptr;
};
