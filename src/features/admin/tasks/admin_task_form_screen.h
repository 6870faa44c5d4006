#pragma once

#include "core/providers/provider_container.h"
#include "features/admin/admin_form_scaffold.h"
#include "models/admin/admin_task.h"

#include <optional>
#include <vector>

class FormChoice;
class FormField;
class QComboBox;
class QLabel;
class QStackedWidget;
class QToolButton;
class QuibButton;
class StatusDropdown;

/// "Give a task", or "Edit task" for a task given: its title, details, whom it goes to, its
/// priority and due date. A new task's page takes the form's place once it is made.
class AdminTaskFormScreen : public AdminFormScaffold
{
    Q_OBJECT

public:
    static constexpr int kTitleLimit = 200;

    explicit AdminTaskFormScreen(std::optional<AdminTaskRow> task, QWidget *parent = nullptr);
    ~AdminTaskFormScreen() override;

    /// What a save sends now.
    [[nodiscard]] AdminTaskDraft draft() const;

    /// Asks for the due date, between 1 January of last year and 1 January five years on.
    void pickDue();
    void clearDue();

    [[nodiscard]] FormField *titleField() const { return m_title; }
    [[nodiscard]] FormField *detailsField() const { return m_details; }
    /// The people; shown once they have loaded.
    [[nodiscard]] QComboBox *assigneeBox() const;
    /// Why the people could not be loaded; shown only then.
    [[nodiscard]] QLabel *peopleError() const { return m_peopleError; }
    [[nodiscard]] StatusDropdown *priorityBox() const { return m_priorityBox; }
    [[nodiscard]] QuibButton *dueButton() const;
    [[nodiscard]] QToolButton *clearDueButton() const;

private:
    void showPeople();
    void listPeople(const std::vector<AdminTaskPerson> &people);

    std::optional<AdminTaskRow> m_task;
    QString m_priority;
    std::optional<qint64> m_assignee;

    FormField *m_title;
    FormField *m_details;
    QStackedWidget *m_people;
    FormChoice *m_assigneeChoice;
    QLabel *m_peopleError;
    std::optional<std::vector<AdminTaskPerson>> m_listed;
    StatusDropdown *m_priorityBox;
    AdminDateButton *m_due;
    ProviderSubscription m_peopleWatch;
};
