/*
 * Runs the form for a new or stored product and keeps typed input apart from what the server
 * holds. The fields are built for both cases; a stored product also gets rows for its file,
 * picture and plans, a delete action and a subscription to its record. The first record to arrive
 * fills the fields, and each one, first or later, refreshes the stored rows. Changes made through
 * the file row or the plan sheet invalidate the product's provider, and the reloaded record comes
 * back through showRecord(). Saving sends draft() and reports through finish().
 */
#include "features/admin/catalogue/product_form_screen.h"

#include "features/admin/catalogue/catalogue_numbers.h"
#include "features/admin/catalogue/catalogue_uploads.h"
#include "features/admin/catalogue/installer_field.h"
#include "features/admin/catalogue/plan_editor.h"
#include "features/admin/catalogue/product_plans_section.h"
#include "features/admin/image_upload_field.h"
#include "widgets/forms/form_field.h"
#include "widgets/prompts/bottom_sheet.h"

#include <QLineEdit>
#include <QPointer>

namespace product_form_screen {

const QString kSoftware = QStringLiteral("software");

// Gives one feature per non-blank line, trimmed and in order: "Fast", an empty line and "  Offline
// " become "Fast" and "Offline". Blank text gives an empty list.
QStringList featureLines(const QString &text)
{
    QStringList lines;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty()) {
            lines.append(trimmed);
        }
    }
    return lines;
}

} // namespace product_form_screen

ProductFormScreen::ProductFormScreen(std::optional<qint64> productId, QWidget *parent)
    : AdminFormScaffold(productId ? QStringLiteral("Edit product") : QStringLiteral("New product"),
        productId ? QStringLiteral("Save changes") : QStringLiteral("Create product"), {}, parent)
    , m_id(productId)
{
    // The fields must exist before a record can arrive, since fill() writes into them without
    // checking for null.
    buildFields();
    placeSubmitInline();
    setOnSave([this] { return save(); });
    // For a new product m_installer, m_image and m_plans stay null, and no record is awaited.
    if (!m_id) {
        return;
    }
    const qint64 id = *m_id;
    addStoredRows(id);
    // The request captures only the id, so it does not depend on the screen still being there.
    setOnDelete({ .title = QStringLiteral("Delete product"),
        .askReason = true,
        .send = [id](QString reason) -> QCoro::Task<QString> {
            co_await catalogue::repository().deleteProduct(id, std::move(reason));
            co_return QString();
        },
        .notice = QStringLiteral("Product deleted."),
        .refresh = { adminCatProductsProvider } });
    waitForRecord<CatProductDetail>(
        adminCatProductProvider(id), [this](const CatProductDetail &product, bool first) {
            // Only the first record may write the fields. Filling them again on a reload, say
            // after a plan was edited, would wipe out unsaved typing.
            if (first) {
                fill(product);
            }
            showRecord(product);
        });
}

ProductFormScreen::~ProductFormScreen() = default;

void ProductFormScreen::buildFields()
{
    m_name = addField(QStringLiteral("name"), QStringLiteral("Name"));
    m_desc = addTextArea(QStringLiteral("description"), QStringLiteral("Description"), 4, 4);
    m_price = addField(QStringLiteral("price"), QStringLiteral("Base price (TZS)"),
        { catalogue::priceRule() },
        QStringLiteral("Plans can override this with their own price."));
    m_price->input()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_typeBox = new StatusDropdown(m_type,
        [this](const QString &type) {
            m_type = type;
            showType();
        },
        { QStringLiteral("subscription"), product_form_screen::kSoftware });
    m_typeBox->setObjectName(QStringLiteral("productType"));
    addInput(QStringLiteral("Type"), m_typeBox);
    m_statusBox = new StatusDropdown(m_status, [this](const QString &status) { m_status = status; },
        { QStringLiteral("draft"), QStringLiteral("published"), QStringLiteral("archived") });
    m_statusBox->setObjectName(QStringLiteral("productStatus"));
    addInput(QStringLiteral("Status"), m_statusBox);
    m_features
        = addTextArea(QStringLiteral("features"), QStringLiteral("Features (one per line)"), 5, 5);
    m_swVersion = addField(QStringLiteral("softwareVersion"), QStringLiteral("Software version"));
    m_swKey = addField(QStringLiteral("softwareKey"), QStringLiteral("Software key"));
    m_featuredSwitch = new FeaturedSwitch(m_featured, [this](bool on) { m_featured = on; });
    addWidget(m_featuredSwitch);
    // Sets the first visibility from the default type. m_installer is still null here, for a
    // stored product too, which is why showType() checks it.
    showType();
}

