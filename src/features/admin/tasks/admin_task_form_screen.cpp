#include "features/admin/tasks/admin_task_form_screen.h"

#include "app/navigator.h"
#include "core/api_exception.h"
#include "core/date_time.h"
#include "core/format.h"
#include "data/admin_tasks_api.h"
#include "features/admin/admin_date_dialog.h"
#include "features/admin/admin_form_fields.h"
#include "features/admin/tasks/admin_task_detail_screen.h"
#include "features/admin/tasks/admin_task_text.h"
#include "theme/icons.h"
#include "theme/theme_colors.h"
#include "widgets/form_field.h"
#include "widgets/form_rules.h"
#include "widgets/labels.h"
#include "widgets/notice.h"
#include "widgets/quib/quib_button.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QStackedWidget>
#include <QToolButton>

namespace admin_task_form_screen {

QCoro::Task<> save(QPointer<AdminTaskFormScreen> self, ProviderContainer *container,
                   std::optional<qint64> id, AdminTaskDraft draft)
{
    AdminTasksRepository &repository = container->read(adminTasksRepositoryProvider);
    if (id) {
        co_await repository.update(*id, draft);
        if (self && hasAppNavigator()) {
            showNotice(self, QStringLiteral("Task updated."));
            appNavigator().popPage(self);
        }
        co_return;
    }
    const std::optional<qint64> created = co_await repository.create(draft);
    if (!self || !hasAppNavigator()) {
        co_return;
    }
    showNotice(self, QStringLiteral("Task created."));
    Navigator &navigator = appNavigator();
    if (!created) {
        // Made all the same: closing, rather than a retry that would make it twice.
        navigator.popPage(self);
    } else if (navigator.top() == self) {
        navigator.replace(new AdminTaskDetailScreen(*created));
    } else {
        navigator.popPage(self);
        navigator.open(new AdminTaskDetailScreen(*created));
    }
}

} // namespace admin_task_form_screen

AdminTaskFormScreen::AdminTaskFormScreen(std::optional<AdminTaskRow> task, QWidget *parent)
    : AdminFormScaffold(task ? QStringLiteral("Edit task") : QStringLiteral("Give a task"),
                        task ? QStringLiteral("Save changes") : QStringLiteral("Give task"), {},
                        parent),
      m_task(std::move(task)),
      m_priority(m_task ? m_task->priority : QStringLiteral("normal")),
      m_assignee(m_task ? m_task->assignedTo : std::nullopt)
{
    if (m_task && m_task->dueAt) {
        m_dueDate = readIsoDate(*m_task->dueAt);
        if (!m_dueDate) {
            m_dueText = m_task->dueAt;
        }
    }

    m_title = addField(QStringLiteral("title"), QStringLiteral("What needs doing?"),
                       {form_rules::filled(QStringLiteral("Give the task a title."))});
    m_title->input()->setMaxLength(kTitleLimit);
    auto countTitle = [this] {
        m_title->setHelp(QString::number(m_title->text().size()) + u'/'
                         + QString::number(kTitleLimit));
    };
    connect(m_title->input(), &QLineEdit::textChanged, this, countTitle);
    m_title->setText(m_task ? m_task->title : QString());
    countTitle();
    form().submitOnEnter(m_title);

    m_details = addTextArea(QStringLiteral("description"), QStringLiteral("Details (optional)"),
                            3, 8);
    m_details->setText(m_task ? m_task->description.value_or(QString()) : QString());

    m_people = new QStackedWidget;
    auto *loading = new QProgressBar;
    loading->setObjectName(QStringLiteral("peopleLoading"));
    loading->setRange(0, 0);
    loading->setTextVisible(false);
    loading->setFixedHeight(4);
    m_assigneeBox = new QComboBox;
    m_assigneeBox->setObjectName(QStringLiteral("assignee"));
    connect(m_assigneeBox, &QComboBox::activated, this, [this](int index) {
        const QVariant id = m_assigneeBox->itemData(index);
        m_assignee = id.isValid() ? std::optional(id.toLongLong()) : std::nullopt;
    });
    m_peopleError = labels::styled({}, {13, QFont::Normal, ThemeColors::error});
    m_peopleError->setObjectName(QStringLiteral("peopleError"));
    m_people->addWidget(loading);
    m_people->addWidget(m_assigneeBox);
    m_people->addWidget(m_peopleError);
    addInput(QStringLiteral("Give it to"), m_people);

    m_priorityBox = new StatusDropdown(
            m_priority,
            [this](const QString &priority) {
                m_priority = priority.isEmpty() ? QStringLiteral("normal") : priority;
            },
            {QStringLiteral("low"), QStringLiteral("normal"), QStringLiteral("high"),
             QStringLiteral("urgent")});
    m_priorityBox->setObjectName(QStringLiteral("priority"));
    addInput(QStringLiteral("Priority"), m_priorityBox);

    auto *due = new QWidget;
    auto *dueRow = new QHBoxLayout(due);
    dueRow->setContentsMargins(0, 0, 0, 0);
    dueRow->setSpacing(4);
    m_dueButton = new QuibButton({}, [this] { pickDue(); }, QuibVariant::secondary,
                                 QStringLiteral("calendar_today"));
    m_dueButton->setObjectName(QStringLiteral("dueDate"));
    m_clearDue = new QToolButton;
    m_clearDue->setObjectName(QStringLiteral("clearDue"));
    m_clearDue->setIcon(Icons::icon(u"close", ThemeColors::secondary, 20));
    m_clearDue->setAutoRaise(true);
    m_clearDue->setToolTip(QStringLiteral("Remove due date"));
    m_clearDue->setAccessibleName(QStringLiteral("Remove due date"));
    connect(m_clearDue, &QToolButton::clicked, this, &AdminTaskFormScreen::clearDue);
    dueRow->addWidget(m_dueButton);
    dueRow->addWidget(m_clearDue);
    dueRow->addStretch(1);
    addWidget(due);
    showDue();

    m_peopleWatch = providers().listen(adminTaskPeopleProvider, [this] { showPeople(); });
    showPeople();

    setOnSave([this] {
        return admin_task_form_screen::save(QPointer(this), &providers(),
                                            m_task ? std::optional(m_task->id) : std::nullopt,
                                            draft());
    });
}

