/*
 * Shows the stored download file of one item and lets the admin upload, replace or remove it at
 * once, apart from the saving of the form around it. pick() and remove() both end in send(), which
 * runs the request, switches the busy state and tells the owner when it succeeded. The field does
 * not change its own file name after a request: the owner passes the new one to
 * setInstallerName(). refresh() derives the whole look from m_name and m_busy, so it has to follow
 * each change to either.
 */
#include "features/admin/catalogue/installer_field.h"

#include "core/api_exception.h"
#include "features/admin/admin_action.h"
#include "features/admin/admin_form_fields.h"
#include "features/admin/catalogue/catalogue_uploads.h"
#include "theme/icons.h"
#include "theme/theme_colors.h"
#include "widgets/busy_line.h"
#include "widgets/forms/file_chooser.h"
#include "widgets/prompts/notice.h"
#include "widgets/quib/quib_button.h"
#include "widgets/spinner.h"
#include "widgets/text/labels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace installer_field {

constexpr int kIcon = 22;

QCoro::Task<QString> chooseInstaller(QWidget *parent)
{
    return chooseLocalFile(parent, QStringLiteral("Choose the download file"),
        QStringLiteral("Download files (*.exe *.zip *.msi *.rar *.apk *.dmg)"),
        QStringLiteral("installerChooser"));
}

/// A refusal names the "file" field when it is about the file (too large, wrong kind).
QString failureText(const ApiException &error)
{
    // The general message stands in when the server gave no error for that field.
    const QString field = error.firstError(QStringLiteral("file"));
    return field.isEmpty() ? error.message() : field;
}

} // namespace installer_field

InstallerField::InstallerField(CatalogueKind kind, qint64 id, std::optional<QString> installerName,
    std::function<void()> onChanged, QWidget *parent)
    : QWidget(parent)
    , m_kind(kind)
    , m_id(id)
    , m_name(std::move(installerName))
    , m_onChanged(std::move(onChanged))
    , m_pick(new FilePick(this, &installer_field::chooseInstaller))
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("installerBox"));
    // Lets a plain QWidget draw the border that its style sheet gives it.
    box->setAttribute(Qt::WA_StyledBackground);
    // The selector names the box alone; a bare rule would put the border around the labels and
    // buttons inside it as well.
    box->setStyleSheet(
        QStringLiteral("#installerBox { border: 1px solid %1; border-radius: 10px; }")
            .arg(ThemeColors::outlineVariant.name()));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(12, 8, 8, 8);
    row->setSpacing(10);
    m_icon = new QLabel;
    m_icon->setObjectName(QStringLiteral("installerIcon"));
    row->addWidget(m_icon);
    m_text = labels::styled(QString(), { 13, QFont::Normal, ThemeColors::onSurface });
    m_text->setObjectName(QStringLiteral("installerName"));
    m_text->setWordWrap(true);
    row->addWidget(m_text, 1);
    m_spinner = new Spinner(QuibButton::kSpinnerSize);
    row->addWidget(m_spinner);
    // The button starts without text because refresh() sets "Upload" or "Replace" at the end of
    // the constructor.
    m_upload = new QuibButton(
        QString(), [this] { pick(); }, QuibVariant::ghost);
    m_upload->setObjectName(QStringLiteral("uploadInstaller"));
    row->addWidget(m_upload);
    m_remove = new QToolButton;
    m_remove->setObjectName(QStringLiteral("removeInstaller"));
    m_remove->setToolTip(QStringLiteral("Remove"));
    m_remove->setAccessibleName(QStringLiteral("Remove"));
    m_remove->setAutoRaise(true);
    m_remove->setIcon(Icons::icon(u"delete_outline", ThemeColors::danger));
    connect(m_remove, &QToolButton::clicked, this, &InstallerField::remove);
    row->addWidget(m_remove);
    column->addLayout(row);
    m_progress = new BusyLine;
    m_progress->setObjectName(QStringLiteral("installerProgress"));
    column->addWidget(m_progress);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new LabeledInput(
        QStringLiteral("Download file (exe, dmg, apk, zip, msi, rar · max 150 MB)"), box));
    // Comes last because it touches the icon, text, buttons, spinner and progress line created
    // above.
    refresh();
}

