/*
 * Shows the subscription list's filters as a strip of chips and writes each pick back to
 * adminSubFiltersProvider. A pick goes through sub_filters::set() to the provider, whose listener
 * runs show(), and show() sets the chips from the provider's state; a filter set elsewhere, as by
 * a card link, takes the same path. The first page of subscriptions supplies the products, plans
 * and devices to choose from. The constructor creates the chips before it listens or calls show(),
 * because show() looks them up by key and uses them directly.
 */
#include "features/admin/subscriptions/subscription_filter_chips.h"

#include "data/admin/admin_system_repository.h"
#include "features/admin/admin_chip_button.h"

#include <QPushButton>

namespace sub_filters {

void set(
    ProviderContainer &container, const QString &key, const QString &value, const QString &label)
{
    // Starts from the filters in the provider at this moment; a copy read earlier would lose
    // changes made since.
    container.set(adminSubFiltersProvider,
        withSubFilter(container.read(adminSubFiltersProvider), key, value, label));
}

} // namespace sub_filters

namespace subscription_filter_chips {

const QString kAny = QStringLiteral("Any");

// The entry with the null key comes first and means no filter; the pick handler turns that key
// into an empty value.
AdminFilterOptions withAny(AdminFilterOptions options)
{
    options.prepend({ std::nullopt, kAny });
    return options;
}

// Ids become decimal text, the form idText() gives a card's link, so a product with id 7 is "7"
// whether it was set from a card or picked here.
AdminFilterOptions idOptions(const IdNames &names)
{
    AdminFilterOptions options;
    for (const auto &[id, name] : names) {
        options.append({ QString::number(id), name });
    }
    return withAny(std::move(options));
}

// "none" is a real filter value, unlike "Any", which removes the filter. A device's text serves as
// both value and label.
AdminFilterOptions deviceOptions(const QStringList &devices)
{
    AdminFilterOptions options { { QStringLiteral("none"), QStringLiteral("No device set") } };
    for (const QString &device : devices) {
        options.append({ device, device });
    }
    return withAny(std::move(options));
}

// The caption is what the chip reads while its filter is unset; the title goes to the sheet of
// options.
struct ChipSpec
{
    const char *key;
    QString caption;
    QString title;
    AdminFilterOptions options;
};

// The order here is the order in the strip. The customer has no options, so its value comes from
// elsewhere, such as a card's link. Product and plan start with "Any" alone, and show() refills
// them and the device list; the options of "expires" and "sort" stay fixed.
std::vector<ChipSpec> chipSpecs()
{
    return {
        { "user", QStringLiteral("Customer"), QString(), {} },
        { "product", QStringLiteral("Product"), QStringLiteral("Product"), withAny({}) },
        { "plan", QStringLiteral("Plan"), QStringLiteral("Plan"), withAny({}) },
        { "expires", QStringLiteral("Ends"), QStringLiteral("Ends"),
            withAny({ { QStringLiteral("past"), QStringLiteral("Ended") },
                { QStringLiteral("7d"), QStringLiteral("Ends within 7 days") },
                { QStringLiteral("30d"), QStringLiteral("Ends within 30 days") },
                { QStringLiteral("later"), QStringLiteral("Ends later") } }) },
        { "device", QStringLiteral("Device"), QStringLiteral("Device"), deviceOptions({}) },
        { "sort", QStringLiteral("Newest first"), QStringLiteral("Order"),
            withAny({ { QStringLiteral("expires_asc"), QStringLiteral("Ends soonest first") },
                { QStringLiteral("expires_desc"), QStringLiteral("Ends latest first") } }) },
    };
}

// For the "expires" options, "7d" gives "Ends within 7 days" and a null key gives "Any". A key
// that is not listed gives an empty label.
QString labelOf(const AdminFilterOptions &options, const AdminFilterKey &key)
{
    for (const auto &[option, label] : options) {
        if (option == key) {
            return label;
        }
    }
    return {};
}

} // namespace subscription_filter_chips

