/*
 * Lists the instructors page by page and lets managing admins add or remove one. The search lives
 * in a provider that the page 1 provider watches, so a new search reads page 1 again, while
 * further pages read the search when they are asked for. The meta of page 1 carries the right to
 * manage, which decides on the grant button and on each row's "Remove". Both actions run through
 * AdminAction, name the list's provider for refreshing and have their refusals worded by
 * learning_feedback.
 */
#include "features/admin/learning/learning_instructors_tab.h"

#include "core/providers/provider_container.h"
#include "features/admin/admin_action.h"
#include "features/admin/admin_common.h"
#include "features/admin/learning/learning_feedback.h"
#include "features/kit/person_search_sheet.h"
#include "widgets/lists/card_list_view.h"
#include "widgets/quib/quib_button.h"

#include <QPointer>
#include <QVBoxLayout>

const StateProvider<QString> adminInstructorSearchProvider { QString() };

const FutureProvider<InstructorsList> adminInstructorsProvider([](Ref ref) {
    // The search is watched, so a change to it runs this again; the repository is only read. The
    // page is fixed at 1 here, as further pages come through the function given to watchExtras().
    return learning_extras::listed(ref.read(learningExtrasRepositoryProvider)
                                       .instructors(ref.watch(adminInstructorSearchProvider), 1));
});

namespace learning_instructors_tab {

const QString kRemove = QStringLiteral("Remove");

/// The candidates a search finds; a row without a numeric "id" cannot be chosen.
QCoro::Task<std::vector<MemberHit>> findCandidates(QString text)
{
    const std::vector<InstructorCandidate> found
        = co_await providers().read(learningExtrasRepositoryProvider).candidates(text);
    std::vector<MemberHit> hits;
    for (const InstructorCandidate &candidate : found) {
        if (candidate.id) {
            hits.push_back({ *candidate.id, candidate.name, candidate.email });
        }
    }
    co_return hits;
}

/// The member found in the picker and agreed on; nothing when either is given up.
QCoro::Task<std::optional<MemberHit>> chooseCandidate(QWidget *page, std::optional<MemberHit>)
{
    // The tab can be destroyed while the picker waits. The guarded pointer then turns null, and
    // the question is not asked over a widget that is gone.
    const QPointer<QWidget> owner(page);
    const std::optional<MemberHit> chosen
        = co_await PersonSearchSheet::pick(page, LearningInstructorsTab::candidatePicker());
    if (!chosen || !owner) {
        co_return std::nullopt;
    }
    const QString message = chosen->name + QStringLiteral(" (") + chosen->email.value_or(QString())
        + QStringLiteral(") will be able to host live rooms and upload lessons.");
    const bool yes = co_await confirmAdminAction(
        owner, QStringLiteral("Give access"), message, QStringLiteral("Give instructor access"));
    if (!yes) {
        co_return std::nullopt;
    }
    co_return chosen;
}

// Serves both the card's second line and the row's text, so the two agree: "2", "5" and "3" give
// "2 rooms · 5 lessons · 3 courses".
QString countsOf(const InstructorRow &instructor)
{
    return instructor.rooms + QStringLiteral(" rooms · ") + instructor.lessons
        + QStringLiteral(" lessons · ") + instructor.courses + QStringLiteral(" courses");
}

} // namespace learning_instructors_tab

using namespace learning_instructors_tab;

