#pragma once

#include "core/media/engine/capture/capture_sources.h"

#include <QCoro/QCoroTask>
#include <QDialog>

#include <optional>

class QListWidget;
class QPushButton;

namespace media_engine {

/// Lets the user choose a screen or window to share, each shown with a thumbnail.
class CaptureSourcePicker : public QDialog
{
    Q_OBJECT

public:
    CaptureSourcePicker(const QList<CaptureSource> &sources, QWidget *parent = nullptr);

    /// The chosen source's id; nothing before a choice.
    [[nodiscard]] std::optional<QString> chosen() const;

    /// Lists what can be shared and asks; nothing when the user cancels or nothing can be
    /// shared.
    [[nodiscard]] static QCoro::Task<std::optional<QString>> ask(QWidget *parent);

private:
    QListWidget *m_list;
    QPushButton *m_share;
};

} // namespace media_engine
