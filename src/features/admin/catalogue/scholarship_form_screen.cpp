/*
 * Runs the form for a new or stored scholarship. The same fields serve both cases; with an id the
 * screen also offers deletion and waits for the record, whose first arrival fills the fields and
 * adds the picture row. Later arrivals update only the picture, so unsaved input survives. Status
 * and featured live in members that draft() reads together with the fields, and save() picks
 * create or update by whether there is an id.
 */
#include "features/admin/catalogue/scholarship_form_screen.h"

#include "core/date_time.h"
#include "features/admin/admin_form_kit.h"
#include "features/admin/catalogue/catalogue_publish_rows.h"
#include "features/admin/catalogue/catalogue_uploads.h"
#include "widgets/forms/form_field.h"

#include <QPointer>

const AdminDateBounds ScholarshipFormScreen::kDeadlineBounds { QDate(2020, 1, 1),
    QDate(2100, 1, 1) };

ScholarshipFormScreen::ScholarshipFormScreen(std::optional<qint64> scholarshipId, QWidget *parent)
    : AdminFormScaffold(
        scholarshipId ? QStringLiteral("Edit scholarship") : QStringLiteral("New scholarship"),
        scholarshipId ? QStringLiteral("Save changes") : QStringLiteral("Create scholarship"), {},
        parent)
    , m_id(scholarshipId)
{
    m_title = addField(QStringLiteral("title"), QStringLiteral("Title"));
    m_country = addField(QStringLiteral("country"), QStringLiteral("Country"));
    m_desc = addTextArea(QStringLiteral("description"), QStringLiteral("Description"), 5, 5);
    // The picker opens on the deadline, else today; a day outside the range opens clamped.
    m_deadline = addDateButton(
        QStringLiteral("Deadline"), kDeadlineBounds, {}, { .none = QStringLiteral("No deadline") });
    m_deadline->setObjectName(QStringLiteral("deadline"));
    m_applyUrl = addField(QStringLiteral("apply_url"), QStringLiteral("Apply URL"));
    // draft() takes status and featured from the members, not from the widgets; the widgets are
    // kept so that showRecord() can bring them in line with a loaded record.
    const catalogue::PublishRows publish = catalogue::addPublishRows(*this, m_status, m_featured);
    m_statusBox = publish.status;
    m_featuredSwitch = publish.featured;

    setOnSave([this] { return save(); });
    // A new scholarship gets no delete action, no record to wait for and so no picture row:
    // m_image is made only when a record arrives.
    if (m_id) {
        // The id is copied into the request, which therefore does not need the screen to outlive
        // it.
        setOnDelete({ .title = QStringLiteral("Delete scholarship"),
            .askReason = true,
            .send = [id = *m_id](QString reason) -> QCoro::Task<QString> {
                co_await catalogue::repository().deleteScholarship(id, std::move(reason));
                co_return QString();
            },
            .notice = QStringLiteral("Scholarship deleted."),
            .refresh = { adminCatScholarshipsProvider } });
        waitForRecord<CatScholarshipDetail>(adminCatScholarshipProvider(*m_id),
            [this](const CatScholarshipDetail &record, bool first) { showRecord(record, first); });
    }
}

ScholarshipFormScreen::~ScholarshipFormScreen() = default;

// The call with `first` set must come before the others, since it creates the m_image that they
// use, and must come once, since another would add a second picture row.
void ScholarshipFormScreen::showRecord(const CatScholarshipDetail &record, bool first)
{
    if (!first) {
        // A reload (after a picture upload) reaches only the picture: what is typed stays.
        m_image->setCurrentUrl(record.imageUrl);
        return;
    }
    m_title->setText(record.title);
    m_country->setText(record.country.value_or(QString()));
    m_desc->setText(record.description.value_or(QString()));
    m_applyUrl->setText(record.applyUrl.value_or(QString()));
    // A deadline that does not read as a date is no deadline: it is not sent back.
    m_deadline->setDay(record.deadline ? readIsoDate(*record.deadline) : std::nullopt);
    // The member and its widget are set as a pair; setting the widget alone would not by itself
    // guarantee that draft() sends the loaded value.
    m_status = record.status;
    m_statusBox->setValue(m_status);
    m_featured = record.isFeatured;
    m_featuredSwitch->setValue(m_featured);
    // Built here and not in the constructor because it starts with the stored picture's address.
    // The upload captures the record's id by value, so it does not reach back into the record or
    // the screen.
    m_image = new ImageUploadField(
        QStringLiteral("Scholarship image"), record.imageUrl, [id = record.id](QString path) {
            return catalogue_uploads::image(CatalogueKind::Scholarships, id, std::move(path));
        });
    m_image->setObjectName(QStringLiteral("image"));
    addWidget(m_image);
}

// Texts are trimmed, and a cleared field goes out as an empty text. A country the record lacked
// was loaded as empty, so it is sent as empty too.
ScholarshipDraft ScholarshipFormScreen::draft() const
{
    return { .title = m_title->text().trimmed(),
        .country = m_country->text().trimmed(),
        .description = m_desc->text().trimmed(),
        .applyUrl = m_applyUrl->text().trimmed(),
        .status = m_status,
        .isFeatured = m_featured,
        .deadline = m_deadline->day() };
}

QCoro::Task<> ScholarshipFormScreen::save()
{
    // The screen may close while the request runs, so the guard, the id and the draft are all
    // taken beforehand and no member is read after a co_await.
    QPointer<ScholarshipFormScreen> self(this);
    AdminCatalogueRepository &repository = catalogue::repository();
    const std::optional<qint64> id = m_id;
    ScholarshipDraft sent = draft();
    if (!id) {
        co_await repository.createScholarship(std::move(sent));
        finish(self, QStringLiteral("Scholarship created."), adminCatScholarshipsProvider);
        // Ends the create path here, because the update below dereferences the id, which is empty
        // for a new scholarship.
        co_return;
    }
    // If the request throws, finish() is not reached, so the success notice and the refresh of
    // record and list belong to a completed save only.
    co_await repository.updateScholarship(*id, std::move(sent));
    finish(self, QStringLiteral("Scholarship saved."), adminCatScholarshipProvider(*id),
        adminCatScholarshipsProvider);
}
