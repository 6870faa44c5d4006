/*
 * Shows the staff directory with its figures, search field and cards, and keeps the add button in
 * step with what is on screen. A search text selects a provider, the view watches it, and body()
 * builds the content when a directory arrives. body() also stores that directory and shows the
 * button, while the shownChanged handler drops both as soon as the view shows something other than
 * data. The button is therefore visible only while m_directory holds the directory that
 * AddStaffScreen starts from.
 */
#include "features/admin/finance/hr/finance_staff_tab.h"

#include "core/format.h"
#include "data/admin/finance/admin_finance_hr_repository.h"
#include "features/admin/admin_card_column.h"
#include "features/admin/admin_search_field.h"
#include "features/admin/finance/hr/add_staff_screen.h"
#include "features/admin/finance/hr/hr_stat.h"
#include "features/admin/open_then_refresh.h"
#include "widgets/async_value_view.h"
#include "widgets/pages/scroll_column.h"
#include "widgets/quib/quib_badge.h"
#include "widgets/quib/quib_card.h"
#include "widgets/text/labels.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace finance_staff_tab {

// Takes its argument by value because replace() changes the string in place; the caller's status
// text stays as it was. "on_leave" becomes "on leave".
QString spaced(QString word)
{
    return word.replace(u'_', u' ');
}

} // namespace finance_staff_tab

using namespace finance_staff_tab;

// The subtitle has two lines, each joined from the parts that are present. The first has at least
// the staff number and a position, with "No position" standing in for a missing one; the second
// has at least the basic salary.
AdminCardDelegate<StaffRow>::Shape staffShape()
{
    using admin_person_card::Badge;
    using admin_person_card::Line;
    return { .title = [](const StaffRow &member) { return member.name; },
        .cornerBadge = [](const StaffRow &member) -> std::optional<Badge> {
            // Only Active gets the success look. Every other status, including one this code does
            // not name, is neutral and shows its own text.
            return Badge::of(spaced(member.status.text),
                member.status.is(StaffStatus::Active) ? QuibAppearance::success
                                                      : QuibAppearance::neutral);
        },
        .subtitle =
            [](const StaffRow &member) {
                QStringList who { member.staffNumber,
                    member.position.value_or(QStringLiteral("No position")) };
                if (member.department) {
                    who << *member.department;
                }
                QStringList pay { format::tzsRounded(member.basicSalary) };
                // The account number is looked at only when there is a bank name: a bank without a
                // number shows its name alone, and a number without a bank is left out.
                if (member.bankName) {
                    pay << (member.bankAccountNumber
                            ? *member.bankName + u' ' + *member.bankAccountNumber
                            : *member.bankName);
                }
                if (member.mobileMoney) {
                    pay << QStringLiteral("M-money ") + *member.mobileMoney;
                }
                return QList<Line> { { who.join(QStringLiteral(" · ")), hr::colors::grey },
                    { pay.join(QStringLiteral(" · ")), hr::colors::lightGrey } };
            } };
}

FinanceStaffTab::FinanceStaffTab(QWidget *parent)
    : PageScaffold(QStringLiteral("Staff"), parent)
{
    setObjectName(QStringLiteral("financeStaff"));
    // Before the view, which may show a directory at hand at once.
    m_add = setPrimaryAction(QStringLiteral("Staff"), QStringLiteral("person_add"), [this] {
        // Guards the dereference: m_directory is empty before the first directory arrives and
        // again after the view has left its data state.
        if (m_directory) {
            openThenRefreshOnTrue(new AddStaffScreen(*m_directory), { financeStaffProvider });
        }
    });
    m_add->setObjectName(QStringLiteral("addStaff"));
    // Hidden until body() runs. This has to come before the view is made, or it would hide the
    // button again after a directory shown at once had revealed it.
    m_add->setVisible(false);
    // m_search is still empty here, so the tab opens on the whole directory.
    const AsyncProvider<StaffDirectory> provider = financeStaffProvider(m_search);
    m_view = new AsyncValueView<StaffDirectory>(
        provider, [this](const StaffDirectory &directory) { return body(directory); },
        refreshOf(provider), this);
    m_view->setObjectName(QStringLiteral("financeStaffView"));
    setBody(m_view);
    // Only a directory on screen can be added to: a search that fails or loads afresh takes
    // the earlier one from view, and the button with it.
    connect(
        m_view, &AsyncValueViewBase::shownChanged, this, [this](AsyncValueViewBase::Shown shown) {
            // Data needs no handling, as body() has already stored the directory and shown the
            // button. That is also why connecting after the view was made misses nothing: until a
            // directory is shown, the button is hidden anyway.
            if (shown != AsyncValueViewBase::Shown::data) {
                m_directory.reset();
                m_add->setVisible(false);
            }
        });
}

// Defined here and not in the header, which only forward-declares AsyncValueView; the conversion
// to its base class needs the complete type.
AsyncValueViewBase *FinanceStaffTab::view() const
{
    return m_view;
}

// Each text has its own provider, so the refresh action has to be replaced along with it; the old
// one would read the previous search again. Text of spaces only is trimmed to empty and brings
// back the whole directory.
void FinanceStaffTab::searchFor(const QString &text)
{
    m_search = text.trimmed();
    const AsyncProvider<StaffDirectory> provider = financeStaffProvider(m_search);
    m_view->watch(provider, refreshOf(provider));
}

// May run while the constructor is still making the view, before m_view is assigned, so it must
// not use m_view. m_add is already set by then.
QWidget *FinanceStaffTab::body(const StaffDirectory &directory)
{
    // A copy, because the add button may be pressed long after this call has ended.
    m_directory = directory;
    m_add->setVisible(true);

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    const StaffMetrics &metrics = directory.metrics;
    column->addWidget(hr::statRow({ hr::stat(QStringLiteral("Active staff"),
                                        QString::number(metrics.active) + QStringLiteral(" of ")
                                            + QString::number(metrics.total),
                                        hr::colors::ink, QStringLiteral("activeStaff")),
        hr::stat(QStringLiteral("Salary base"), format::tzsRounded(metrics.salaryBase),
            hr::colors::ink, QStringLiteral("salaryBase")) }));

    // The search field's callback checks this pointer, so a search reported after the tab has gone
    // does nothing.
    QPointer<FinanceStaffTab> self(this);
    auto *search = new AdminSearchField(
        QStringLiteral("Search name, number, phone"), [self](const QString &text) {
            if (self) {
                self->searchFor(text);
            }
        });
    search->setObjectName(QStringLiteral("staffSearch"));
    column->addWidget(search);

    if (directory.staff.empty()) {
        QLabel *none
            = labels::styled(QStringLiteral("No staff yet. Tap + Staff to add the first one."),
                { 14, QFont::Normal, hr::colors::darkGrey });
        auto *card = new QuibCard(none, 16);
        card->setObjectName(QStringLiteral("noStaff"));
        column->addWidget(card);
    }
    auto *staff = new AdminCardColumn<StaffRow>(directory.staff,
        new AdminCardDelegate<StaffRow>(staffShape(), AdminCardDelegate<StaffRow>::columnFrame(12)),
        [](const StaffRow &member) { return member.name; });
    staff->setObjectName(QStringLiteral("staffCards"));
    staff->setAccessibleName(QStringLiteral("Staff"));
    column->addWidget(staff);
    column->addStretch(1);
    return new ScrollColumn(content);
}
