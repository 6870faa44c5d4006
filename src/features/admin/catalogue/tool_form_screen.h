#pragma once

#include "data/admin/admin_catalogue_repository.h"
#include "features/admin/admin_form_scaffold.h"

#include <optional>

class FeaturedSwitch;
class FormField;
class ImageUploadField;
class InstallerField;
class StatusDropdown;

/// "New tool", or "Edit tool" for a stored one: its name, description, version, licence key,
/// price, status and featured flag; a stored one also gets its file and picture and is
/// deleted with a reason. A price that does not read as a number stops the save.
class ToolFormScreen : public AdminFormScaffold
{
    Q_OBJECT

public:
    explicit ToolFormScreen(std::optional<qint64> toolId, QWidget *parent = nullptr);
    ~ToolFormScreen() override;

    /// What a save sends now; only once the form's rules hold.
    [[nodiscard]] ToolDraft draft() const;

    [[nodiscard]] StatusDropdown *statusBox() const { return m_statusBox; }
    [[nodiscard]] FeaturedSwitch *featuredSwitch() const { return m_featuredSwitch; }
    /// Null until a stored tool has loaded.
    [[nodiscard]] InstallerField *installerField() const { return m_installer; }
    /// Null until a stored tool has loaded.
    [[nodiscard]] ImageUploadField *imageField() const { return m_image; }

private:
    void showRecord(const CatToolDetail &record, bool first);
    QCoro::Task<> save();

    std::optional<qint64> m_id;
    FormField *m_name;
    FormField *m_desc;
    FormField *m_version;
    FormField *m_license;
    FormField *m_price;
    StatusDropdown *m_statusBox;
    FeaturedSwitch *m_featuredSwitch;
    InstallerField *m_installer = nullptr;
    ImageUploadField *m_image = nullptr;
    QString m_status = QStringLiteral("draft");
    bool m_featured = false;
};
