#pragma once

#include "features/studio/studio_form_page.h"
#include "models/member/studio.h"

#include <optional>

class FormChoice;
class FormField;
class QCheckBox;

/// The class form: creates a class, or edits the class `roomId` once it has loaded, and
/// schedules it (telling the learners) or keeps it as a draft. Its choices come from the
/// studio's home; it closes itself after a save.
class RoomFormScreen : public StudioFormPage
{
    Q_OBJECT
    friend class StudioFormPage; // its loadItem() shows what it read

public:
    RoomFormScreen(StudioHome home, std::optional<qint64> roomId, QWidget *parent = nullptr);
    ~RoomFormScreen() override;

    /// What the form holds now.
    [[nodiscard]] RoomForm values() const;
    [[nodiscard]] QuibButton *draftButton() const { return m_draft; }
    [[nodiscard]] QuibButton *dateButton() const { return m_date; }
    [[nodiscard]] QuibButton *timeButton() const { return m_time; }

private:
    void show(const RoomForm &values);
    void showButtons();
    void setCategory(std::optional<qint64> categoryId);
    template <typename T>
    void pick(QCoro::Task<std::optional<T>> (*picker)(QWidget *, std::optional<T>),
        std::optional<T> RoomForm::*held);
    void save(const QString &action);

    StudioHome m_home;
    std::optional<qint64> m_roomId;
    /// The held choices, date, time, switches and status; the texts live in the fields.
    RoomForm m_held;

    FormField *m_title;
    FormField *m_description;
    FormChoice *m_category;
    FormChoice *m_course;
    FormChoice *m_access;
    QuibButton *m_date;
    QuibButton *m_time;
    FormField *m_duration;
    QCheckBox *m_chat;
    QCheckBox *m_questions;
    QCheckBox *m_media;
    QuibButton *m_draft;
};
