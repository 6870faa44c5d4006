#pragma once

#include "data/admin/admin_catalogue_repository.h"
#include "features/admin/admin_form_scaffold.h"

#include <optional>

class AdminDateButton;
class FeaturedSwitch;
class FormField;
class ImageUploadField;
class StatusDropdown;

/// "New scholarship", or "Edit scholarship" for a stored one: its title, country, description,
/// deadline, apply address, status and featured flag; a stored one also gets its picture and
/// is deleted with a reason. Nothing is checked here: the server judges every field.
class ScholarshipFormScreen : public AdminFormScaffold
{
    Q_OBJECT

public:
    /// The days the deadline picker offers.
    static const AdminDateBounds kDeadlineBounds;

    explicit ScholarshipFormScreen(std::optional<qint64> scholarshipId, QWidget *parent = nullptr);
    ~ScholarshipFormScreen() override;

    /// What a save sends now.
    [[nodiscard]] ScholarshipDraft draft() const;

    [[nodiscard]] AdminDateButton *deadlineButton() const { return m_deadline; }
    [[nodiscard]] StatusDropdown *statusBox() const { return m_statusBox; }
    [[nodiscard]] FeaturedSwitch *featuredSwitch() const { return m_featuredSwitch; }
    /// Null until a stored scholarship has loaded.
    [[nodiscard]] ImageUploadField *imageField() const { return m_image; }

private:
    void showRecord(const CatScholarshipDetail &record, bool first);
    QCoro::Task<> save();

    std::optional<qint64> m_id;
    FormField *m_title;
    FormField *m_country;
    FormField *m_desc;
    AdminDateButton *m_deadline;
    FormField *m_applyUrl;
    StatusDropdown *m_statusBox;
    FeaturedSwitch *m_featuredSwitch;
    ImageUploadField *m_image = nullptr;
    QString m_status = QStringLiteral("draft");
    bool m_featured = false;
};
