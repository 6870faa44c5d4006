#pragma once

#include "data/admin/admin_learning_repository.h"
#include "features/admin/admin_form_scaffold.h"
#include "features/admin/learning/learning_overview_watch.h"

#include <optional>

class CourseEnrolments;
class FeaturedSwitch;
class FormChoice;
class FormField;
class QCheckBox;

/// A course's form: creates a course (no id) or edits one, publishes it (optionally telling
/// members), moves it to the trash, and enrols and removes members. Without the right to
/// manage it is only to look at.
class AdminCourseScreen : public AdminFormScaffold
{
    Q_OBJECT

public:
    explicit AdminCourseScreen(std::optional<qint64> courseId, QWidget *parent = nullptr);
    ~AdminCourseScreen() override;

    /// What a save sends now.
    [[nodiscard]] CourseDraft draft() const;

    [[nodiscard]] FormField *titleField() const { return m_title; }
    [[nodiscard]] FormChoice *categoryChoice() const { return m_category; }
    [[nodiscard]] FormChoice *instructorChoice() const { return m_instructor; }
    [[nodiscard]] FormChoice *levelChoice() const { return m_level; }
    [[nodiscard]] FormChoice *accessChoice() const { return m_access; }
    [[nodiscard]] FeaturedSwitch *publishedSwitch() const { return m_published; }
    [[nodiscard]] QCheckBox *notifyBox() const { return m_notify; }
    /// Null for a new course.
    [[nodiscard]] CourseEnrolments *enrolments() const { return m_enrolments; }

private:
    struct Chosen
    {
        std::optional<qint64> categoryId;
        std::optional<qint64> instructorId;
        std::optional<QString> level;
        QString access = QStringLiteral("open");
        QString status = QStringLiteral("draft");
        bool notify = false;
    };

    void buildForm();
    void showRecord(const AdminCourseDetail &course, bool first);
    void fill(const AdminCourseDetail &course);
    void showChoices();
    void showRights();
    void showNotify();
    /// Checks the form, then saves: a new course closes once created, an edit loads again.
    void save();
    void enrol();
    void unenrol(const AdminEnrolment &enrolment);

    std::optional<qint64> m_id;
    Chosen m_chosen;
    /// The course as last loaded; none for a new course or until it loads.
    std::optional<AdminCourseDetail> m_loaded;
    FormField *m_title = nullptr;
    FormField *m_summary = nullptr;
    FormField *m_description = nullptr;
    FormChoice *m_category = nullptr;
    FormChoice *m_instructor = nullptr;
    FormChoice *m_level = nullptr;
    FormChoice *m_access = nullptr;
    FeaturedSwitch *m_published = nullptr;
    QCheckBox *m_notify = nullptr;
    CourseEnrolments *m_enrolments = nullptr;
    ProviderSubscription m_categoriesWatch;
    // Last: it may call back as soon as it is made.
    LearningOverviewWatch m_overview;
};
