#include "features/admin/finance/finance_start_screen.h"

#include "core/action_runner.h"
#include "core/format.h"
#include "features/admin/admin_common.h"
#include "features/admin/admin_form_fields.h"
#include "features/admin/admin_form_scaffold.h"
#include "features/admin/finance/finance_extras_ui.h"
#include "features/admin/finance/finance_money.h"
#include "theme/theme_colors.h"
#include "widgets/async_value_view.h"
#include "widgets/form_field.h"
#include "widgets/form_frame.h"
#include "widgets/quib/quib_button.h"
#include "widgets/quib/quib_text.h"
#include "widgets/scroll_column.h"
#include "widgets/surface_page.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

namespace finance_start_screen {

const QString kPattern = QStringLiteral("d MMM y");
// A form reads best in a column of its own on a wide window, as the admin forms do.
constexpr int kMaxWidth = 720;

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
    return text.trimmed().isEmpty() || finance_money::readAmount(text).has_value();
}

QString countedText(const std::optional<double> &counted)
{
    return counted ? QString::number(format::roundHalfAwayFromZero(*counted)) : QString();
}

} // namespace finance_start_screen

using namespace finance_start_screen;

FinanceStartScreen::FinanceStartScreen(QWidget *parent)
    : PageScaffold(QStringLiteral("Finance start date"), parent)
    , m_view(new AsyncValueViewBase)
    , m_page(new QWidget(this))
    , m_form(new FormFrame({ .submitLabel = QStringLiteral("Save start date"),
          .failures = { .where = FormFrame::Failures::Where::fieldNotice } }))
{
    setObjectName(QStringLiteral("financeStart"));
    // No way back from a failed first load but leaving: no "Try again".
    m_view->setErrorLook(
        { .describe = &finance_extras::err, .color = ThemeColors::dangerText, .retryLabel = {} });
    m_page->hide(); // until the first reply

    auto *column = new QVBoxLayout(m_page);
    column->setContentsMargins(0, 0, 0, 0); // the ScrollColumn's margins are the page's
    column->setSpacing(0);
    m_intro = finance_extras::sub(QString(), ThemeColors::secondary);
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
        if (m_day->day()) {
            load(m_day->day());
        }
    });
    column->addWidget(m_day);
    column->addSpacing(16);
    column->addWidget(
        new QuibSectionLabel(QStringLiteral("Money counted in each account that day")));
    column->addSpacing(4);
    column->addWidget(finance_extras::sub(
        QStringLiteral("Leave empty to keep what the records say."), ThemeColors::secondary));
    column->addSpacing(8);
    column->addWidget(m_form);
    column->addStretch(1);

    m_form->setOnSubmit([this] { save(); });
    m_clear = m_form->addButton(QStringLiteral("Count every record again"), QuibVariant::danger, {},
        [this] { removeStart(); });
    m_clear->setObjectName(QStringLiteral("clearStart"));
    m_clear->hide();

    setBody(new SurfacePage(m_view));
    m_view->showLoading();
    load(std::nullopt);
}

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
        // A hidden field's text cannot be checked on screen: what does not read as an amount
        // keeps what the records say.
        const QString text = field->text().trimmed();
        out.emplace_back(id, text.isEmpty() ? std::nullopt : finance_money::readAmount(text));
    }
    return out;
}

void FinanceStartScreen::load(std::optional<QDate> day)
{
    const int tag = ++m_tag;
    QPointer<FinanceStartScreen> self(this);
    ProviderContainer *container = &providers();
    actions::runInBackground(
        QStringLiteral("finance start"), [self, container, day, tag]() -> QCoro::Task<> {
            std::optional<FinanceStart> reply;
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
    m_day->setDay(reply.day);
    m_clear->setVisible(reply.hasStart);
    placeFields(reply.accounts);
    if (!m_formShown) {
        m_formShown = true;
        m_view->showData(new ScrollColumn(m_page, kMaxWidth));
        m_page->show();
    }
}

void FinanceStartScreen::fail(const std::exception_ptr &failure)
{
    if (m_formShown) {
        // The form keeps its day and what was typed.
        finance_extras::toast(this, finance_extras::err(failure));
    } else {
        m_view->showError(failure);
    }
}

void FinanceStartScreen::placeFields(const std::vector<StartAccount> &accounts)
{
    for (const auto &[id, field] : m_fields) {
        field->hide();
    }
    int place = 0;
    for (const StartAccount &account : accounts) {
        FormField *field = fieldOf(account.id);
        if (!field) {
            const QString key = QStringLiteral("counted") + QString::number(account.id);
            field = m_form->addField(key, account.shownName(),
                { { .holds = &blankOrAmount, .message = QString::fromLatin1(kNotANumber) } });
            field->input()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
            field->setText(countedText(account.counted));
            m_fields.emplace_back(account.id, field);
        }
        field->captionLabel()->setText(account.shownName());
        field->setHelp(QStringLiteral("Records say ") + finance_extras::money(account.records));
        // In the reply's order, ahead of the fields it no longer lists.
        if (auto *layout = qobject_cast<QBoxLayout *>(field->parentWidget()->layout())) {
            layout->removeWidget(field);
            layout->insertWidget(place, field);
        }
        ++place;
        field->show();
    }
}

void FinanceStartScreen::save()
{
    const std::optional<QDate> chosen = m_day->day();
    if (!chosen) {
        return;
    }
    const QDate day = *chosen;
    QPointer<FinanceStartScreen> self(this);
    ProviderContainer *container = &providers();
    runConfirmed(
        this,
        { .title = QStringLiteral("Count from ") + format::date(day, kPattern),
            .message = QStringLiteral("Finance will count from this day. Earlier records stay, "
                                      "read-only, under Unorganised data."),
            .confirmLabel = QStringLiteral("Save start date") },
        [self, container, day]() -> QCoro::Task<> {
            if (!self) {
                co_return;
            }
            StartBalances balances = self->balances();
            FinanceExtrasRepository &repository = container->read(financeExtrasRepositoryProvider);
            const QString said = co_await repository.saveStart(day, std::move(balances));
            AdminFormScaffold::closeWith(self.data(), said, true);
        },
        m_form->actionOptions());
}

void FinanceStartScreen::removeStart()
{
    QPointer<FinanceStartScreen> self(this);
    ProviderContainer *container = &providers();
    actions::Options options = m_form->actionOptions();
    options.setBusy = {}; // nothing waits on a removal
    runConfirmed(
        this,
        { .title = QStringLiteral("Remove the start date"),
            .message
            = QStringLiteral("Finance will count every record again, from the very first one."),
            .confirmLabel = QStringLiteral("Remove"),
            .variant = QuibVariant::danger },
        [self, container]() -> QCoro::Task<> {
            FinanceExtrasRepository &repository = container->read(financeExtrasRepositoryProvider);
            const QString said = co_await repository.clearStart();
            AdminFormScaffold::closeWith(self.data(), said, true);
        },
        options);
}

QWidget *makeFinanceStartScreen()
{
    return new FinanceStartScreen;
}
