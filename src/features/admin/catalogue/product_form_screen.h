#pragma once

#include "data/admin/admin_catalogue_repository.h"
#include "features/admin/admin_form_scaffold.h"

#include <optional>

class FormField;
class ImageUploadField;
class InstallerField;
class ProductPlansSection;
class StatusDropdown;

/// "New product", or "Edit product" for a stored one, which waits for the product before it
/// can be saved. A stored product also shows its picture, its plans (edited in a sheet) and,
/// while it is stored as software and still chosen as such, its download file. Those act on
/// the server at once; the product is reloaded after each, and what was typed stays.
class ProductFormScreen : public AdminFormScaffold
{
    Q_OBJECT

public:
    explicit ProductFormScreen(std::optional<qint64> productId, QWidget *parent = nullptr);
    ~ProductFormScreen() override;

    /// What a save sends now; the typed price must have passed the form's rules.
    [[nodiscard]] ProductDraft draft() const;
    /// Opens the plan editor in a sheet; once it closes, however it closed, the product loads
    /// again.
    void openPlan(std::optional<CatPlan> plan);

    [[nodiscard]] FormField *priceField() const { return m_price; }
    [[nodiscard]] StatusDropdown *typeBox() const { return m_typeBox; }
    /// Null for a new product.
    [[nodiscard]] InstallerField *installerField() const { return m_installer; }
    [[nodiscard]] ImageUploadField *imageField() const { return m_image; }
    [[nodiscard]] ProductPlansSection *plansSection() const { return m_plans; }

private:
    void buildFields();
    void addStoredRows(qint64 id);
    void fill(const CatProductDetail &product);
    void showRecord(const CatProductDetail &product);
    void showType();
    QCoro::Task<> save();

    std::optional<qint64> m_id;
    /// The product as last loaded.
    std::optional<CatProductDetail> m_record;
    QString m_type = QStringLiteral("subscription");
    QString m_status = QStringLiteral("draft");
    bool m_featured = false;

    FormField *m_name = nullptr;
    FormField *m_desc = nullptr;
    FormField *m_price = nullptr;
    FormField *m_features = nullptr;
    FormField *m_swVersion = nullptr;
    FormField *m_swKey = nullptr;
    StatusDropdown *m_typeBox = nullptr;
    StatusDropdown *m_statusBox = nullptr;
    FeaturedSwitch *m_featuredSwitch = nullptr;
    InstallerField *m_installer = nullptr;
    ImageUploadField *m_image = nullptr;
    ProductPlansSection *m_plans = nullptr;
};
