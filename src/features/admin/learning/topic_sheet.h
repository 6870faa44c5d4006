#pragma once

#include "data/admin/admin_learning_extras_repository.h"
#include "features/admin/admin_form_sheet.h"

#include <QCoro/QCoroTask>
#include <optional>
#include <vector>

class FormChoice;
class FormField;

/// A topic's title, description and position in a bottom sheet ("Add topic" or "Edit topic"),
/// and, for a new topic, its course. It saves itself and closes only once the server agreed;
/// a refusal leaves it open with what was typed.
class TopicSheet : public AdminFormSheet
{
    Q_OBJECT

public:
    /// `courses` are the list's courses; `topic` is null for a new topic.
    TopicSheet(const std::vector<LearningPick> &courses, std::optional<qint64> course,
        const LearningTopic *topic, QWidget *parent = nullptr);
    ~TopicSheet() override;

    /// Opens the sheet over `anywhere`'s window; ends with the server's notice once saved, or
    /// nothing when dismissed.
    static QCoro::Task<std::optional<QString>> edit(QWidget *anywhere,
        std::vector<LearningPick> courses, std::optional<qint64> course,
        std::optional<LearningTopic> topic);

    /// What the save sends: the course (new topics only), title, description and position.
    [[nodiscard]] TopicBody body() const;
    /// Null for an edit.
    [[nodiscard]] FormChoice *courseChoice() const { return m_course; }
    [[nodiscard]] FormField *titleField() const { return m_title; }
    [[nodiscard]] FormField *descriptionField() const { return m_description; }
    [[nodiscard]] FormField *positionField() const { return m_position; }
    [[nodiscard]] QString notice() const { return m_notice; }

private:
    /// Nothing to send yet: a new topic needs its course, every topic a title.
    [[nodiscard]] bool ready() const;

    std::optional<qint64> m_id;
    FormChoice *m_course = nullptr;
    FormField *m_title;
    FormField *m_description;
    FormField *m_position;
    QString m_notice;
};
