/*
 * Lets the user pick the day finance counts from and enter the money counted in each account that
 * day. The first load runs through waitForLoad(), later ones through load() when a day is picked;
 * both hand their reply to take(), which sets the intro, the day, the removal button and the
 * account fields. Fields are kept once made, so typed text survives a change of day. A save goes
 * through askToSave(), which checks the form and packs the day with balances(); a removal goes
 * through removeStart().
 */
#include "features/admin/finance/finance_start_screen.h"

#include "core/action_runner.h"
#include "core/format.h"
#include "features/admin/admin_action.h"
#include "features/admin/admin_form_fields.h"
#include "features/admin/finance/finance_refusal.h"
#include "features/admin/finance/finance_texts.h"
#include "theme/theme_colors.h"
#include "widgets/async_value_view.h"
#include "widgets/forms/form_field.h"
#include "widgets/prompts/notice.h"
#include "widgets/quib/quib_button.h"
#include "widgets/quib/quib_text.h"
#include "widgets/text/labels.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

namespace finance_start_screen {

const QString kPattern = QStringLiteral("d MMM y");

QString intro(const FinanceStart &reply)
{
    if (!reply.hasStart) {
        return QStringLiteral(
            "Finance counts every record now. Pick a day to start counting from; earlier "
            "records are kept, read-only, under Unorganised data.");
    }
    return QStringLiteral("Finance counts from ") + reply.startLabel + u'.';
}

/// Blank, or an amount once grouping commas are dropped.
bool blankOrAmount(const QString &text)
{
    return text.trimmed().isEmpty() || finance_texts::readAmount(text).has_value();
}

QString countedText(const std::optional<double> &counted)
{
    // No count leaves the field blank, which balances() sends as no value; a count of 0 shows as
    // "0" and is sent as 0.
    return counted ? QString::number(format::roundHalfAwayFromZero(*counted)) : QString();
}

FinanceExtrasRepository &startRepository()
{
    // Looked up when a send runs, so the send lambdas need to capture neither the repository nor
    // the screen.
    return providers().read(financeExtrasRepositoryProvider);
}

} // namespace finance_start_screen

using namespace finance_start_screen;

FinanceStartScreen::FinanceStartScreen(QWidget *parent)
    : AdminFormScaffold(QStringLiteral("Finance start date"), QStringLiteral("Save start date"),
        { .where = FormFrame::Failures::Where::fieldNotice }, parent)
{
    setObjectName(QStringLiteral("financeStart"));
    auto *head = new QWidget;
    auto *column = new QVBoxLayout(head);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_intro = labels::text(QString(), AppTheme::TextRole::bodySmall);
    m_intro->setObjectName(QStringLiteral("startIntro"));
    column->addWidget(m_intro);
    column->addSpacing(12);
    const QDate today = QDate::currentDate();
    m_day = new AdminDateButton({ QDate(2020, 1, 1), today }, {},
        { .none = QStringLiteral("Start on —"),
            .prefix = QStringLiteral("Start on "),
            .pattern = kPattern });
    m_day->setObjectName(QStringLiteral("startDay"));
    connect(m_day, &AdminDateButton::changed, this, [this] {
        // Without a day there is nothing to look up: load() with none would ask for the stored
        // start date instead.
        if (m_day->day()) {
            load(m_day->day());
        }
    });
    column->addWidget(m_day);
    column->addSpacing(16);
    column->addWidget(
        new QuibSectionLabel(QStringLiteral("Money counted in each account that day")));
    column->addSpacing(4);
    column->addWidget(labels::text(QStringLiteral("Leave empty to keep what the records say."),
        AppTheme::TextRole::bodySmall));
    head->setObjectName(QStringLiteral("startHead"));
    addAbove(head);
    setGapAbove(&form(), 8);

    placeSubmitInline();
    m_clear = addButton(
        QStringLiteral("Count every record again"), QuibVariant::danger, [this] { removeStart(); });
    m_clear->setObjectName(QStringLiteral("clearStart"));
    setGapAbove(m_clear, 10);
    // Stays out of sight until a reply says there is a start date; see take().
    m_clear->hide();
    setOnConfirmedSave([this] { return askToSave(); });

    // The first load shows the spinner, then the form; a failure leaves only leaving, so it
    // offers no "Try again". The days picked later load into the form shown.
    const QPointer<FinanceStartScreen> self(this);
    waitForLoad<FinanceStart>(
        QStringLiteral("finance start"),
        [self, container = &providers()]() -> QCoro::Task<FinanceStart> {
            try {
                FinanceStart reply
                    = co_await container->read(financeExtrasRepositoryProvider).start(std::nullopt);
                // The screen may have closed while the load was out, so it is reached through the
                // guarded pointer alone.
                if (self) {
                    ++self->m_seen;
                }
                co_return reply;
            } catch (...) {
                if (self) {
                    ++self->m_seen;
                }
                // Rethrown after counting, so that the waiting view still gets the failure.
                throw;
            }
        },
        [this](const FinanceStart &reply) { take(reply); },
        AsyncValueViewBase::ErrorLook { .describe = &finance_texts::failureText,
            .color = ThemeColors::dangerText,
            .retryLabel = {} });
}

// Null is how placeFields() learns that an account is new and needs a field.
FormField *FinanceStartScreen::fieldOf(qint64 id) const
{
    for (const auto &[account, field] : m_fields) {
        if (account == id) {
            return field;
        }
    }
    return nullptr;
}

