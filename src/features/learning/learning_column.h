#pragma once

// The shape every sectioned learning page shares: one provider's value as a scrolling column
// of section headers, tiles and notes on the page colour, refreshed from the app bar, F5 and
// "Retry".

#include "models/member/learning.h"
#include "widgets/async_value_view.h"
#include "widgets/pages/surface_page.h"

#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class PageScaffold;
class QVBoxLayout;

/// A learning page's content, built top to bottom.
class LearningColumn : public QWidget
{
    Q_OBJECT

public:
    explicit LearningColumn(QWidget *parent = nullptr);

    void addHeader(
        const QString &title, const QString &actionLabel = {}, std::function<void()> action = {});
    void addNote(const QString &text);
    /// `widget` and, below it, `gap` pixels.
    void addWidget(QWidget *widget, int gap = 0);

    void addCourses(const std::vector<CourseCard> &courses);
    /// Numbered from `firstNumber` when given; returns the number after the last lesson.
    int addLessons(
        const std::vector<LessonCard> &lessons, std::optional<int> firstNumber = std::nullopt);
    void addRooms(const std::vector<RoomCard> &rooms);
    void addInstructors(const std::vector<InstructorCard> &instructors);

    /// A header and the tiles under it, only when there are any.
    template <typename T> void addSection(const QString &title, const std::vector<T> &items)
    {
        if (items.empty()) {
            return;
        }
        addHeader(title);
        addTiles(items);
    }

    /// The column in a scroll area, 16 pixels from the page's edges.
    [[nodiscard]] QWidget *scrolling();

private:
    void addTiles(const std::vector<CourseCard> &items) { addCourses(items); }
    void addTiles(const std::vector<LessonCard> &items) { addLessons(items); }
    void addTiles(const std::vector<RoomCard> &items) { addRooms(items); }
    void addTiles(const std::vector<InstructorCard> &items) { addInstructors(items); }

    QVBoxLayout *m_layout;
};

/// Shows `provider` as the body of `page` through LearningColumn pages that `fill` builds
/// from each value (`fill(LearningColumn &, const T &)`); the refresh action refreshes it.
template <typename T, typename Fill>
AsyncValueView<T> *showLearningColumn(
    PageScaffold &page, const AsyncProvider<T> &provider, Fill fill)
{
    auto *view = watchAsync(
        &page, provider,
        [fill = std::move(fill)](const T &value) {
            auto *column = new LearningColumn;
            fill(*column, value);
            return column->scrolling();
        },
        refreshOf(provider));
    showRecordView(page, view);
    return view;
}
