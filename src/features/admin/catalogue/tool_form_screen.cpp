/*
 * Builds the form that creates a catalogue tool or edits a stored one; whether an id was given
 * decides which. The constructor lays out the shared rows and, for a stored tool, adds deletion
 * and waits for the record. The first record fills the fields and appends the installer and
 * picture rows, which work on a stored id; later records refresh just those two rows. Status and
 * featured live in m_status and m_featured, and save() sends draft() as a create or an update.
 */
#include "features/admin/catalogue/tool_form_screen.h"

#include "features/admin/admin_form_kit.h"
#include "features/admin/catalogue/catalogue_numbers.h"
#include "features/admin/catalogue/catalogue_publish_rows.h"
#include "features/admin/catalogue/catalogue_uploads.h"
#include "features/admin/catalogue/installer_field.h"
#include "widgets/forms/form_field.h"

#include <QLineEdit>
#include <QPointer>

ToolFormScreen::ToolFormScreen(std::optional<qint64> toolId, QWidget *parent)
    : AdminFormScaffold(toolId ? QStringLiteral("Edit tool") : QStringLiteral("New tool"),
        toolId ? QStringLiteral("Save changes") : QStringLiteral("Create tool"), {}, parent)
    , m_id(toolId)
{
    m_name = addField(QStringLiteral("name"), QStringLiteral("Name"));
    m_desc = addTextArea(QStringLiteral("description"), QStringLiteral("Description"), 4, 4);
    m_version = addField(QStringLiteral("version"), QStringLiteral("Version"));
    m_license = addField(QStringLiteral("license_key"), QStringLiteral("License key"), {},
        QStringLiteral("Delivered to the customer once their payment is "
                       "approved."));
    m_price = addField(QStringLiteral("price"), QStringLiteral("Price (TZS, 0 = free)"),
        { catalogue::priceRule() });
    m_price->input()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // Starts at 0, the free price, so an untouched field still reads as a number.
    m_price->setText(QStringLiteral("0"));
    // draft() reads m_status and m_featured, not the two widgets kept below, so members and
    // widgets must stay in step.
    const catalogue::PublishRows publish = catalogue::addPublishRows(*this, m_status, m_featured);
    m_statusBox = publish.status;
    m_featuredSwitch = publish.featured;

    setOnSave([this] { return save(); });
    if (m_id) {
        setOnDelete({ .title = QStringLiteral("Delete tool"),
            .askReason = true,
            .send = [id = *m_id](QString reason) -> QCoro::Task<QString> {
                co_await catalogue::repository().deleteTool(id, std::move(reason));
                co_return QString();
            },
            .notice = QStringLiteral("Tool deleted."),
            .refresh = { adminCatToolsProvider } });
        waitForRecord<CatToolDetail>(adminCatToolProvider(*m_id),
            [this](const CatToolDetail &record, bool first) { showRecord(record, first); });
    }
}

ToolFormScreen::~ToolFormScreen() = default;

void ToolFormScreen::showRecord(const CatToolDetail &record, bool first)
{
    // Relies on the first record having created both rows: they are null before it.
    if (!first) {
        // A reload (after a file or picture change) reaches only those rows: what is typed
        // and chosen stays.
        m_installer->setInstallerName(record.installerName);
        m_image->setCurrentUrl(record.imageUrl);
        return;
    }
    m_name->setText(record.name);
    // A missing description, version or licence key shows as an empty field, and a save then sends
    // empty text for it.
    m_desc->setText(record.description.value_or(QString()));
    m_version->setText(record.version.value_or(QString()));
    m_license->setText(record.licenseKey.value_or(QString()));
    m_price->setText(catalogue::num(record.price));
    m_status = record.status;
    m_statusBox->setValue(m_status);
    m_featured = record.isFeatured;
    m_featuredSwitch->setValue(m_featured);

    const qint64 id = record.id;
    // The callback holds the id, not the screen. The reloaded record comes back with first false,
    // so a new file does not overwrite unsaved typing.
    m_installer = new InstallerField(CatalogueKind::Tools, id, record.installerName,
        [id] { providers().invalidate(adminCatToolProvider(id)); });
    m_installer->setObjectName(QStringLiteral("installer"));
    addWidget(m_installer);
    m_image
        = new ImageUploadField(QStringLiteral("Tool image"), record.imageUrl, [id](QString path) {
              return catalogue_uploads::image(CatalogueKind::Tools, id, std::move(path));
          });
    m_image->setObjectName(QStringLiteral("image"));
    addWidget(m_image);
}

ToolDraft ToolFormScreen::draft() const
{
    return { .name = m_name->text().trimmed(),
        .description = m_desc->text().trimmed(),
        .version = m_version->text().trimmed(),
        .licenseKey = m_license->text().trimmed(),
        .price = catalogue::readPrice(m_price->text()),
        .status = m_status,
        .isFeatured = m_featured };
}

QCoro::Task<> ToolFormScreen::save()
{
    // The draft is taken before the wait, so edits made while the request runs are not sent. The
    // screen may be gone afterwards, hence the guarded pointer and the local copy of the id.
    QPointer<ToolFormScreen> self(this);
    AdminCatalogueRepository &repository = catalogue::repository();
    const std::optional<qint64> id = m_id;
    ToolDraft sent = draft();
    if (!id) {
        co_await repository.createTool(std::move(sent));
        finish(self, QStringLiteral("Tool created."), adminCatToolsProvider);
        co_return;
    }
    // A stored tool has a provider under its own id besides the list, so an update names both; a
    // create names the list alone.
    co_await repository.updateTool(*id, std::move(sent));
    finish(self, QStringLiteral("Tool saved."), adminCatToolProvider(*id), adminCatToolsProvider);
}
