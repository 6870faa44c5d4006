#pragma once

#include "core/media/capture_source.h"

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QList>

#include <optional>

class QListWidget;
class QPushButton;

/// Lets the member choose a screen or window to share, each shown with a thumbnail.
class CaptureSourcePicker : public QDialog
{
    Q_OBJECT

public:
    CaptureSourcePicker(const QList<MediaCaptureSource> &sources, QWidget *parent = nullptr);

    /// The size the thumbnails are shown at; sources fit it.
    [[nodiscard]] static QSize thumbnailSize();

    /// The chosen source's id; nothing before a choice.
    [[nodiscard]] std::optional<QString> chosen() const;

    /// Asks over `parent`'s window; nothing when the member cancels or `sources` is empty.
    [[nodiscard]] static QCoro::Task<std::optional<QString>> ask(
        QList<MediaCaptureSource> sources, QWidget *parent);

private:
    QListWidget *m_list;
    QPushButton *m_share;
};
