#include "features/admin/accounts/account_detail_screen.h"

#include "app/navigator.h"
#include "data/admin_accounts_api.h"
#include "features/admin/accounts/account_form_screen.h"
#include "features/admin/admin_common.h"
#include "theme/theme_colors.h"
#include "widgets/async_value_view.h"
#include "widgets/labels.h"
#include "widgets/notice.h"
#include "widgets/quib/quib_badge.h"
#include "widgets/quib/quib_card.h"
#include "widgets/quib/quib_text.h"
#include "widgets/scroll_column.h"
#include "widgets/surface_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace account_detail_screen {

constexpr int kMaxWidth = 900;

void addSection(QVBoxLayout *column, const QString &label, QWidget *parent)
{
    column->addSpacing(16);
    column->addWidget(new QuibSectionLabel(label, parent));
    column->addSpacing(4);
}

/// `text` (taken) with a badge of `status` at its end.
QWidget *withStatus(QLabel *text, const QString &status)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    text->setParent(row);
    layout->addWidget(text, 1);
    layout->addWidget(new QuibStatusBadge(status, row), 0, Qt::AlignVCenter);
    return row;
}

QuibCard *factsCard(const VaultAccount &account, QWidget *parent)
{
    auto *facts = new QWidget;
    auto *rows = new QVBoxLayout(facts);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(6);
    rows->addWidget(new AdminRow(QStringLiteral("Product"), account.product));
    if (account.description) {
        rows->addWidget(new AdminRow(QStringLiteral("Notes"), *account.description));
    }
    rows->addWidget(new AdminRow(QStringLiteral("Credentials"),
        account.hasCredentials ? QStringLiteral("Stored (encrypted)") : QStringLiteral("None")));
    auto *card = new QuibCard(facts, 16, {}, false, parent);
    card->setObjectName(QStringLiteral("accountFacts"));
    return card;
}

QuibCard *useCard(const VaultAccountUse &use, QWidget *parent)
{
    QWidget *row = withStatus(
        labels::styled(use.user, { 14, QFont::Medium, ThemeColors::onSurface }), use.status);
    auto *card = new QuibCard(row, QMargins(16, 10, 16, 10), {}, false, parent);
    card->setObjectName(QStringLiteral("accountUse"));
    return card;
}

bool canArchive(const VaultAccount &account)
{
    return account.status != QLatin1String("archived")
        && account.status != QLatin1String("assigned");
}

} // namespace account_detail_screen

AccountDetailScreen::AccountDetailScreen(qint64 id, QWidget *parent)
    : PageScaffold(QStringLiteral("Account"), parent)
    , m_id(id)
    , m_edit(addIconAction(QStringLiteral("edit_outlined"), QStringLiteral("Edit")))
{
    m_edit->setObjectName(QStringLiteral("editAccount"));
    connect(m_edit, &QToolButton::clicked, this, &AccountDetailScreen::edit);
    m_view = watchAsync(
        this, vaultAccountProvider(id),
        [this](const VaultAccount &account) { return build(account); },
        refreshOf(vaultAccountProvider(id)));
    showRecordView(*this, m_view);
}

AccountDetailScreen::~AccountDetailScreen()
{
    // Overwritten, not just let go: the revealed text leaves nothing behind in this page.
    if (m_revealedLabel) {
        m_revealedLabel->clear();
    }
    if (m_revealed) {
        m_revealed->fill(QChar(u' '));
        m_revealed.reset();
    }
}

QWidget *AccountDetailScreen::build(const VaultAccount &account)
{
    using namespace account_detail_screen;
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    column->addWidget(withStatus(new QuibTitle(account.name), account.status));
    column->addSpacing(8);
    column->addWidget(factsCard(account, content));

    m_credentialsSlot = nullptr;
    m_revealButton = nullptr;
    m_revealedLabel = nullptr;
    if (account.hasCredentials) {
        column->addSpacing(8);
        column->addWidget(credentialsCard(content));
    }

    if (!account.subscriptions.empty()) {
        addSection(column, QStringLiteral("In use by"), content);
        for (const VaultAccountUse &use : account.subscriptions) {
            column->addWidget(useCard(use, content));
        }
    }

    m_archiveButton = nullptr;
    if (canArchive(account)) {
        column->addSpacing(20);
        m_archiveButton = new QuibButton(
            QStringLiteral("Archive account"), [this] { archive(); }, QuibVariant::danger,
            QStringLiteral("archive_outlined"), false, true, content);
        m_archiveButton->setObjectName(QStringLiteral("archiveAccount"));
        column->addWidget(m_archiveButton);
    }
    return new ScrollColumn(content, kMaxWidth, ScrollColumn::kRecordMargins);
}

