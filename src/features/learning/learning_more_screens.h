#pragma once

#include "models/member/learning.h"
#include "widgets/lists/card_list_page.h"
#include "widgets/pages/page_scaffold.h"

#include <QDate>
#include <functional>

class AsyncValueViewBase;
class QLineEdit;
template <typename T> class AsyncValueView;

/// "Search learning": courses, lessons, live classes and instructors found for the text typed,
/// searched afresh at every change of the field.
class LearningSearchScreen : public PageScaffold
{
    Q_OBJECT

public:
    explicit LearningSearchScreen(QWidget *parent = nullptr);

    [[nodiscard]] QLineEdit *searchField() const { return m_search; }
    /// The results area: the prompt, the spinner, the results, or a failure with "Retry".
    [[nodiscard]] AsyncValueViewBase &results() const { return *m_results; }

private:
    void onTextChanged(const QString &text);
    /// Searches for the query as the newest search.
    void search();
    void showResults(const QString &query, const std::vector<CourseCard> &courses,
        const std::vector<LessonCard> &lessons, const std::vector<RoomCard> &rooms,
        const std::vector<InstructorCard> &instructors);

    QLineEdit *m_search;
    AsyncValueViewBase *m_results;
    QString m_query;
    /// Numbers the searches; only the newest one's reply is shown.
    quint64 m_latest = 0;
    /// Results are on screen (not the prompt, the spinner or a failure).
    bool m_showingResults = false;
};

/// "Instructors": the platform's instructors, searched as the member types.
class InstructorsScreen : public CardListPage
{
    Q_OBJECT

public:
    explicit InstructorsScreen(QWidget *parent = nullptr);

    [[nodiscard]] QLineEdit *searchField() const { return m_search; }
    /// The search text the list shows.
    [[nodiscard]] const QString &search() const { return m_text; }

private:
    QLineEdit *m_search;
    QString m_text;
};

/// "Learning calendar": the live classes of one month, stepping to the months the server
/// names before and after it.
class LearningCalendarScreen : public PageScaffold
{
    Q_OBJECT

public:
    /// Opens on the month of `today()` (the device's local date when not given).
    explicit LearningCalendarScreen(std::function<QDate()> today = {}, QWidget *parent = nullptr);

    /// The key of the month shown, "yyyy-MM".
    [[nodiscard]] const QString &month() const { return m_month; }
    [[nodiscard]] AsyncValueViewBase &view() const;

private:
    void showMonth(const QString &month);

    QString m_month;
    AsyncValueView<LearningCalendar> *m_view;
};
