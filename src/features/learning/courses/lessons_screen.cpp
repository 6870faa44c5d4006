/*
 * Lists lessons for a key made of a progress status and a search text. A chip or a submitted
 * search changes its own part of a copy of the key, and filterBy swaps the list's provider if the
 * result differs. The card settings are given once, in the constructor, and filterBy passes only a
 * new provider.
 */
#include "features/learning/courses/lessons_screen.h"

#include "features/learning/learning_filters.h"
#include "features/learning/learning_routes.h"
#include "features/learning/learning_widgets.h"

#include <QLineEdit>

namespace lessons_screen {

struct Filter
{
    const char *label;
    /// Sent as "status"; none for every lesson.
    const char *status;
};

// In the order the chips stand.
constexpr Filter kFilters[] = {
    { "All", nullptr },
    { "In progress", "in_progress" },
    { "Not started", "not_started" },
    { "Completed", "completed" },
};

} // namespace lessons_screen

LessonsScreen::LessonsScreen(QWidget *parent)
    : CardListPage(QStringLiteral("Lessons"), parent)
    , m_search(learning_filters::searchField(QStringLiteral("Search lessons")))
{
    using lessons_screen::kFilters;
    QStringList labels;
    // The labels must keep the order of kFilters, since the chip's index is used to look up the
    // status.
    for (const auto &filter : kFilters) {
        labels << QString::fromUtf8(filter.label);
    }
    m_chips = new ChoiceChips(labels, 0, [this](int index) {
        // Starts from the current key, so the last submitted search stays in force. Text typed but
        // not yet submitted is not picked up.
        LessonsKey key = m_key;
        const char *status = kFilters[index].status;
        key.status = status ? std::optional(QString::fromLatin1(status)) : std::nullopt;
        filterBy(key);
    });
    // An empty text lists lessons without a search term.
    connect(m_search, &QLineEdit::returnPressed, this, [this] {
        LessonsKey key = m_key;
        // Trimmed, so added spaces around the same word give an equal key and no new list.
        key.search = m_search->text().trimmed();
        filterBy(key);
    });
    addHeader(learning_filters::header(m_search, m_chips));

    watchList(lessonsProvider(m_key),
        Cards<LessonCard> { .name = QStringLiteral("lessonList"),
            .emptyState
            = learning_filters::topAligned(new EmptyNote(QStringLiteral("No lessons found."))),
            .delegate = new LessonTileDelegate,
            .text = [](const LessonCard &lesson) { return lesson.title; },
            .open =
                [](const LessonCard &lesson) {
                    learning_routes::openLesson(lesson.slug, lesson.title);
                } });
}

void LessonsScreen::filterBy(LessonsKey key)
{
    // Submitting the same search twice ends here and leaves the list as it is.
    if (key == m_key) {
        return;
    }
    m_key = std::move(key);
    rewatchList(lessonsProvider(m_key));
}
