/*
 * Edits one asset or collects a new one; m_asset is empty for a new one and decides titles,
 * starting values and the request. No field exists until the options arrive and build() adds them.
 * Texts and dates stay in their widgets until saving, while the choices and the switch write to
 * m_category, m_cycle, m_keeper and m_autoRenew as they change. body() gathers both kinds into
 * what is sent, and save() checks, sends and closes.
 */
#include "features/admin/assets/admin_asset_form_screen.h"

#include "data/admin/admin_assets_repository.h"
#include "features/admin/admin_form_fields.h"
#include "widgets/forms/form_choice.h"
#include "widgets/forms/form_field.h"
#include "widgets/prompts/notice.h"

#include <QPointer>

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRegularExpression>
#include <algorithm>

namespace admin_asset_form_screen {

/// The trimmed text; nothing when that is empty.
std::optional<QString> optionalText(const FormField *field)
{
    const QString text = field->text().trimmed();
    return text.isEmpty() ? std::nullopt : std::optional(text);
}

/// The typed cost: nothing when empty, not a decimal number when it fails ("1,500", "nan").
struct CostReading
{
    // The defaults describe an empty field: acceptable, with no cost to send.
    bool valid = true;
    std::optional<double> value;
};

CostReading readCost(const QString &typed)
{
    const QString text = typed.trimmed();
    if (text.isEmpty()) {
        return {};
    }
    static const QRegularExpression decimal(QStringLiteral(R"(^[+-]?(\d+(\.\d*)?|\.\d+)$)"));
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!decimal.match(text).hasMatch() || !ok) {
        return { .valid = false };
    }
    return { .value = value };
}

/// A choice of keys: the stored key shows only when the options list it; otherwise nothing
/// shows chosen (the key itself is still what goes out).
FormChoice *keyChoice(const QString &caption, const AdminAssetLabels &labels, const QString &stored,
    std::function<void(const QString &)> onChosen)
{
    auto *choice = new FormChoice(caption);
    FormChoice::Entries entries;
    for (const auto &[key, label] : labels) {
        entries.append({ label, key });
    }
    choice->setEntries(QString(), entries);
    if (adminAssetLabelOf(labels, stored)) {
        choice->select(stored);
    } else {
        // Index -1 is Qt's empty selection; without it another entry could look chosen although
        // the form still holds the stored key.
        choice->box()->setCurrentIndex(-1);
    }
    // Attached after the stored key is placed, so that first selection is not taken for the
    // user's.
    choice->setOnChosen(
        [onChosen = std::move(onChosen)](const QVariant &key) { onChosen(key.toString()); });
    return choice;
}

QWidget *sideBySide(QWidget *left, int leftStretch, QWidget *right, int rightStretch)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    // Top alignment keeps the two captions level when one field grows taller. With stretches 2 and
    // 1, a row 312 wide leaves 300 after the gap, shared as 200 and 100 where the fields' minimum
    // widths allow.
    layout->addWidget(left, leftStretch, Qt::AlignTop);
    layout->addWidget(right, rightStretch, Qt::AlignTop);
    return row;
}

} // namespace admin_asset_form_screen

// The base class is initialised first, so its titles may still read `asset`; the members after
// m_asset must read m_asset, because `asset` has been moved from by then. A new asset starts as a
// yearly domain with nobody responsible and no automatic renewal.
AdminAssetFormScreen::AdminAssetFormScreen(std::optional<AdminAsset> asset, QWidget *parent)
    : AdminFormScaffold(asset ? QStringLiteral("Edit asset") : QStringLiteral("Add asset"),
        asset ? QStringLiteral("Save changes") : QStringLiteral("Add asset"),
        { .where = FormFrame::Failures::Where::fieldNotice }, parent)
    , m_asset(std::move(asset))
    , m_category(m_asset ? m_asset->category : QStringLiteral("domain"))
    , m_cycle(m_asset ? m_asset->billingCycle : QStringLiteral("yearly"))
    , m_keeper(m_asset ? m_asset->responsibleId : std::nullopt)
    , m_autoRenew(m_asset && m_asset->autoRenew)
{
    form().setObjectName(QStringLiteral("assetForm"));
    // Without Retry: the page is opened again for that.
    waitForOptions<AdminAssetOptions>(
        adminAssetOptionsProvider, [this](const AdminAssetOptions &options) { build(options); },
        false);
    setOnSave([this] { return save(); });
}

AdminAssetFormScreen::~AdminAssetFormScreen() = default;

QDate AdminAssetFormScreen::firstDay(QDate today)
{
    // Counts whole years, whatever the day: any `today` in 2030 gives 1 January 2015.
    return { today.year() - 15, 1, 1 };
}

