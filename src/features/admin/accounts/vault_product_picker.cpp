/*
 * Offers the vault's products in a drop-down and swaps in a loading bar or a dash while there is
 * no list. The constructor subscribes to the products provider, and sync() rebuilds what is shown
 * from the provider's present value at each notice. The choice lives in m_current rather than in
 * the drop-down, so it outlasts a rebuild of the entries.
 */
#include "features/admin/accounts/vault_product_picker.h"

#include "data/admin/admin_accounts_repository.h"
#include "theme/theme_colors.h"
#include "widgets/forms/form_choice.h"
#include "widgets/text/labels.h"

#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QStackedLayout>

VaultProductPicker::VaultProductPicker(std::optional<qint64> current, QString currentName,
    std::function<void(qint64)> onChosen, QWidget *parent)
    : QWidget(parent)
    , m_current(current)
    , m_currentName(std::move(currentName))
    , m_onChosen(std::move(onChosen))
    , m_stack(new QStackedLayout(this))
    , m_loading(new QProgressBar)
    , m_failed(labels::styled(QStringLiteral("—"), { 14, QFont::Normal, ThemeColors::onSurface }))
    , m_choices(new QComboBox)
{
    m_loading->setObjectName(QStringLiteral("productsLoading"));
    // A range of 0 to 0 makes the bar run without a percentage.
    m_loading->setRange(0, 0);
    m_loading->setTextVisible(false);
    m_loading->setFixedHeight(4);
    m_failed->setObjectName(QStringLiteral("productsFailed"));
    m_choices->setObjectName(QStringLiteral("productChoices"));
    m_choices->setPlaceholderText(QStringLiteral("Choose a product"));
    form_choice::leaveWheelToPage(m_choices);
    m_stack->addWidget(m_loading);
    m_stack->addWidget(m_failed);
    m_stack->addWidget(m_choices);
    setFocusProxy(m_choices);
    // activated comes from the user's choice only, not from the index changes sync() makes, so
    // filling the list never calls m_onChosen.
    connect(m_choices, &QComboBox::activated, this, [this](int index) {
        if (index < 0) {
            return;
        }
        // Stored before the callback, so a sync() that the callback sets off already selects the
        // new product.
        m_current = m_choices->itemData(index).toLongLong();
        if (m_onChosen) {
            m_onChosen(*m_current);
        }
    });
    m_watch = providers().listen(vaultProductsProvider, [this] { sync(); });
    // Shows what the provider holds now, without waiting for its first change.
    sync();
}

VaultProductPicker::~VaultProductPicker() = default;

void VaultProductPicker::sync()
{
    const AsyncValue<std::vector<VaultProduct>> &value = providers().read(vaultProductsProvider);
    // A value is looked for before an error, so a list that is present stays in use.
    if (!value.hasValue()) {
        // A small bar, but one that still says the list is on its way.
        const bool failed = value.hasError();
        m_stack->setCurrentWidget(failed ? static_cast<QWidget *>(m_failed) : m_loading);
        setFixedHeight(failed ? m_failed->sizeHint().height() : m_loading->height());
        return;
    }
    // Undoes the setFixedHeight of the loading or failed state, which would otherwise squeeze the
    // drop-down to that height.
    setMinimumHeight(0);
    setMaximumHeight(QWIDGETSIZE_MAX);
    // Clearing and refilling move the current index, and listeners shouldn't take that for a
    // choice.
    const QSignalBlocker quiet(m_choices);
    m_choices->clear();
    for (const VaultProduct &product : value.value()) {
        m_choices->addItem(product.name, product.id);
    }
    if (m_current && *m_current != 0) {
        form_choice::holdValue(m_choices, QVariant::fromValue(*m_current), m_currentName, 0);
    } else {
        // Adding entries to an empty combo box selects the first one; -1 takes that back so the
        // placeholder shows.
        m_choices->setCurrentIndex(-1);
    }
    m_stack->setCurrentWidget(m_choices);
}