InstallerField::~InstallerField() = default;

// The owner calls this once it knows the stored file's name; an empty optional brings back the "No
// file yet" state. The busy state is left as it is.
void InstallerField::setInstallerName(const std::optional<QString> &name)
{
    m_name = name;
    refresh();
}

void InstallerField::setChooser(Chooser chooser)
{
    m_pick->setChooser(std::move(chooser));
}

void InstallerField::pick()
{
    // While a request runs, a second choice is not offered, so two uploads of the same item do not
    // start from here.
    if (!m_busy) {
        m_pick->ask([this](const QString &path) { upload(path); });
    }
}

void InstallerField::upload(const QString &path)
{
    QPointer<InstallerField> self(this);
    // The work captures the kind, id and path by value, and the field only through a QPointer,
    // because the upload may outlast the widget.
    send(
        [kind = m_kind, id = m_id, path, self]() -> QCoro::Task<> {
            AdminCatalogueRepository::UploadProgress progress = [self](qint64 sent, qint64 total) {
                // Progress can still arrive after the field is destroyed; the pointer is null by
                // then and the report is dropped.
                if (self) {
                    // Both counts become doubles first, as integer division would stay at 0 until
                    // the last byte. 75 MB of 150 MB gives 0.5.
                    self->m_progress->setFraction(double(sent) / double(total));
                }
            };
            co_await catalogue::repository().uploadInstaller(kind, id, path, std::move(progress));
        },
        QStringLiteral("Installer uploaded."));
}

void InstallerField::remove()
{
    // There is nothing to delete without a stored name, and a running request must finish first.
    if (m_busy || !m_name) {
        return;
    }
    send(
        [kind = m_kind, id = m_id]() -> QCoro::Task<> {
            co_await catalogue::repository().deleteInstaller(kind, id);
        },
        QStringLiteral("Installer removed."));
}

// The shared path of upload and removal: `work` does the request and `doneText` is the notice for
// its success. A refusal is shown through failureText(), which prefers the message about the file
// itself.
void InstallerField::send(std::function<QCoro::Task<>()> work, QString doneText)
{
    AdminAction(this)
        .busy([this](bool busy) { setBusy(busy); })
        .notice(std::move(doneText))
        .onRefusal([this](const ApiException &error) {
            showNotice(this, installer_field::failureText(error));
        })
        // The owner's refetch runs even when the field went meanwhile.
        .send([work = std::move(work), changed = m_onChanged]() -> QCoro::Task<QString> {
            // A failed request throws here, so the owner is told of a change only after one took
            // place. The callback was copied into the lambda and does not need the field to be
            // alive.
            co_await work();
            if (changed) {
                changed();
            }
            co_return QString();
        });
}

void InstallerField::setBusy(bool busy)
{
    m_busy = busy;
    // Clears the fraction at the start and at the end, so a new request does not begin with the
    // progress of the last one. A removal reports no progress and keeps it empty throughout.
    m_progress->setFraction(std::nullopt);
    refresh();
}

void InstallerField::refresh()
{
    // Having a name at all means a file is stored; it decides the icon, text, colour and the
    // upload button's label.
    const bool stored = m_name.has_value();
    m_icon->setPixmap(Icons::pixmap(stored ? u"inventory_2_outlined" : u"cloud_upload_outlined",
        stored ? ThemeColors::onSurface : ThemeColors::secondary, installer_field::kIcon,
        devicePixelRatioF()));
    m_text->setText(stored ? *m_name : QStringLiteral("No file yet. Buyers get it after paying."));
    m_text->setStyleSheet(
        QStringLiteral("color: %1;")
            .arg((stored ? ThemeColors::onSurface : ThemeColors::secondary).name()));
    m_upload->setText(stored ? QStringLiteral("Replace") : QStringLiteral("Upload"));
    // Busy swaps the buttons for the spinner and progress line. The remove button also needs a
    // stored file, the same condition that remove() checks.
    m_upload->setVisible(!m_busy);
    m_remove->setVisible(!m_busy && stored);
    m_spinner->setVisible(m_busy);
    m_progress->setVisible(m_busy);
}