AdminTaskFormScreen::~AdminTaskFormScreen() = default;

AdminTaskDraft AdminTaskFormScreen::draft() const
{
    AdminTaskDraft draft;
    draft.title = m_title->text().trimmed();
    const QString details = m_details->text().trimmed();
    draft.description = details.isEmpty() ? std::nullopt : std::optional(details);
    draft.priority = m_priority;
    draft.dueAt = m_dueDate ? std::optional(format::serverDate(*m_dueDate)) : m_dueText;
    draft.assignedTo = m_assignee;
    return draft;
}

void AdminTaskFormScreen::pickDue()
{
    const QDate today = QDate::currentDate();
    const QDate first(today.year() - 1, 1, 1);
    const QDate last(today.year() + 5, 1, 1);
    QPointer<AdminTaskFormScreen> self(this);
    actions::run(this, [self, initial = m_dueDate.value_or(today), first,
                        last]() -> QCoro::Task<> {
        const std::optional<QDate> picked = co_await pickAdminDate(self, initial, first, last);
        if (self && picked) {
            self->m_dueDate = picked;
            self->m_dueText.reset();
            self->showDue();
        }
    });
}

void AdminTaskFormScreen::clearDue()
{
    m_dueDate.reset();
    m_dueText.reset();
    showDue();
}

void AdminTaskFormScreen::showDue()
{
    if (m_dueDate) {
        m_dueButton->setText(QStringLiteral("Due ") + format::date(*m_dueDate, u"d MMM y"));
    } else if (m_dueText) {
        m_dueButton->setText(QStringLiteral("Due ") + *m_dueText);
    } else {
        m_dueButton->setText(QStringLiteral("No due date"));
    }
    m_clearDue->setVisible(m_dueDate || m_dueText);
}

void AdminTaskFormScreen::showPeople()
{
    const AsyncValue<std::vector<AdminTaskPerson>> &people =
            providers().read(adminTaskPeopleProvider);
    if (people.hasValue()) {
        listPeople(people.value());
        m_people->setCurrentWidget(m_assigneeBox);
    } else if (people.hasError()) {
        m_peopleError->setText(QStringLiteral("Could not load the team: ")
                               + describeError(people.error()));
        m_people->setCurrentWidget(m_peopleError);
    }
}

void AdminTaskFormScreen::listPeople(const std::vector<AdminTaskPerson> &people)
{
    if (m_listed == people) {
        return;
    }
    m_listed = people;
    m_assigneeBox->clear();
    m_assigneeBox->addItem(QStringLiteral("Nobody yet"));
    const bool offered = std::any_of(people.begin(), people.end(), [this](const auto &person) {
        return person.id == m_assignee;
    });
    if (m_assignee && !offered) {
        // Someone the list no longer offers: shown, so the form says whom it will send.
        const QString name = m_task && m_task->assigneeName ? *m_task->assigneeName
                                                            : QStringLiteral("—");
        m_assigneeBox->addItem(name, QVariant::fromValue(*m_assignee));
    }
    for (const AdminTaskPerson &person : people) {
        m_assigneeBox->addItem(task_text::person(person), QVariant::fromValue(person.id));
    }
    const int shown = m_assignee ? m_assigneeBox->findData(QVariant::fromValue(*m_assignee)) : 0;
    m_assigneeBox->setCurrentIndex(std::max(0, shown));
}
