/*
 * Lets one form both create and edit an account, the choice resting on whether m_account holds
 * one. The constructor sets the starting values, buildFields() creates the widgets from them, and
 * stored texts go in last. Product, status, currency and renewal are written to members by
 * callbacks as they change, while the other inputs are read from their widgets when draft() is
 * called. save() checks the product, takes a draft and sends it as an update or a creation, after
 * which finish() names the providers to reload.
 */
#include "features/admin/accounts/account_form_screen.h"

#include "features/admin/accounts/account_form_values.h"
#include "features/admin/accounts/credentials_input.h"
#include "features/admin/accounts/vault_product_picker.h"
#include "features/admin/admin_form_fields.h"
#include "theme/theme_colors.h"
#include "widgets/forms/form_field.h"
#include "widgets/quib/quib_button.h"
#include "widgets/text/labels.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>

// The title reads account->name before the parameter is moved into m_account; this holds because
// the base class is initialised ahead of the members. An account with an empty name is titled
// "Edit account".
AccountFormScreen::AccountFormScreen(std::optional<VaultAccount> account, QWidget *parent)
    : AdminFormScaffold(account
            ? (account->name.isEmpty() ? QStringLiteral("Edit account") : account->name)
            : QStringLiteral("New account"),
        account ? QStringLiteral("Save changes") : QStringLiteral("Create account"), {}, parent)
    , m_account(std::move(account))
{
    // Points into m_account, since the parameter has been moved from by now.
    const VaultAccount *stored = m_account ? &*m_account : nullptr;
    // These members are set before buildFields(), which passes them to the picker, dropdowns and
    // switch as their first values. Set later, they would not show in the widgets.
    m_status = stored ? stored->status.text : QStringLiteral("available");
    m_currency = account_form::startingCurrency(stored);
    if (stored) {
        m_productId = stored->productId;
        m_autoRenew = stored->autoRenew;
    }
    buildFields();
    setOnSave([this] { return save(); });
}

AccountFormScreen::~AccountFormScreen() = default;

void AccountFormScreen::buildFields()
{
    // Null for a new account; the labels, the status choices and the filling at the end depend on
    // it.
    const VaultAccount *stored = m_account ? &*m_account : nullptr;
    const bool editing = stored != nullptr;

    // The picker reports a choice through the callback, so m_productId is the value that save()
    // and draft() go by. It stays unset until a product is chosen or comes with the stored
    // account.
    m_product = new VaultProductPicker(
        m_productId, stored ? stored->product : QString(), [this](qint64 id) { m_productId = id; });
    addInput(QStringLiteral("Product"), m_product);

    m_name = addField(QStringLiteral("name"), QStringLiteral("Name / label"));
    auto *heading = labels::styled(
        QStringLiteral("Plan we bought"), { 15, QFont::Bold, ThemeColors::onSurface });
    heading->setObjectName(QStringLiteral("planHeading"));
    addWidget(heading);
    m_plan = addField(QStringLiteral("plan"), QStringLiteral("Plan"), {},
        QStringLiteral("e.g. ChatGPT Plus - monthly"));
    addDates();
    addCost();

    m_autoRenewSwitch = addSwitch(QStringLiteral("Renews automatically"), {}, m_autoRenew,
        [this](bool on) { m_autoRenew = on; });
    m_autoRenewSwitch->toggle()->setObjectName(QStringLiteral("autoRenew"));

    m_notes = addTextArea(QStringLiteral("notes"), QStringLiteral("Notes"), 2, 2);

    // The input starts blank when editing too, and draft() reads blank as no change.
    m_credentials = new CredentialsInput;
    addInput(editing ? QStringLiteral("Replace credentials") : QStringLiteral("Credentials"),
        m_credentials,
        editing ? QStringLiteral("Leave blank to keep the current credentials.")
                : QStringLiteral("Stored encrypted. e.g. email + password, or a JSON blob."));

    // The choices differ by mode: "assigned" and "expired" are offered only when editing, so a
    // stored account with either status finds it in the list.
    m_statusBox = new StatusDropdown(
        m_status, [this](const QString &status) { m_status = status; },
        account_form::statuses(editing));
    m_statusBox->setObjectName(QStringLiteral("accountStatus"));
    addInput(QStringLiteral("Status"), m_statusBox);

    // Filling comes last because it needs widgets that addDates() and addCost() have created. A
    // missing plan name or description becomes a blank field.
    if (stored) {
        m_boughtOn->setStored(stored->purchasedAtText);
        m_endsOn->setStored(stored->expiresAtText);
        m_name->setText(stored->name);
        m_plan->setText(stored->planName.value_or(QString()));
        m_cost->setText(account_form::costText(stored->cost));
        m_notes->setText(stored->description.value_or(QString()));
    }
}

