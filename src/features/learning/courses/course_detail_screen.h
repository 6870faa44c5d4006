#pragma once

#include "models/member/learning.h"
#include "widgets/pages/page_scaffold.h"

#include <QPointer>

class AsyncValueViewBase;
class QuibButton;

/// One course: its picture, facts and progress, joining it or starting and continuing its
/// lessons, its live classes and its lessons by section, numbered across the sections.
class CourseDetailScreen : public PageScaffold
{
    Q_OBJECT

public:
    /// `title` stays in the app bar whatever the loaded course is called.
    CourseDetailScreen(QString slug, QString title, QWidget *parent = nullptr);

    [[nodiscard]] const QString &slug() const { return m_slug; }
    [[nodiscard]] AsyncValueViewBase &view() const { return *m_view; }
    [[nodiscard]] bool isBusy() const { return m_busy; }

private:
    QWidget *headerCard(const CourseDetail &course);
    /// "Join this course", "Continue: …" or "Start: …"; null when there is nothing to do.
    QuibButton *actionButton(const CourseDetail &course);
    void enroll();
    void setBusy(bool busy);

    QString m_slug;
    AsyncValueViewBase *m_view = nullptr;
    bool m_busy = false;
    /// The join button of the course on screen; a reload builds a new one.
    QPointer<QuibButton> m_join;
};