StartBalances FinanceStartScreen::balances() const
{
    StartBalances out;
    for (const auto &[id, field] : m_fields) {
        // Text that is no amount never gets here: a shown field's rule refuses it, and a save
        // refuses it in a field out of sight (see unreadableHidden()).
        const QString text = field->text().trimmed();
        // Blank has to be caught before readAmount(), which would read it as 0. Blank means "keep
        // what the records say", while "0" says the account was empty that day; "1,500" is sent as
        // 1500.
        out.emplace_back(id, text.isEmpty() ? std::nullopt : finance_texts::readAmount(text));
    }
    return out;
}

QString FinanceStartScreen::unreadableHidden() const
{
    for (const auto &[id, field] : m_fields) {
        // isHidden() is the field's own flag, which placeFields() sets, so fields of a screen that
        // isn't showing yet don't pass for dropped accounts.
        if (field->isHidden() && !blankOrAmount(field->text())) {
            return field->captionLabel()->text();
        }
    }
    return {};
}

void FinanceStartScreen::load(std::optional<QDate> day)
{
    // Numbers the loads. Pick one day (tag 1) and then another (tag 2): if the first day's reply
    // comes in last, 1 no longer equals m_tag and the reply is dropped.
    const int tag = ++m_tag;
    QPointer<FinanceStartScreen> self(this);
    ProviderContainer *container = &providers();
    actions::runInBackground(
        QStringLiteral("finance start"), [self, container, day, tag]() -> QCoro::Task<> {
            std::optional<FinanceStart> reply;
            // Kept and handled below, so that a failure passes the same count and the same tag
            // check as a reply: an outdated failure shows no notice and doesn't put the day back.
            std::exception_ptr failure;
            try {
                FinanceExtrasRepository &repository
                    = container->read(financeExtrasRepositoryProvider);
                reply = co_await repository.start(day);
            } catch (...) {
                failure = std::current_exception();
            }
            if (self) {
                ++self->m_seen;
            }
            // A reply to a day picked before the last one is no longer wanted.
            if (!self || tag != self->m_tag) {
                co_return;
            }
            if (failure) {
                self->fail(failure);
            } else {
                self->take(*reply);
            }
        });
}

void FinanceStartScreen::take(const FinanceStart &reply)
{
    m_intro->setText(intro(reply));
    m_loadedDay = reply.day;
    m_day->setDay(reply.day);
    // Removal is offered only while there is a start date to remove.
    m_clear->setVisible(reply.hasStart);
    placeFields(reply.accounts);
}

void FinanceStartScreen::fail(const std::exception_ptr &failure)
{
    // The figures shown are still the last day's: so is the day again, lest a save send the
    // day that failed. What was typed stays.
    m_day->setDay(m_loadedDay);
    showNotice(this, finance_texts::failureText(failure));
}

void FinanceStartScreen::placeFields(const std::vector<StartAccount> &accounts)
{
    // Hides every field; the loop below shows those the reply lists. With fields for accounts 1, 2
    // and 3 and a reply of 1 and 3, field 2 stays hidden and keeps its text.
    for (const auto &[id, field] : m_fields) {
        field->hide();
    }
    int place = 0;
    for (const StartAccount &account : accounts) {
        FormField *field = fieldOf(account.id);
        if (!field) {
            const QString key = QStringLiteral("counted") + QString::number(account.id);
            field = addField(key, account.shownName(),
                { { .holds = &blankOrAmount, .message = QString::fromLatin1(kNotANumber) } });
            field->input()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
            // Filled once, when the field is made. Later replies renew the caption and the records
            // figure but not this text, so a count typed for one day stays when another is picked.
            field->setText(countedText(account.counted));
            m_fields.emplace_back(account.id, field);
        }
        field->captionLabel()->setText(account.shownName());
        field->setHelp(QStringLiteral("Records say ") + finance_texts::money(account.records));
        // In the reply's order, ahead of the fields it no longer lists.
        if (auto *layout = qobject_cast<QBoxLayout *>(field->parentWidget()->layout())) {
            // Taken out first, so that `place` counts positions without this field. With A, B, C
            // laid out and a reply of C, A, C goes to 0 and then A to 1, which gives C, A, B.
            layout->removeWidget(field);
            layout->insertWidget(place, field);
        }
        ++place;
        field->show();
    }
}

std::optional<AdminConfirmedSave> FinanceStartScreen::askToSave()
{
    const std::optional<QDate> chosen = m_day->day();
    if (!chosen) {
        return std::nullopt;
    }
    // Null would keep what the records say: not what was typed there.
    const QString unreadable = unreadableHidden();
    if (!unreadable.isEmpty()) {
        // The notice names the account, since the field's own message would be out of sight along
        // with the field.
        showNotice(this, unreadable + QStringLiteral(": ") + QString::fromLatin1(kNotANumber));
        return std::nullopt;
    }
    const QDate day = *chosen;
    // The day and the balances are copied here, before the question is asked, so the send uses the
    // form as it was at that moment and touches no widget.
    return AdminConfirmedSave { .confirm
        = { .title = QStringLiteral("Count from ") + format::date(day, kPattern),
            .message = QStringLiteral("Finance will count from this day. Earlier records "
                                      "stay, read-only, under Unorganised data."),
            .confirmLabel = QStringLiteral("Save start date") },
        .send = [day, counted = balances()] { return startRepository().saveStart(day, counted); } };
}

// Takes nothing from the form, so an unset day or an unreadable amount doesn't hold up a removal.
void FinanceStartScreen::removeStart()
{
    // Nothing waits on a removal: no busy state.
    AdminAction(this)
        .confirm({ .title = QStringLiteral("Remove the start date"),
            .message
            = QStringLiteral("Finance will count every record again, from the very first one."),
            .confirmLabel = QStringLiteral("Remove"),
            .variant = QuibVariant::danger })
        .closePage()
        .send([] { return finance_refusal::fieldFirst(startRepository().clearStart()); });
}

QWidget *makeFinanceStartScreen()
{
    return new FinanceStartScreen;
}
