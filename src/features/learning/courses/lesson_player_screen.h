#pragma once

#include "widgets/pages/page_scaffold.h"

#include <QPointer>

class AsyncValueViewBase;
class LessonBody;

/// One lesson: its title in the app bar and, once loaded, its body (video, facts, completion,
/// resources and comments). Refreshing keeps the body and hands it the reloaded lesson.
class LessonPlayerScreen : public PageScaffold
{
    Q_OBJECT

public:
    /// `title` stays in the app bar whatever the loaded lesson is called.
    LessonPlayerScreen(QString slug, QString title, QWidget *parent = nullptr);
    ~LessonPlayerScreen() override;

    [[nodiscard]] const QString &slug() const { return m_slug; }
    [[nodiscard]] AsyncValueViewBase &view() const { return *m_view; }
    /// Null until a lesson is shown.
    [[nodiscard]] LessonBody *body() const;

private:
    QString m_slug;
    AsyncValueViewBase *m_view = nullptr;
    QPointer<LessonBody> m_body;
};