QWidget *AccountDetailScreen::credentialsCard(QWidget *parent)
{
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(new QuibSectionLabel(QStringLiteral("Credentials"), inner));
    m_credentialsSlot = column;
    if (m_revealed) {
        showRevealed();
    } else {
        m_revealButton = new QuibButton(
            QStringLiteral("Show credentials"), [this] { reveal(); }, QuibVariant::secondary,
            QStringLiteral("visibility_outlined"), m_revealing, false, inner);
        m_revealButton->setObjectName(QStringLiteral("revealCredentials"));
        column->addWidget(m_revealButton, 0, Qt::AlignLeft);
    }
    auto *card = new QuibCard(inner, 16, {}, false, parent);
    card->setObjectName(QStringLiteral("credentialsCard"));
    return card;
}

void AccountDetailScreen::showRevealed()
{
    if (!m_credentialsSlot || !m_revealed) {
        return;
    }
    if (m_revealButton) {
        m_revealButton->hide();
        m_revealButton->deleteLater();
        m_revealButton = nullptr;
    }
    if (!m_revealedLabel) {
        m_revealedLabel = labels::code(QString());
        QFont mono = m_revealedLabel->font();
        mono.setPointSize(13);
        m_revealedLabel->setFont(mono);
        m_revealedLabel->setObjectName(QStringLiteral("revealedCredentials"));
        m_credentialsSlot->addWidget(m_revealedLabel);
    }
    m_revealedLabel->setText(*m_revealed);
}

void AccountDetailScreen::setRevealing(bool revealing)
{
    m_revealing = revealing;
    if (m_revealButton) {
        m_revealButton->setBusy(revealing);
    }
}

void AccountDetailScreen::reveal()
{
    if (m_revealing || m_revealed) {
        return;
    }
    ProviderContainer *container = &providers();
    QPointer<AccountDetailScreen> self(this);
    runConfirmed(this,
        { .title = QStringLiteral("Show credentials?"),
            .message = QStringLiteral("The decrypted credentials will be shown on screen. This "
                                      "action is logged in the activity log."),
            .confirmLabel = QStringLiteral("Show"),
            .shape = prompts::Shape::dialog },
        [self, container, id = m_id]() -> QCoro::Task<> {
            std::optional<QString> credentials
                = co_await container->read(adminAccountsRepositoryProvider).reveal(id);
            if (self) {
                self->m_revealed = credentials.value_or(QStringLiteral("(empty)"));
                self->showRevealed();
            }
        },
        { .setBusy = [this](bool busy) { setRevealing(busy); } });
}

void AccountDetailScreen::archive()
{
    ProviderContainer *container = &providers();
    QPointer<AccountDetailScreen> self(this);
    runConfirmed(this,
        { .title = QStringLiteral("Archive account?"),
            .message = QStringLiteral("It will no longer be used for new assignments."),
            .confirmLabel = QStringLiteral("Archive"),
            .variant = QuibVariant::danger,
            .shape = prompts::Shape::dialog },
        [self, container, id = m_id]() -> QCoro::Task<> {
            co_await container->read(adminAccountsRepositoryProvider).archive(id);
            // Both reload even when this page has gone meanwhile.
            container->invalidate(vaultAccountProvider(id));
            container->invalidate(vaultAccountsProvider);
            if (self) {
                showNotice(self, QStringLiteral("Account archived."));
            }
        });
}

void AccountDetailScreen::edit()
{
    const AsyncValue<VaultAccount> &value = providers().read(vaultAccountProvider(m_id));
    if (!value.hasValue() || !hasAppNavigator()) {
        return;
    }
    appNavigator().open(new AccountFormScreen(value.value()));
}
