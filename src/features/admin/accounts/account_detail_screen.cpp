/*
 * Builds the page from the account its provider delivers and keeps in members what must outlast a
 * rebuild. fill() lays out the facts, credentials, users and archive button; the credentials card
 * holds either a button or, once m_revealed is set, the text itself. A reveal goes from the prompt
 * to the repository and into m_revealed, and showRevealed() then puts it in whichever card stands
 * at that moment. Waiting work holds the page through a QPointer, since the page can close in
 * between.
 */
#include "features/admin/accounts/account_detail_screen.h"

#include "data/admin/admin_accounts_repository.h"
#include "features/admin/accounts/account_form_screen.h"
#include "features/admin/admin_action.h"
#include "theme/theme_colors.h"
#include "widgets/quib/quib_badge.h"
#include "widgets/quib/quib_card.h"
#include "widgets/quib/quib_text.h"
#include "widgets/text/labels.h"

#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace account_detail_screen {

AdminAccountsRepository &repository()
{
    return providers().read(adminAccountsRepositoryProvider);
}

// Two statuses rule archiving out: an archived account has nothing left to archive, and an
// assigned one is in use. With any other status, such as "suspended", fill() adds the button.
bool canArchive(const VaultAccount &account)
{
    return !account.status.is(VaultAccountStatus::Archived)
        && !account.status.is(VaultAccountStatus::Assigned);
}

} // namespace account_detail_screen

AccountDetailScreen::AccountDetailScreen(qint64 id, QWidget *parent)
    : AdminDetailPage(QStringLiteral("Account"), parent)
    , m_id(id)
    , m_edit(addTitleAction(
          QStringLiteral("edit_outlined"), QStringLiteral("Edit"), [this] { edit(); }))
{
    m_edit->setObjectName(QStringLiteral("editAccount"));
    watch(vaultAccountProvider(id),
        [this](const VaultAccount &account, AdminDetailColumn &column) { fill(account, column); });
}

AccountDetailScreen::~AccountDetailScreen()
{
    // Overwritten, not just let go: the revealed text leaves nothing behind in this page.
    if (m_revealedLabel) {
        // The label is cleared before the string is filled. Both can share one QString buffer, and
        // filling a shared QString writes to a fresh copy, leaving the old characters as they
        // were.
        m_revealedLabel->clear();
    }
    if (m_revealed) {
        m_revealed->fill(QChar(u' '));
        m_revealed.reset();
    }
}

void AccountDetailScreen::fill(const VaultAccount &account, AdminDetailColumn &column)
{
    using namespace account_detail_screen;
    column.addTitle(account.name, new QuibStatusBadge(account.status.text));
    column
        .addFacts({ { QStringLiteral("Product"), account.product },
            { QStringLiteral("Notes"), account.description },
            { QStringLiteral("Credentials"),
                account.hasCredentials ? QStringLiteral("Stored (encrypted)")
                                       : QStringLiteral("None") } })
        ->setObjectName(QStringLiteral("accountFacts"));

    // These start from null on each fill. showRevealed() reuses a label it finds, so a pointer to
    // an earlier one would send the text there and leave the new card without any. They also stay
    // null when the account has no credentials.
    m_credentialsSlot = nullptr;
    m_revealButton = nullptr;
    m_revealedLabel = nullptr;
    if (account.hasCredentials) {
        column.addCard(credentials())->setObjectName(QStringLiteral("credentialsCard"));
    }

    if (!account.subscriptions.empty()) {
        column.addSection(QStringLiteral("In use by"));
        for (const VaultAccountUse &use : account.subscriptions) {
            column.addStatusLine(use.user, use.status)->setObjectName(QStringLiteral("accountUse"));
        }
    }

    m_archiveButton = nullptr;
    if (canArchive(account)) {
        m_archiveButton = column.addFootButton(QStringLiteral("Archive account"),
            QStringLiteral("archive_outlined"), [this] { archive(); });
        m_archiveButton->setObjectName(QStringLiteral("archiveAccount"));
    }
}

