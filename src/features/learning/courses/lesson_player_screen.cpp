/*
 * Watches one lesson by its slug and lets a builder callback decide, at each loaded value, between
 * updating the body on show and making a new one.
 */
#include "features/learning/courses/lesson_player_screen.h"

#include "data/member/learning_repository.h"
#include "features/learning/courses/lesson_body.h"
#include "widgets/async_value_view.h"
#include "widgets/pages/surface_page.h"

LessonPlayerScreen::LessonPlayerScreen(QString slug, QString title, QWidget *parent)
    : PageScaffold(title, parent)
    , m_slug(std::move(slug))
{
    setObjectName(QStringLiteral("lessonPlayerScreen"));
    // Reads m_slug, since the argument has been moved from by now.
    const AsyncProvider<LessonDetail> lesson = lessonDetailProvider(m_slug);
    m_view = watchAsync(
        this, lesson,
        [this](const LessonDetail &detail) -> QWidget * {
            // The body shown keeps its state and follows the new lesson; after an error a new
            // one starts afresh.
            if (LessonBody *shown = body()) {
                shown->setLesson(detail);
                return shown;
            }
            m_body = new LessonBody(detail, this);
            return m_body;
        },
        refreshOf(lesson));
    showRecordView(*this, m_view);
}

LessonPlayerScreen::~LessonPlayerScreen() = default;

LessonBody *LessonPlayerScreen::body() const
{
    // A remembered body counts only while the view is showing it. The check of m_view also covers
    // a builder that runs inside watchAsync, before m_view is assigned; it then gets null and
    // makes the first body.
    return m_body && m_view && m_view->body() == m_body ? m_body.data() : nullptr;
}
