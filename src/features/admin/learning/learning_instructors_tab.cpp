#include "features/admin/learning/learning_instructors_tab.h"

#include "core/json.h"
#include "core/providers/provider_container.h"
#include "features/admin/admin_common.h"
#include "features/admin/learning/learning_feedback.h"
#include "features/studio/person_search_sheet.h"
#include "widgets/quib/quib_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <nlohmann/json.hpp>

namespace learning_instructors_tab {

const QColor kRevokeRed = QColor(0xDC, 0x26, 0x26);

/// The candidates a search finds; a row without a numeric "id" cannot be chosen.
QCoro::Task<std::vector<MemberHit>> findCandidates(QString text)
{
    const std::vector<Json> rows
        = co_await providers().read(learningExtrasRepositoryProvider).candidates(text);
    std::vector<MemberHit> hits;
    for (const Json &row : rows) {
        if (const std::optional<qint64> id = learning_extras::rowId(row)) {
            hits.push_back({ *id, json::textForm(row, "name"), json::textForm(row, "email") });
        }
    }
    co_return hits;
}

} // namespace learning_instructors_tab

using namespace learning_extras;

LearningInstructorsTab::LearningInstructorsTab(QWidget *parent)
    : QWidget(parent)
{
    ProviderContainer *container = &providers();
    m_list = new ExtrasList({ .load =
                                  [container](const AdminPageQuery &query) {
                                      return listPage(
                                          container->read(learningExtrasRepositoryProvider)
                                              .instructors(query.search, query.page));
                                  },
        .row = [this](const Json &instructor,
                   const AdminPagedReload &reload) { return row(instructor, reload); },
        .searchHint = QStringLiteral("Instructor name or email"),
        .header
        = [this](const ExtrasList::Page *first, const AdminPagedReload &) { return header(first); },
        .emptyText = QStringLiteral("No instructors yet."),
        .errorText = [](const ApiException &error) { return errorText(error); },
        .otherFailuresInPlace = true });
    m_list->setObjectName(QStringLiteral("instructorsList"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_list);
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

QWidget *LearningInstructorsTab::header(const ExtrasList::Page *first)
{
    if (!first || !json::isTrue(first->extra, "can_manage")) {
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

QWidget *LearningInstructorsTab::row(const Json &instructor, const AdminPagedReload &reload)
{
    auto *content = new QWidget;
    auto *line = new QHBoxLayout(content);
    line->setContentsMargins(0, 0, 0, 0);
    auto *column = new QVBoxLayout;
    column->setSpacing(2);
    column->addWidget(bold(json::textForm(instructor, "name")));
    column->addWidget(sub(json::textForm(instructor, "email")));
    column->addWidget(sub(json::textForm(instructor, "rooms") + QStringLiteral(" rooms · ")
        + json::textForm(instructor, "lessons") + QStringLiteral(" lessons · ")
        + json::textForm(instructor, "courses") + QStringLiteral(" courses")));
    line->addLayout(column, 1);
    const std::optional<qint64> id = rowId(instructor);
    if (canManage(m_list) && id) {
        QPushButton *revoke = textButton(
            QStringLiteral("Remove"), [this, id = *id, reload] { remove(id, reload); },
            learning_instructors_tab::kRevokeRed);
        revoke->setObjectName(QStringLiteral("removeInstructor"));
        line->addWidget(revoke, 0, Qt::AlignVCenter);
    }
    return card(content);
}

void LearningInstructorsTab::grant()
{
    QPointer<LearningInstructorsTab> self(this);
    learning_feedback::run(this, [self]() -> QCoro::Task<> {
        PersonSearchSheet *picker = candidatePicker();
        const std::optional<MemberHit> chosen
            = co_await PersonSearchSheet::pick(self.data(), picker);
        if (!chosen || !self) {
            co_return;
        }
        const QString message = chosen->name + QStringLiteral(" (")
            + chosen->email.value_or(QString())
            + QStringLiteral(") will be able to host live rooms and upload lessons.");
        const bool yes = co_await confirmAdminAction(self.data(), QStringLiteral("Give access"),
            message, QStringLiteral("Give instructor access"));
        if (!yes || !self) {
            co_return;
        }
        const QString notice = co_await providers()
                                   .read(learningExtrasRepositoryProvider)
                                   .grantInstructor(chosen->id);
        if (self) {
            learning_feedback::tell(self.data(), notice);
            self->m_list->reload();
        }
    });
}

void LearningInstructorsTab::remove(qint64 id, const AdminPagedReload &reload)
{
    QPointer<LearningInstructorsTab> self(this);
    runWithReason(
        this, QStringLiteral("Remove"), QStringLiteral("Remove instructor access"),
        { .hint = QStringLiteral("Why? Their rooms, lessons and courses stay in place.") },
        [self, id, reload](QString reason) -> QCoro::Task<> {
            if (reason.size() < 3) {
                co_return;
            }
            const QString notice = co_await providers()
                                       .read(learningExtrasRepositoryProvider)
                                       .revokeInstructor(id, reason);
            if (self) {
                learning_feedback::tell(self.data(), notice);
                reload();
            }
        },
        learning_feedback::options(this));
}