// The comma expression clears the stored search before the field is made on it, and both come
// before the list is watched in the body. In another order the first read could still use the
// search of an earlier tab.
LearningInstructorsTab::LearningInstructorsTab(QWidget *parent)
    : ExtrasListPage(QStringLiteral("Instructors"), parent)
    , m_search((providers().set(adminInstructorSearchProvider, QString()),
          addSearchField(
              adminInstructorSearchProvider, QStringLiteral("Instructor name or email"))))
    , m_grant(new QuibButton(
          QStringLiteral("Give instructor access"), [this] { grant(); }, QuibVariant::secondary,
          QStringLiteral("person_add"), false, true))
    , m_delegate(nullptr)
{
    m_search->setClearable(false);
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(16, 4, 16, 8);
    m_grant->setObjectName(QStringLiteral("grantInstructor"));
    column->addWidget(m_grant);
    // Stays hidden until a first page arrives with `canManage`, so the grant is not offered before
    // the rights are known.
    box->hide();
    addHeader(box);

    using Delegate = AdminCardDelegate<Row>;
    m_delegate = new Delegate({ .title = [](const Row &r) { return r.row.name; },
        .subtitle = [](const Row &r) -> QList<Delegate::Line> {
            return { { r.row.email, CardDelegate::smallColor() },
                { countsOf(r.row), CardDelegate::smallColor() } };
        },
        .buttons = [this](const Row &r) -> QList<Delegate::Button> {
            // The right is looked up at each call, not stored in the row. The id test also
            // protects `onButton` below, which dereferences the id without testing it: a row
            // without an id must not get the button.
            if (!canManage() || !r.row.id) {
                return {};
            }
            return { { kRemove, { kRemove, {}, card_buttons::Style::dangerText } } };
        },
        .onButton = [this](const Row &r, const QString &) { remove(*r.row.id); } });
    watchExtras<InstructorsPage>(
        adminInstructorsProvider,
        [](ProviderContainer &c, qint64 page) {
            // Takes the search in force when the page is asked for. listed() then keys the rows by
            // page and place, counting from 0: the third row of page 2 becomes {2, 2}.
            return c.read(learningExtrasRepositoryProvider)
                .instructors(c.read(adminInstructorSearchProvider), page);
        },
        { .name = QStringLiteral("instructorsList"),
            .emptyText = QStringLiteral("No instructors yet."),
            .delegate = m_delegate,
            .text = [](const Row &r) -> QString {
                return r.row.name + QStringLiteral(", ") + r.row.email + QStringLiteral(", ")
                    + countsOf(r.row);
            } },
        [this, box](const InstructorsPage &first) {
            // Runs for each first page, so rights that change with a reload show or hide the
            // button. The rows need the repaint because their buttons depend on this meta and not
            // on the row data alone.
            box->setVisible(first.canManage);
            repaintRows();
        });
}

LearningInstructorsTab::~LearningInstructorsTab() = default;

// The sheet is made without a parent; chooseCandidate() hands it to pick() at once.
PersonSearchSheet *LearningInstructorsTab::candidatePicker()
{
    auto *sheet = new PersonSearchSheet(learning_instructors_tab::findCandidates,
        { .heading = QStringLiteral("Find the member"),
            .hint = QStringLiteral("Name or email (2+ letters)"),
            .searchAsYouType = false,
            .showErrors = true,
            .nobodyText = QStringLiteral("No active member found (instructors are not listed).") });
    sheet->setObjectName(QStringLiteral("candidatePicker"));
    return sheet;
}

// The pointer leads into the value the provider holds, so use it at once and do not keep it: a
// later load may replace that value.
const InstructorsPage *LearningInstructorsTab::firstPage() const
{
    const AsyncValue<InstructorsList> &value = providers().read(adminInstructorsProvider);
    return value.hasValue() ? &value.value().meta : nullptr;
}

bool LearningInstructorsTab::canManage() const
{
    const InstructorsPage *first = firstPage();
    return first && first->canManage;
}

admin_person_card::Layout LearningInstructorsTab::rowLayout(int row) const
{
    return layoutOf(m_delegate, row);
}

void LearningInstructorsTab::grant()
{
    // chooseCandidate() does the whole asking, picker first and confirmation second, and its
    // answer supplies the id that is sent.
    AdminAction(this)
        .refresh({ adminInstructorsProvider })
        .sendAnswer<MemberHit>(&learning_instructors_tab::chooseCandidate, [](MemberHit chosen) {
            return learning_feedback::worded(
                providers().read(learningExtrasRepositoryProvider).grantInstructor(chosen.id));
        });
}

// The id is captured by value, so the request does not depend on the row, which may be replaced
// while the reason is being typed.
void LearningInstructorsTab::remove(qint64 id)
{
    AdminAction(this)
        .text(admin_common::reasonQuestion(QStringLiteral("Remove instructor access"),
            QStringLiteral("Why? Their rooms, lessons and courses stay in place."),
            QStringLiteral("Remove"), 3))
        .refresh({ adminInstructorsProvider })
        .sendText([id](QString reason) {
            return learning_feedback::worded(
                providers().read(learningExtrasRepositoryProvider).revokeInstructor(id, reason));
        });
}