void ProductFormScreen::addStoredRows(qint64 id)
{
    ProviderContainer *container = &providers();
    // The row starts without a name; showRecord() supplies it, and invalidating the product after
    // a change is what brings the next one.
    m_installer = new InstallerField(CatalogueKind::Products, id, std::nullopt,
        [container, id] { container->invalidate(adminCatProductProvider(id)); });
    m_installer->hide(); // until the product shows it is stored as software
    addWidget(m_installer);
    m_image
        = new ImageUploadField(QStringLiteral("Product image"), std::nullopt, [id](QString path) {
              return catalogue_uploads::image(CatalogueKind::Products, id, std::move(path));
          });
    addWidget(m_image);
    m_plans = new ProductPlansSection([this](std::optional<CatPlan> plan) { openPlan(plan); });
    addBelow(m_plans);
}

// Copies the record into the fields, overwriting what they hold; missing optional texts become
// empty. Type, status and featured are set both in the member, which draft() reads, and in the
// widget, which the user sees.
void ProductFormScreen::fill(const CatProductDetail &product)
{
    m_name->setText(product.name);
    m_desc->setText(product.description.value_or(QString()));
    m_price->setText(catalogue::num(product.price));
    // The reverse of featureLines(): "Fast" and "Offline" become two lines of text, which draft()
    // splits again.
    m_features->setText(product.features.join(QLatin1Char('\n')));
    m_swVersion->setText(product.softwareVersion.value_or(QString()));
    m_swKey->setText(product.softwareKey.value_or(QString()));
    m_type = product.type;
    m_typeBox->setValue(m_type);
    m_status = product.status;
    m_statusBox->setValue(m_status);
    m_featured = product.isFeatured;
    m_featuredSwitch->setValue(m_featured);
}

void ProductFormScreen::showRecord(const CatProductDetail &product)
{
    // Stored before showType() runs, because that compares the chosen type with the record's type.
    m_record = product;
    m_installer->setInstallerName(product.installerName);
    m_image->setCurrentUrl(product.imageUrl);
    m_plans->setPlans(product.plans);
    showType();
}

// Version and key follow the type chosen in the form, while the file row also needs the loaded
// record to agree. If a stored "subscription" is switched to "software", version and key appear at
// once, but the file row stays hidden until the change is saved and the product reloaded.
// Switching stored software to "subscription" hides all three.
void ProductFormScreen::showType()
{
    const bool software = m_type == product_form_screen::kSoftware;
    m_swVersion->setVisible(software);
    m_swKey->setVisible(software);
    // A file belongs to a product the server holds as software.
    if (m_installer) {
        m_installer->setVisible(
            software && m_record && m_record->type == product_form_screen::kSoftware);
    }
}

// Version and key are included even when their fields are hidden, so changing the type does not
// clear them from the draft.
ProductDraft ProductFormScreen::draft() const
{
    return { .name = m_name->text().trimmed(),
        .description = m_desc->text().trimmed(),
        .price = catalogue::readPrice(m_price->text()),
        .type = m_type,
        .status = m_status,
        .isFeatured = m_featured,
        .features = product_form_screen::featureLines(m_features->text()),
        .softwareVersion = m_swVersion->text().trimmed(),
        .softwareKey = m_swKey->text().trimmed() };
}

void ProductFormScreen::openPlan(std::optional<CatPlan> plan)
{
    // A plan needs the id of a stored product to belong to.
    if (!m_id) {
        return;
    }
    const qint64 id = *m_id;
    // The container may be gone by the time the sheet closes (the app torn down meanwhile).
    QPointer<ProviderContainer> container(&providers());
    QPointer<ProductFormScreen> self(this);
    actions::run(this, [self, container, id, plan]() -> QCoro::Task<> {
        // The screen is checked before an editor is made for it, as the sheet opens over this
        // widget.
        if (!self) {
            co_return;
        }
        QWidget *editor = new PlanEditor(id, plan);
        QWidget *over = self;
        const QVariant closed = co_await BottomSheet::open(over, editor);
        Q_UNUSED(closed);
        // Saved, deleted or dismissed: the plans shown are the server's.
        if (container) {
            container->invalidate(adminCatProductProvider(id));
        }
    });
}

// Sends an update when there is an id, else a create. A request that throws leaves the coroutine
// at its co_await, so finish() and its notice are reached only on success.
QCoro::Task<> ProductFormScreen::save()
{
    // Read before the request: the page may close meanwhile.
    QPointer<ProductFormScreen> self(this);
    ProductDraft body = draft();
    const std::optional<qint64> id = m_id;
    AdminCatalogueRepository &repository = catalogue::repository();
    if (id) {
        co_await repository.updateProduct(*id, std::move(body));
        // An update touches both the single product and the list, so both providers are handed
        // over; a create below has no earlier record to reload and passes the list alone.
        finish(self, QStringLiteral("Product saved."), adminCatProductProvider(*id),
            adminCatProductsProvider);
    } else {
        co_await repository.createProduct(std::move(body));
        finish(self, QStringLiteral("Product created."), adminCatProductsProvider);
    }
}
