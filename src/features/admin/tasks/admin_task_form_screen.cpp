/*
 * Lets the user write a new team task or change an existing one; whether m_task is set decides
 * which. The constructor builds the fields and fills them from the task, while the priority and
 * the assignee are kept in members that their inputs write to. The people to choose from come from
 * a provider and may arrive after the form is shown, so showPeople() switches between a progress
 * bar, the choice and an error. On saving, draft() gathers the fields and save() sends them, then
 * closes the form.
 */
#include "features/admin/tasks/admin_task_form_screen.h"

#include "core/api_exception.h"
#include "core/format.h"
#include "data/admin/admin_tasks_repository.h"
#include "features/admin/admin_form_fields.h"
#include "features/admin/open_then_refresh.h"
#include "features/admin/tasks/admin_task_detail_screen.h"
#include "features/admin/tasks/admin_task_text.h"
#include "theme/theme_colors.h"
#include "widgets/forms/form_choice.h"
#include "widgets/forms/form_field.h"
#include "widgets/forms/form_rules.h"
#include "widgets/quib/quib_button.h"
#include "widgets/text/labels.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QStackedWidget>
#include <QToolButton>

namespace admin_task_form_screen {

// The arguments are taken by value because a coroutine keeps its own copies of them across each
// wait: the form may be gone by then, and typing after the save has begun does not change what is
// sent.
QCoro::Task<> save(QPointer<AdminTaskFormScreen> self, ProviderContainer *container,
    std::optional<qint64> id, AdminTaskDraft draft)
{
    AdminTasksRepository &repository = container->read(adminTasksRepositoryProvider);
    if (id) {
        co_await repository.update(*id, draft);
        AdminFormScaffold::closeWith(self, QStringLiteral("Task updated."));
        co_return;
    }
    const std::optional<qint64> created = co_await repository.create(draft);
    // With the form closed in the meantime, the new task's page is not opened on top of whatever
    // the user went on to.
    if (!self) {
        co_return;
    }
    AdminFormScaffold::closeWith(self, QStringLiteral("Task created."));
    // In the form's place; the list reloaded as the form went, and not again after this.
    // Without an id it was made all the same: closing, rather than a retry that would make
    // it twice.
    if (created) {
        openThenRefresh(new AdminTaskDetailScreen(*created), std::vector<Invalidation> {});
    }
}

} // namespace admin_task_form_screen

// The base class is initialised first, so its titles still see `task` before it is moved into
// m_task. The priority and the assignee are then read from m_task, which must stay declared ahead
// of them.
AdminTaskFormScreen::AdminTaskFormScreen(std::optional<AdminTaskRow> task, QWidget *parent)
    : AdminFormScaffold(task ? QStringLiteral("Edit task") : QStringLiteral("Give a task"),
        task ? QStringLiteral("Save changes") : QStringLiteral("Give task"), {}, parent)
    , m_task(std::move(task))
    , m_priority(m_task ? m_task->priority : QStringLiteral("normal"))
    , m_assignee(m_task ? m_task->assignedTo : std::nullopt)
{
    // The page tells every failure in a notice, a missing title too.
    form().setRuleFailures(FormFrame::RuleFailures::notice);
    m_title = addField(QStringLiteral("title"), QStringLiteral("What needs doing?"),
        { form_rules::filled(QStringLiteral("Give the task a title.")) });
    m_title->input()->setMaxLength(kTitleLimit);
    auto countTitle = [this] {
        m_title->setHelp(
            QString::number(m_title->text().size()) + u'/' + QString::number(kTitleLimit));
    };
    connect(m_title->input(), &QLineEdit::textChanged, this, countTitle);
    m_title->setText(m_task ? m_task->title : QString());
    // Called directly as well, since a new task sets an empty text on an empty field, which is no
    // change and emits no signal. The counter then starts at "0/200".
    countTitle();
    form().submitOnEnter(m_title);

    m_details
        = addTextArea(QStringLiteral("description"), QStringLiteral("Details (optional)"), 3, 8);
    m_details->setText(m_task ? m_task->description.value_or(QString()) : QString());

    m_people = new QStackedWidget;
    auto *loading = new QProgressBar;
    loading->setObjectName(QStringLiteral("peopleLoading"));
    loading->setRange(0, 0);
    loading->setTextVisible(false);
    loading->setFixedHeight(4);
    m_assigneeChoice = new FormChoice(QString());
    m_assigneeChoice->setObjectName(QStringLiteral("assignee"));
    // An invalid QVariant stands for "Nobody yet" and becomes an empty assignee.
    m_assigneeChoice->setOnChosen([this](const QVariant &id) {
        m_assignee = id.isValid() ? std::optional(id.toLongLong()) : std::nullopt;
    });
    m_peopleError = labels::styled({}, { 13, QFont::Normal, ThemeColors::error });
    m_peopleError->setObjectName(QStringLiteral("peopleError"));
    // The progress bar goes in first because a QStackedWidget shows its first page until told
    // otherwise, which covers the time before the people are known.
    m_people->addWidget(loading);
    m_people->addWidget(m_assigneeChoice);
    m_people->addWidget(m_peopleError);
    addInput(QStringLiteral("Give it to"), m_people);

    m_priorityBox = new StatusDropdown(m_priority,
        [this](const QString &priority) {
            // The form has no state without a priority, so an empty choice falls back to "normal",
            // the same as a new task starts with.
            m_priority = priority.isEmpty() ? QStringLiteral("normal") : priority;
        },
        { QStringLiteral("low"), QStringLiteral("normal"), QStringLiteral("high"),
            QStringLiteral("urgent") });
    m_priorityBox->setObjectName(QStringLiteral("priority"));
    addInput(QStringLiteral("Priority"), m_priorityBox);

    const QDate today = QDate::currentDate();
    // The years count from today's: in 2026 the range runs from 1 January 2025 to 1 January 2031.
    m_due = addDateButton({}, { QDate(today.year() - 1, 1, 1), QDate(today.year() + 5, 1, 1) }, {},
        { .none = QStringLiteral("No due date"),
            .prefix = QStringLiteral("Due "),
            .pattern = QStringLiteral("d MMM y"),
            .clearTip = QStringLiteral("Remove due date") });
    m_due->setObjectName(QStringLiteral("due"));
    m_due->setStored(m_task ? m_task->dueAt : std::nullopt);

    // Comes after the three pages of m_people are made, as showPeople() uses them. The direct call
    // below picks up people that have already loaded, without waiting for a change.
    m_peopleWatch = providers().listen(adminTaskPeopleProvider, [this] { showPeople(); });
    showPeople();

    // The draft is taken at the moment of saving. The id makes it an update; without one, save()
    // creates a task.
    setOnSave([this] {
        return admin_task_form_screen::save(QPointer(this), &providers(),
            m_task ? std::optional(m_task->id) : std::nullopt, draft());
    });
}

