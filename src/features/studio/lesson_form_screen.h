#pragma once

#include "features/studio/studio_form_page.h"
#include "models/member/studio.h"

#include <optional>

class FormChoice;
class FormField;
class QLabel;
class QProgressBar;
class QuibCard;

/// The lesson form: uploads a new lesson's video in pieces and saves it as a draft or
/// published, or edits the lesson `videoId` once it has loaded and publishes it or moves it
/// back to the drafts. The upload and its save run to their end even when the form closes.
class LessonFormScreen : public StudioFormPage
{
    Q_OBJECT
    friend class StudioFormPage; // its loadItem() shows what it read

public:
    LessonFormScreen(StudioHome home, std::optional<qint64> videoId, QWidget *parent = nullptr);
    ~LessonFormScreen() override;

    /// What the form holds now.
    [[nodiscard]] LessonForm values() const;
    [[nodiscard]] const std::optional<QString> &file() const { return m_file; }
    /// Holds `path` as the video to upload, as a pick in the file chooser does.
    void setFile(const QString &path);
    /// The last fraction an upload reported; nothing before one ran.
    [[nodiscard]] std::optional<double> progress() const { return m_progress; }
    /// "Publish lesson" or "Move back to drafts"; null for a new lesson.
    [[nodiscard]] QuibButton *publishButton() const { return m_publish; }

private:
    void show(const LessonForm &values);
    void showProgress(double fraction);
    void pick();
    void save(bool publish);
    void togglePublish();

    StudioHome m_home;
    std::optional<qint64> m_videoId;
    /// The held choices and status; the texts live in the fields.
    LessonForm m_held;
    std::optional<QString> m_file;
    std::optional<double> m_progress;

    QuibCard *m_fileCard = nullptr;
    QLabel *m_fileName = nullptr;
    QProgressBar *m_bar = nullptr;
    QLabel *m_uploading = nullptr;
    FormField *m_title;
    FormField *m_description;
    FormChoice *m_category;
    FormChoice *m_course;
    FormChoice *m_visibility;
    FormField *m_tags;
    QuibButton *m_secondary = nullptr;
    QuibButton *m_publish = nullptr;
};
