#include "features/admin/learning/learning_instructors_tab.h"

#include "core/providers/provider_container.h"
#include "features/admin/admin_action.h"
#include "features/admin/learning/learning_feedback.h"
#include "features/kit/person_search_sheet.h"
#include "widgets/quib/quib_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace learning_instructors_tab {

const QColor kRevokeRed = QColor(0xDC, 0x26, 0x26);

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

} // namespace learning_instructors_tab

using namespace learning_extras;

LearningInstructorsTab::LearningInstructorsTab(QWidget *parent)
    : ExtrasListTab(parent)
{
    m_list = newList<InstructorRow, InstructorsPage>(
        { .load =
                [](const AdminPageQuery &query) {
                    return listPage<InstructorRow>(providers()
                                                       .read(learningExtrasRepositoryProvider)
                                                       .instructors(query.search, query.page));
                },
            .row = [this](const InstructorRow &instructor,
                       const AdminPagedReload &reload) { return row(instructor, reload); },
            .searchHint = QStringLiteral("Instructor name or email"),
            .header
            = [this](const List::Page *first, const AdminPagedReload &) { return header(first); },
            .emptyText = QStringLiteral("No instructors yet.") });
    m_list->setObjectName(QStringLiteral("instructorsList"));
    setList(m_list);
    showData(m_list);
}

LearningInstructorsTab::~LearningInstructorsTab() = default;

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

QWidget *LearningInstructorsTab::header(const List::Page *first)
{
    if (!first || !first->extra.canManage) {
        return nullptr;
    }
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 8);
    auto *give = new QuibButton(
        QStringLiteral("Give instructor access"), [this] { grant(); }, QuibVariant::secondary,
        QStringLiteral("person_add"), false, true);
    give->setObjectName(QStringLiteral("grantInstructor"));
    column->addWidget(give);
    return box;
}

QWidget *LearningInstructorsTab::row(
    const InstructorRow &instructor, const AdminPagedReload &reload)
{
    auto *content = new QWidget;
    auto *line = new QHBoxLayout(content);
    line->setContentsMargins(0, 0, 0, 0);
    auto *column = new QVBoxLayout;
    column->setSpacing(2);
    column->addWidget(bold(instructor.name));
    column->addWidget(sub(instructor.email));
    column->addWidget(sub(instructor.rooms + QStringLiteral(" rooms · ") + instructor.lessons
        + QStringLiteral(" lessons · ") + instructor.courses + QStringLiteral(" courses")));
    line->addLayout(column, 1);
    const std::optional<qint64> id = instructor.id;
    if (canManage(m_list) && id) {
        QuibButton *revoke = textButton(
            QStringLiteral("Remove"), [this, id = *id, reload] { remove(id, reload); },
            learning_instructors_tab::kRevokeRed);
        revoke->setObjectName(QStringLiteral("removeInstructor"));
        line->addWidget(revoke, 0, Qt::AlignVCenter);
    }
    return card(content);
}

void LearningInstructorsTab::grant()
{
    AdminAction(this)
        .reload([this] { m_list->reload(); })
        .sendAnswer<MemberHit>(&learning_instructors_tab::chooseCandidate, [](MemberHit chosen) {
            return learning_feedback::worded(
                providers().read(learningExtrasRepositoryProvider).grantInstructor(chosen.id));
        });
}

void LearningInstructorsTab::remove(qint64 id, const AdminPagedReload &reload)
{
    AdminAction(this)
        .text(reasonQuestion(QStringLiteral("Remove instructor access"),
            QStringLiteral("Why? Their rooms, lessons and courses stay in place."),
            QStringLiteral("Remove")))
        .reload(reload)
        .sendText([id](QString reason) {
            return learning_feedback::worded(
                providers().read(learningExtrasRepositoryProvider).revokeInstructor(id, reason));
        });
}
