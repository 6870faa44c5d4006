#include "features/admin/accounts/account_form_screen.h"

#include "app/navigator.h"
#include "core/format.h"
#include "features/admin/accounts/account_form_values.h"
#include "features/admin/accounts/credentials_input.h"
#include "features/admin/accounts/vault_product_picker.h"
#include "features/admin/admin_date_dialog.h"
#include "features/admin/admin_form_fields.h"
#include "theme/theme_colors.h"
#include "widgets/form_field.h"
#include "widgets/labels.h"
#include "widgets/notice.h"
#include "widgets/quib/quib_button.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>

namespace account_form_screen {

QString dayCaption(const std::optional<QDate> &day)
{
    return day ? format::serverDate(*day) : QStringLiteral("Choose");
}

/// Two blocks side by side, sharing the width.
QWidget *pair(QWidget *left, QWidget *right)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(left, 1, Qt::AlignTop);
    layout->addWidget(right, 1, Qt::AlignTop);
    return row;
}

} // namespace account_form_screen

AccountFormScreen::AccountFormScreen(std::optional<VaultAccount> account, QWidget *parent)
    : AdminFormScaffold(account
            ? (account->name.isEmpty() ? QStringLiteral("Edit account") : account->name)
            : QStringLiteral("New account"),
        account ? QStringLiteral("Save changes") : QStringLiteral("Create account"), {}, parent)
    , m_account(std::move(account))
{
    const VaultAccount *stored = m_account ? &*m_account : nullptr;
    m_status = stored ? stored->status : QStringLiteral("available");
    m_currency = account_form::startingCurrency(stored);
    if (stored) {
        m_productId = stored->productId;
        m_boughtOn = stored->purchasedAt;
        m_endsOn = stored->expiresAt;
        m_autoRenew = stored->autoRenew;
    }
    buildFields();
    setOnSave([this] { return save(); });
}

AccountFormScreen::~AccountFormScreen() = default;

void AccountFormScreen::buildFields()
{
    const VaultAccount *stored = m_account ? &*m_account : nullptr;
    const bool editing = stored != nullptr;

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
    addWidget(dateRow());
    addWidget(costRow());

    m_autoRenewSwitch = new QCheckBox(QStringLiteral("Renews automatically"));
    m_autoRenewSwitch->setObjectName(QStringLiteral("autoRenew"));
    m_autoRenewSwitch->setProperty("variant", QStringLiteral("switch"));
    m_autoRenewSwitch->setChecked(m_autoRenew);
    connect(m_autoRenewSwitch, &QCheckBox::toggled, this, [this](bool on) { m_autoRenew = on; });
    addWidget(m_autoRenewSwitch);

    m_notes = addTextArea(QStringLiteral("notes"), QStringLiteral("Notes"), 2, 2);

    m_credentials = new CredentialsInput;
    addInput(editing ? QStringLiteral("Replace credentials") : QStringLiteral("Credentials"),
        m_credentials,
        editing ? QStringLiteral("Leave blank to keep the current credentials.")
                : QStringLiteral("Stored encrypted. e.g. email + password, or a JSON blob."));

    m_statusBox = new StatusDropdown(
        m_status, [this](const QString &status) { m_status = status; },
        account_form::statuses(editing));
    m_statusBox->setObjectName(QStringLiteral("accountStatus"));
    addInput(QStringLiteral("Status"), m_statusBox);

    if (stored) {
        m_name->setText(stored->name);
        m_plan->setText(stored->planName.value_or(QString()));
        m_cost->setText(account_form::costText(stored->cost));
        m_notes->setText(stored->description.value_or(QString()));
    }
}