QWidget *AccountDetailScreen::credentials()
{
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(new QuibSectionLabel(QStringLiteral("Credentials"), inner));
    // Set before showRevealed() is called below, because that method returns at once without a
    // slot.
    m_credentialsSlot = column;
    // m_revealed outlives the widgets, so a reload after a reveal shows the text again without a
    // second prompt or request.
    if (m_revealed) {
        showRevealed();
    } else {
        // m_revealing is handed over because a reload can build this button while a request is
        // still running.
        m_revealButton = new QuibButton(
            QStringLiteral("Show credentials"), [this] { reveal(); }, QuibVariant::secondary,
            QStringLiteral("visibility_outlined"), m_revealing, false, inner);
        m_revealButton->setObjectName(QStringLiteral("revealCredentials"));
        column->addWidget(m_revealButton, 0, Qt::AlignLeft);
    }
    return inner;
}

void AccountDetailScreen::showRevealed()
{
    // The slot is null when a reload has left the page without a credentials card. The text then
    // waits in m_revealed until credentials() builds a card again.
    if (!m_credentialsSlot || !m_revealed) {
        return;
    }
    if (m_revealButton) {
        // deleteLater() acts only when control is back in the event loop, so the button is hidden
        // first. Nulling the pointer makes revealButton() report the change at once and lets a
        // later setRevealing() pass it by.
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
    // The flag is kept apart from the button, which may be absent now or be replaced before the
    // request ends.
    m_revealing = revealing;
    if (m_revealButton) {
        m_revealButton->setBusy(revealing);
    }
}

void AccountDetailScreen::reveal()
{
    // A request under way or text already revealed makes a further call do nothing, so one page
    // does not fetch its credentials again.
    if (m_revealing || m_revealed) {
        return;
    }
    // Not an admin action: what it gets shows in place of the button, and no notice says so.
    QPointer<AccountDetailScreen> self(this);
    // Two runs are nested so that only the request marks the button busy; while the question is
    // open it is not. The repository and id are captured up front, so neither is read from the
    // page after a wait.
    actions::run(this,
        [self, repository = &account_detail_screen::repository(), id = m_id]() -> QCoro::Task<> {
            prompts::Question question { .title = QStringLiteral("Show credentials?"),
                .message = QStringLiteral("The decrypted credentials will be shown on screen. This "
                                          "action is logged in the activity log."),
                .confirmLabel = QStringLiteral("Show") };
            const bool yes = co_await prompts::confirm(self, std::move(question));
            if (!yes || !self) {
                co_return;
            }
            actions::run(self,
                [self, repository, id]() -> QCoro::Task<> {
                    const std::optional<QString> credentials = co_await repository->reveal(id);
                    if (self) {
                        // A reply without credentials still counts as revealed: "(empty)" takes
                        // the button's place and reveal() will not ask again.
                        self->m_revealed = credentials.value_or(QStringLiteral("(empty)"));
                        self->showRevealed();
                    }
                },
                { .setBusy = [self](bool busy) { self->setRevealing(busy); } });
        });
}

void AccountDetailScreen::archive()
{
    // The refresh names the account as well as the list, so this page is filled again and an
    // account now archived loses its button. The request captures the id by value and needs
    // nothing from the page.
    AdminAction(this)
        .confirm({ .title = QStringLiteral("Archive account?"),
            .message = QStringLiteral("It will no longer be used for new assignments."),
            .confirmLabel = QStringLiteral("Archive"),
            .variant = QuibVariant::danger,
            .shape = prompts::Shape::dialog })
        .notice(QStringLiteral("Account archived."))
        .refresh({ vaultAccountProvider(m_id), vaultAccountsProvider })
        .send([repository = &account_detail_screen::repository(),
                  id = m_id]() -> QCoro::Task<QString> {
            co_await repository->archive(id);
            co_return QString();
        });
}

void AccountDetailScreen::edit()
{
    const AsyncValue<VaultAccount> &value = providers().read(vaultAccountProvider(m_id));
    // Without a loaded account there is nothing to edit, and the click does nothing. The form
    // takes the account by value, so a later reload here does not alter what it started from.
    if (value.hasValue()) {
        // The form's save reloads what it changed.
        openThenRefresh(new AccountFormScreen(value.value()), std::vector<Invalidation> {});
    }
}