AdminTaskFormScreen::~AdminTaskFormScreen() = default;

AdminTaskDraft AdminTaskFormScreen::draft() const
{
    AdminTaskDraft draft;
    draft.title = m_title->text().trimmed();
    const QString details = m_details->text().trimmed();
    // Details of nothing but spaces are sent as no description at all, not as an empty text.
    draft.description = details.isEmpty() ? std::nullopt : std::optional(details);
    draft.priority = m_priority;
    draft.dueAt = m_due->sent();
    draft.assignedTo = m_assignee;
    return draft;
}

void AdminTaskFormScreen::pickDue()
{
    m_due->pick();
}

void AdminTaskFormScreen::clearDue()
{
    m_due->clear();
}

QuibButton *AdminTaskFormScreen::dueButton() const
{
    return m_due->button();
}

QToolButton *AdminTaskFormScreen::clearDueButton() const
{
    return m_due->clearButton();
}

QComboBox *AdminTaskFormScreen::assigneeBox() const
{
    return m_assigneeChoice->box();
}

void AdminTaskFormScreen::showPeople()
{
    const AsyncValue<std::vector<AdminTaskPerson>> &people
        = providers().read(adminTaskPeopleProvider);
    // The value is tested before the error, so a list that is there stays usable even if an error
    // stands beside it. With neither, the page shown now is kept, at first the progress bar.
    if (people.hasValue()) {
        listPeople(people.value());
        m_people->setCurrentWidget(m_assigneeChoice);
    } else if (people.hasError()) {
        m_peopleError->setText(
            QStringLiteral("Could not load the team: ") + describeError(people.error()));
        m_people->setCurrentWidget(m_peopleError);
    }
}

void AdminTaskFormScreen::listPeople(const std::vector<AdminTaskPerson> &people)
{
    // The same people again leave the choice as it is. m_listed starts without a value, which
    // differs even from an empty list, so a team of nobody is still entered the first time.
    if (m_listed == people) {
        return;
    }
    m_listed = people;
    FormChoice::Entries entries;
    for (const AdminTaskPerson &person : people) {
        entries.append({ task_text::person(person), QVariant::fromValue(person.id) });
    }
    m_assigneeChoice->setEntries(QStringLiteral("Nobody yet"), entries);
    // Someone the list no longer offers stays shown, so the form says whom it will send.
    const QString name
        = m_task && m_task->assigneeName ? *m_task->assigneeName : QStringLiteral("—");
    // Setting the entries anew must not lose the choice, so it is put back from m_assignee. That
    // is the user's latest pick, not necessarily the one the task came with.
    m_assigneeChoice->hold(m_assignee ? QVariant::fromValue(*m_assignee) : QVariant(), name);
}
