/*
 * Builds a modal dialog with a grid of capture sources and returns the id of the one picked. The
 * constructor turns each source into a list item carrying its id, and chosen() reads that id back
 * from the selection. ask() wraps the whole exchange in a coroutine: it makes the dialog, waits
 * for it, reads the choice and disposes of the dialog.
 */
#include "widgets/capture_source_picker.h"

#include "widgets/prompts/await_dialog.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace capture_source_picker {

const QSize kThumbnail(240, 135);
// Each item keeps its source's id under this role, so a selection leads back to a source without
// an index into the list passed in.
constexpr int kIdRole = Qt::UserRole;

} // namespace capture_source_picker

CaptureSourcePicker::CaptureSourcePicker(const QList<MediaCaptureSource> &sources, QWidget *parent)
    : QDialog(parent)
    , m_list(new QListWidget(this))
{
    setWindowTitle(tr("Share your screen"));
    setObjectName(QStringLiteral("captureSourcePicker"));
    setWindowModality(Qt::WindowModal);

    auto *layout = new QVBoxLayout(this);
    auto *prompt = new QLabel(tr("Choose a screen or window to share."), this);
    prompt->setTextFormat(Qt::PlainText);
    layout->addWidget(prompt);

    m_list->setObjectName(QStringLiteral("captureSources"));
    m_list->setViewMode(QListView::IconMode);
    m_list->setIconSize(capture_source_picker::kThumbnail);
    // The extra space leaves room for the title under the picture, making each cell 264 by 183.
    m_list->setGridSize(capture_source_picker::kThumbnail + QSize(24, 48));
    m_list->setResizeMode(QListView::Adjust);
    m_list->setMovement(QListView::Static);
    m_list->setWordWrap(true);
    m_list->setUniformItemSizes(true);
    // Room for three cells side by side and one row, plus a little slack: 816 by 207 with the
    // present sizes.
    m_list->setMinimumSize(3 * m_list->gridSize().width() + 24, m_list->gridSize().height() + 24);
    for (const MediaCaptureSource &source : sources) {
        auto *item = new QListWidgetItem(QIcon(QPixmap::fromImage(source.thumbnail)), source.title);
        item->setData(capture_source_picker::kIdRole, source.id);
        item->setToolTip(source.title);
        m_list->addItem(item);
    }
    layout->addWidget(m_list, 1);

    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        auto *note = new QLabel(tr("Single windows cannot be shared on this desktop."), this);
        note->setTextFormat(Qt::PlainText);
        layout->addWidget(note);
    }

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    m_share = buttons->addButton(tr("Share"), QDialogButtonBox::AcceptRole);
    m_share->setObjectName(QStringLiteral("shareSource"));
    // Nothing is selected at first; the selection handler below enables the button and disables it
    // again if the selection is cleared.
    m_share->setEnabled(false);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_list, &QListWidget::itemSelectionChanged, this,
        [this] { m_share->setEnabled(!m_list->selectedItems().isEmpty()); });
    // Activating an item, such as by double click or Enter, accepts at once without the Share
    // button.
    connect(m_list, &QListWidget::itemActivated, this, [this] { accept(); });
}

std::optional<QString> CaptureSourcePicker::chosen() const
{
    // The list keeps Qt's default single selection, so the first selected item is the only one.
    const QList<QListWidgetItem *> selected = m_list->selectedItems();
    if (selected.isEmpty()) {
        return std::nullopt;
    }
    return selected.front()->data(capture_source_picker::kIdRole).toString();
}

QSize CaptureSourcePicker::thumbnailSize()
{
    return capture_source_picker::kThumbnail;
}

QCoro::Task<std::optional<QString>> CaptureSourcePicker::ask(
    QList<MediaCaptureSource> sources, QWidget *parent)
{
    if (sources.isEmpty()) {
        co_return std::nullopt;
    }
    // Closing the parent window can destroy the dialog during the wait. The QPointer then turns
    // null, which is why it is tested again before the dialog is touched.
    QPointer<CaptureSourcePicker> dialog(
        new CaptureSourcePicker(sources, parent ? parent->window() : nullptr));
    const int result = co_await awaitDialog(dialog.data());
    // Stays empty on cancel, on acceptance without a selection, and when the dialog was destroyed.
    std::optional<QString> chosen;
    if (dialog) {
        if (result == QDialog::Accepted) {
            chosen = dialog->chosen();
        }
        dialog->deleteLater();
    }
    co_return chosen;
}