QDate AdminAssetFormScreen::lastDay(QDate today)
{
    // The year's first day, not its last: any `today` in 2030 gives 1 January 2045.
    return { today.year() + 15, 1, 1 };
}

void AdminAssetFormScreen::build(const AdminAssetOptions &options)
{
    using namespace admin_asset_form_screen;
    const AdminAsset *stored = m_asset ? &*m_asset : nullptr;
    m_name = addField(QStringLiteral("name"), QStringLiteral("Name"));
    m_name->input()->setPlaceholderText(QStringLiteral("e.g. vantiro.co.tz domain"));
    m_categoryChoice = keyChoice(QStringLiteral("Category"), options.categories, m_category,
        [this](const QString &key) { m_category = key; });
    m_categoryChoice->setObjectName(QStringLiteral("category"));
    addWidget(m_categoryChoice);
    m_vendor = addField(QStringLiteral("vendor"), QStringLiteral("Bought from (optional)"));
    m_vendor->input()->setPlaceholderText(QStringLiteral("e.g. Kilima Hosting"));
    m_link = addField(
        QStringLiteral("purchase_url"), QStringLiteral("Link to where it is bought (optional)"));
    m_link->input()->setPlaceholderText(QStringLiteral("https://..."));
    m_link->input()->setInputMethodHints(Qt::ImhUrlCharactersOnly);
    m_account = addField(QStringLiteral("account"), QStringLiteral("Account used (optional)"));
    m_account->input()->setPlaceholderText(
        QStringLiteral("Login email or account name, never a password"));
    addDates();
    m_cycleChoice = keyChoice(QStringLiteral("Billing"), options.cycles, m_cycle,
        [this](const QString &key) { m_cycle = key; });
    m_cycleChoice->setObjectName(QStringLiteral("cycle"));
    addWidget(m_cycleChoice);
    addCost();
    m_autoRenewSwitch = new FeaturedSwitch(QStringLiteral("Renews by itself"), QString(),
        m_autoRenew, [this](bool on) { m_autoRenew = on; });
    m_autoRenewSwitch->toggle()->setObjectName(QStringLiteral("autoRenew"));
    addWidget(m_autoRenewSwitch);
    addKeeper(options);
    m_notes = addTextArea(QStringLiteral("notes"), QStringLiteral("Notes (optional)"), 3, 6);

    // Filled only once the fields exist. The currency in particular must follow addCost(), which
    // sets its length limit: QLineEdit cuts a longer text to the limit in force.
    if (stored) {
        m_name->setText(stored->name);
        m_vendor->setText(stored->vendor.value_or(QString()));
        m_link->setText(stored->purchaseUrl.value_or(QString()));
        m_account->setText(stored->account.value_or(QString()));
        m_cost->setText(stored->costText());
        m_currency->setText(stored->currency);
        m_notes->setText(stored->notes.value_or(QString()));
    } else {
        m_currency->setText(QStringLiteral("TZS"));
    }
}

void AdminAssetFormScreen::addDates()
{
    const QDate today = QDate::currentDate();
    const AdminDateBounds bounds { firstDay(today), lastDay(today) };
    m_boughtOn = new AdminDateButton(bounds, {},
        { .none = QStringLiteral("Bought on: not set"),
            .prefix = QStringLiteral("Bought "),
            .pattern = QStringLiteral("d MMM y") });
    m_boughtOn->setObjectName(QStringLiteral("boughtOn"));
    m_endsOn = new AdminDateButton(bounds, {},
        { .none = QStringLiteral("Ends: never"),
            .prefix = QStringLiteral("Ends "),
            .pattern = QStringLiteral("d MMM y") });
    m_endsOn->setObjectName(QStringLiteral("endsOn"));
    addPair(m_boughtOn, m_endsOn);

    m_neverEnds = new QuibButton(
        QStringLiteral("It never ends"), [this] { m_endsOn->clear(); }, QuibVariant::ghost);
    m_neverEnds->setObjectName(QStringLiteral("neverEnds"));
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch(1);
    layout->addWidget(m_neverEnds);
    addWidget(row);
    // The row is shown only while there is an end date to clear. Making `row` the connection's
    // context ends the connection when the row is deleted.
    auto showNeverEnds = [this, row] { row->setVisible(m_endsOn->day() || m_endsOn->unread()); };
    connect(m_endsOn, &AdminDateButton::changed, row, showNeverEnds);

    if (m_asset) {
        m_boughtOn->setStored(m_asset->purchasedAt);
        m_endsOn->setStored(m_asset->expiresAt);
    }
    // Called directly for the starting state, as a new asset sets no day and so gives no change to
    // react to.
    showNeverEnds();
}