void AccountFormScreen::addDates()
{
    // Both buttons share the same bounds, so an end can be picked as far out as a purchase.
    // Nothing here compares the two days.
    const AdminDateBounds bounds { account_form::firstDay(), account_form::lastDay() };
    m_boughtOn = new AdminDateButton(bounds);
    m_boughtOn->setObjectName(QStringLiteral("boughtOn"));
    // The plan's end opens a plan's length after the day it was bought.
    m_endsOn = new AdminDateButton(bounds,
        [this](QDate today) { return account_form::endsOnStart(m_boughtOn->day(), today); });
    m_endsOn->setObjectName(QStringLiteral("endsOn"));
    addPair(new LabeledInput(QStringLiteral("Bought on"), m_boughtOn),
        new LabeledInput(QStringLiteral("Ends on"), m_endsOn));
}

void AccountFormScreen::addCost()
{
    m_cost = new FormField(QStringLiteral("What we paid"));
    m_cost->setObjectName(QStringLiteral("cost"));
    // A hint for on-screen keyboards only: what is typed is read when saving.
    m_cost->input()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // The callback keeps m_currency current, and the cost's text is read separately; draft()
    // brings the two together.
    m_currencyBox = new StatusDropdown(
        m_currency, [this](const QString &code) { m_currency = code; }, account_form::currencies());
    m_currencyBox->setObjectName(QStringLiteral("currency"));
    addPair(m_cost, new LabeledInput(QStringLiteral("Currency"), m_currencyBox));
}

void AccountFormScreen::pickBoughtOn()
{
    m_boughtOn->pick();
}

void AccountFormScreen::pickEndsOn()
{
    m_endsOn->pick();
}

QuibButton *AccountFormScreen::boughtOnButton() const
{
    return m_boughtOn->button();
}

QuibButton *AccountFormScreen::endsOnButton() const
{
    return m_endsOn->button();
}

QCheckBox *AccountFormScreen::autoRenewSwitch() const
{
    return m_autoRenewSwitch->toggle();
}

// Builds a fresh draft on each call and changes nothing on the page. Without a product it carries
// id 0, which save() turns away before it asks for a draft.
VaultAccountDraft AccountFormScreen::draft() const
{
    VaultAccountDraft draft;
    draft.productId = m_productId.value_or(0);
    draft.name = m_name->text().trimmed();
    draft.description = m_notes->text().trimmed();
    draft.status = m_status;
    draft.planName = m_plan->text().trimmed();
    draft.purchasedAt = m_boughtOn->day();
    // Each day travels with what its button reports as unread, so the draft carries both the
    // picked day and the stored value that was kept.
    draft.purchasedAtKept = m_boughtOn->unread();
    draft.expiresAt = m_endsOn->day();
    draft.expiresAtKept = m_endsOn->unread();
    // Text that does not read as a number leaves the cost unset: "1,250" gives 1250, "abc" gives
    // nothing.
    draft.cost = account_form::readCost(m_cost->text());
    draft.costCurrency = m_currency;
    draft.autoRenew = m_autoRenew;
    const QString credentials = m_credentials->text().trimmed();
    // The draft's credentials are set only when something other than spaces was typed; otherwise
    // they stay unset, which keeps the stored ones on an update. Spaces around the typed text are
    // dropped.
    if (!credentials.isEmpty()) {
        draft.credentials = credentials;
    }
    return draft;
}

QCoro::Task<> AccountFormScreen::save()
{
    // Unset and 0 both mean that no product is chosen. The check comes before the draft, so no
    // request is sent.
    if (m_productId.value_or(0) == 0) {
        showNotice(this, QStringLiteral("Choose a product."));
        co_return;
    }
    // Everything this page holds is read before the request: it may close meanwhile.
    QPointer<AccountFormScreen> self(this);
    ProviderContainer *container = &providers();
    VaultAccountDraft body = draft();
    // The id is copied out of m_account because it is needed again after the wait, when the page
    // may be gone.
    const std::optional<qint64> editing
        = m_account ? std::optional<qint64>(m_account->id) : std::nullopt;
    AdminAccountsRepository &repository = container->read(adminAccountsRepositoryProvider);
    if (editing) {
        co_await repository.update(*editing, std::move(body));
        // An edit reloads the account's own page as well as the list. A new account has no page to
        // reload yet, so its branch names the list alone.
        finish(
            self, QStringLiteral("Saved."), vaultAccountProvider(*editing), vaultAccountsProvider);
    } else {
        co_await repository.create(std::move(body));
        finish(self, QStringLiteral("Account created."), vaultAccountsProvider);
    }
}