QWidget *AccountFormScreen::dateRow()
{
    m_boughtOnButton = new QuibButton(
        QString(), [this] { pickBoughtOn(); }, QuibVariant::secondary,
        QStringLiteral("calendar_today"));
    m_boughtOnButton->setObjectName(QStringLiteral("boughtOn"));
    m_endsOnButton = new QuibButton(
        QString(), [this] { pickEndsOn(); }, QuibVariant::secondary,
        QStringLiteral("calendar_today"));
    m_endsOnButton->setObjectName(QStringLiteral("endsOn"));
    showDates();
    return account_form_screen::pair(
        new LabeledInput(QStringLiteral("Bought on"), m_boughtOnButton),
        new LabeledInput(QStringLiteral("Ends on"), m_endsOnButton));
}

QWidget *AccountFormScreen::costRow()
{
    m_cost = new FormField(QStringLiteral("What we paid"));
    m_cost->setObjectName(QStringLiteral("cost"));
    // A hint for on-screen keyboards only: what is typed is read when saving.
    m_cost->input()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_currencyBox = new StatusDropdown(
        m_currency, [this](const QString &code) { m_currency = code; }, account_form::currencies());
    m_currencyBox->setObjectName(QStringLiteral("currency"));
    return account_form_screen::pair(
        m_cost, new LabeledInput(QStringLiteral("Currency"), m_currencyBox));
}

void AccountFormScreen::pickBoughtOn()
{
    pick(Day::boughtOn);
}

void AccountFormScreen::pickEndsOn()
{
    pick(Day::endsOn);
}

void AccountFormScreen::pick(Day day)
{
    const QDate today = QDate::currentDate();
    const QDate initial = day == Day::boughtOn
        ? account_form::boughtOnStart(m_boughtOn, today)
        : account_form::endsOnStart(m_endsOn, m_boughtOn, today);
    QPointer<AccountFormScreen> self(this);
    actions::run(this, [self, day, initial]() -> QCoro::Task<> {
        const std::optional<QDate> picked = co_await pickAdminDate(
            self, initial, account_form::firstDay(), account_form::lastDay());
        if (!self || !picked) {
            co_return;
        }
        (day == Day::boughtOn ? self->m_boughtOn : self->m_endsOn) = *picked;
        self->showDates();
    });
}

void AccountFormScreen::showDates()
{
    m_boughtOnButton->setText(account_form_screen::dayCaption(m_boughtOn));
    m_endsOnButton->setText(account_form_screen::dayCaption(m_endsOn));
}

VaultAccountDraft AccountFormScreen::draft() const
{
    VaultAccountDraft draft;
    draft.productId = m_productId.value_or(0);
    draft.name = m_name->text().trimmed();
    draft.description = m_notes->text().trimmed();
    draft.status = m_status;
    draft.planName = m_plan->text().trimmed();
    draft.purchasedAt = m_boughtOn;
    draft.expiresAt = m_endsOn;
    draft.cost = account_form::readCost(m_cost->text());
    draft.costCurrency = m_currency;
    draft.autoRenew = m_autoRenew;
    const QString credentials = m_credentials->text().trimmed();
    if (!credentials.isEmpty()) {
        draft.credentials = credentials;
    }
    return draft;
}

QCoro::Task<> AccountFormScreen::save()
{
    if (m_productId.value_or(0) == 0) {
        showNotice(this, QStringLiteral("Choose a product."));
        co_return;
    }
    // Everything this page holds is read before the request: it may close meanwhile.
    QPointer<AccountFormScreen> self(this);
    ProviderContainer *container = &providers();
    VaultAccountDraft body = draft();
    const std::optional<qint64> editing
        = m_account ? std::optional<qint64>(m_account->id) : std::nullopt;
    AdminAccountsRepository &repository = container->read(adminAccountsRepositoryProvider);
    if (editing) {
        co_await repository.update(*editing, std::move(body));
        container->invalidate(vaultAccountProvider(*editing));
    } else {
        co_await repository.create(std::move(body));
    }
    container->invalidate(vaultAccountsProvider);
    if (self) {
        showNotice(self, editing ? QStringLiteral("Saved.") : QStringLiteral("Account created."));
        if (hasAppNavigator()) {
            appNavigator().popPage(self);
        }
    }
}