void AdminAssetFormScreen::addCost()
{
    m_cost = new FormField(QStringLiteral("Cost (optional)"));
    m_cost->setObjectName(QStringLiteral("cost"));
    // A hint for on-screen keyboards only: what is typed is read when saving.
    m_cost->input()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_currency = new FormField(QStringLiteral("Currency"));
    m_currency->setObjectName(QStringLiteral("currency"));
    // Three letters, or as many as the stored code has: a longer one ("USDT") is kept whole.
    m_currency->input()->setMaxLength(std::max(3, m_asset ? int(m_asset->currency.size()) : 0));
    m_currency->input()->setInputMethodHints(Qt::ImhPreferUppercase);
    addWidget(admin_asset_form_screen::sideBySide(m_cost, 2, m_currency, 1));
}

void AdminAssetFormScreen::addKeeper(const AdminAssetOptions &options)
{
    m_keeperChoice = new FormChoice(QStringLiteral("Looked after by"));
    m_keeperChoice->setObjectName(QStringLiteral("keeper"));
    FormChoice::Entries entries;
    for (const auto &[id, label] : options.admins) {
        entries.append({ label, QVariant::fromValue(id) });
    }
    m_keeperChoice->setEntries(QStringLiteral("Nobody set"), entries);
    // An admin the options lack stays shown, so the form says whom it will send.
    const QString name
        = m_asset && m_asset->responsibleName ? *m_asset->responsibleName : QStringLiteral("—");
    // An empty m_keeper is held as an invalid QVariant, the same value the callback reads as
    // nobody.
    m_keeperChoice->hold(m_keeper ? QVariant::fromValue(*m_keeper) : QVariant(), name);
    m_keeperChoice->setOnChosen([this](const QVariant &id) {
        m_keeper = id.isValid() ? std::optional(id.toLongLong()) : std::nullopt;
    });
    addWidget(m_keeperChoice);
}

std::optional<AdminAssetBody> AdminAssetFormScreen::body() const
{
    using admin_asset_form_screen::optionalText;
    // build() sets m_name first, so a null one means no field exists yet.
    if (!m_name) {
        return std::nullopt;
    }
    const admin_asset_form_screen::CostReading cost
        = admin_asset_form_screen::readCost(m_cost->text());
    // An unreadable cost stops the whole body rather than being dropped, since sending none would
    // pass for an asset without a cost.
    if (!cost.valid) {
        return std::nullopt;
    }
    // The category and cycle go out as held, even when their boxes show nothing chosen. A currency
    // typed as "tzs" is sent as "TZS".
    return AdminAssetBody { .name = m_name->text().trimmed(),
        .category = m_category,
        .vendor = optionalText(m_vendor),
        .purchaseUrl = optionalText(m_link),
        .account = optionalText(m_account),
        .purchasedAt = m_boughtOn->sent(),
        .expiresAt = m_endsOn->sent(),
        .billingCycle = m_cycle,
        .cost = cost.value,
        .currency = m_currency->text().trimmed().toUpper(),
        .autoRenew = m_autoRenew,
        .responsibleId = m_keeper,
        .notes = optionalText(m_notes) };
}

QCoro::Task<> AdminAssetFormScreen::save()
{
    // Checked before anything is sent, as the form's rules would be.
    if (m_name->text().trimmed().isEmpty()) {
        showNotice(this, QStringLiteral("Give the asset a name."));
        co_return;
    }
    std::optional<AdminAssetBody> sent = body();
    if (!sent) {
        // The name field was read before this, so it exists, and a missing body can only mean the
        // cost.
        m_cost->setError(QStringLiteral("Write the cost as a number, like 1500 or 12.50."));
        co_return;
    }
    m_cost->clearError();
    AdminAssetsRepository &repository = providers().read(adminAssetsRepositoryProvider);
    // Having an id or not picks between the two requests; one branch runs, so `sent` is moved from
    // once.
    const std::optional<qint64> id = m_asset ? std::optional(m_asset->id) : std::nullopt;
    // The page may be deleted while the request runs. The QPointer turns null then, and
    // closeWith() is given that instead of a dangling pointer. A request that throws does not
    // reach closeWith().
    QPointer<AdminAssetFormScreen> self(this);
    // Named, never made inside a co_await: g++ 12 destroys such a temporary twice.
    QCoro::Task<QString> request
        = id ? repository.update(*id, std::move(*sent)) : repository.create(std::move(*sent));
    const QString said = co_await std::move(request);
    closeWith(self, said, true);
}