SubscriptionFilterChips::SubscriptionFilterChips(std::function<void()> clearAll, QWidget *parent)
    : AdminChipStrip(parent)
    , m_clearAll(new QPushButton(QStringLiteral("Clear all")))
{
    using namespace subscription_filter_chips;
    setObjectName(QStringLiteral("subscriptionChips"));
    ProviderContainer *container = &providers();
    // The temporary vector lives until the loop ends, so the options can be moved out of each
    // spec.
    for (ChipSpec &spec : chipSpecs()) {
        const QString key = QLatin1String(spec.key);
        auto *chip = new AdminChipButton(
            { .sheet = { .name = key, .title = spec.title, .options = std::move(spec.options) },
                .noneLabel = spec.caption,
                .marksChoice = true,
                .deletable = true },
            [container, key, this](const AdminFilterKey &picked) {
                // "Any" and the delete mark remove the filter with its label.
                const QString label = labelOf(this->chip(key)->options(), picked);
                // The label comes from the options the chip has at the time of the pick, since
                // show() may have replaced those it was built with.
                sub_filters::set(*container, key, picked.value_or(QString()), label);
            });
        m_chips.emplace_back(key, chip);
        addChip(chip);
    }
    m_clearAll->setObjectName(QStringLiteral("clearAllFilters"));
    m_clearAll->setProperty("role", QStringLiteral("chip"));
    // In a dialog a push button is auto-default unless told otherwise, and Enter could then clear
    // the filters.
    m_clearAll->setAutoDefault(false);
    m_clearAll->setCursor(Qt::PointingHandCursor);
    connect(m_clearAll, &QPushButton::clicked, this, [clear = std::move(clearAll)] {
        if (clear) {
            clear();
        }
    });
    addChip(m_clearAll);

    // The filters give the chips their values, the status counts only for "Clear all", and the
    // page brings the options; a change in one of them runs show() in full.
    m_watches.push_back(container->listen(adminSubFiltersProvider, [this] { show(); }));
    m_watches.push_back(container->listen(adminSubStatusProvider, [this] { show(); }));
    m_watches.push_back(container->listen(adminSubscriptionsProvider, [this] { show(); }));
    // Filters may have been set before this strip existed, so the first display does not wait for
    // a change.
    show();
}

SubscriptionFilterChips::~SubscriptionFilterChips() = default;

// Gives null for an unknown key. The calls in show() use the result unchecked, so their keys must
// stay in step with chipSpecs().
AdminChipButton *SubscriptionFilterChips::chip(const QString &key) const
{
    for (const auto &[name, chip] : m_chips) {
        if (name == key) {
            return chip;
        }
    }
    return nullptr;
}

void SubscriptionFilterChips::show()
{
    using namespace subscription_filter_chips;
    ProviderContainer &c = providers();
    const AdminSubFilters &filters = c.read(adminSubFiltersProvider);
    const AsyncValue<AdminSubscriptionPage> &first = c.read(adminSubscriptionsProvider);
    // Null while there is no page to read: product and plan then offer only "Any", and device adds
    // "No device set".
    const AdminSubscriptionPage *page = first.valueOrNull();

    chip(QStringLiteral("product"))->setOptions(idOptions(page ? page->products : IdNames()));
    chip(QStringLiteral("plan"))->setOptions(idOptions(page ? page->plans : IdNames()));
    chip(QStringLiteral("device"))->setOptions(deviceOptions(page ? page->devices : QStringList()));
    for (const auto &[key, chip] : m_chips) {
        // A filter takes two entries, such as "expires" with "7d" and "expires_label" with "Ends
        // within 7 days". Without a label the chip reads the bare value.
        const QString value = filters.value(key);
        const QString label = filters.value(key + QStringLiteral("_label"));
        chip->setCurrent(value.isEmpty() ? AdminFilterKey() : AdminFilterKey(value),
            label.isEmpty() ? value : label);
    }

    const auto isSet
        = [&filters](const char *key) { return !filters.value(QLatin1String(key)).isEmpty(); };
    // With no options of its own, this chip would offer nothing to pick while no customer is set.
    chip(QStringLiteral("user"))->setVisible(isSet("user"));
    // A plan set by a card's link shows too, so that no hidden filter narrows the list.
    chip(QStringLiteral("plan"))
        ->setVisible(isSet("plan") || (isSet("product") && page && !page->plans.empty()));
    // The status is held in its own provider, not among the filters, so a status alone must also
    // bring up the button.
    m_clearAll->setVisible(!filters.isEmpty() || c.read(adminSubStatusProvider).has_value());
}
