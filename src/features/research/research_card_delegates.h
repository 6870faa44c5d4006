#pragma once

#include "models/member/research.h"
#include "widgets/lists/card_delegate.h"

/// One paper of an area's list, keyed by its slug for the list model.
struct CategoryPaperRow
{
    QString id;
    ResearchCard paper;

    friend bool operator==(const CategoryPaperRow &, const CategoryPaperRow &) = default;
};

/// Paints a paper of an area: the title in bold, the summary on at most three lines, the
/// byline.
class ResearchPaperDelegate : public RecordCardDelegate<CategoryPaperRow>
{
public:
    explicit ResearchPaperDelegate(QObject *parent = nullptr);

protected:
    [[nodiscard]] int recordHeight(const CategoryPaperRow &row, int width) const override;
    void paintRecord(
        QPainter &painter, const QRect &content, const CategoryPaperRow &row) const override;
};

/// Paints one of the author's papers: the title with its status badge, the area, chapter count
/// and age, and the reviewer's request for changes in an amber box.
class MyResearchDelegate : public RecordCardDelegate<MyResearchRow>
{
public:
    explicit MyResearchDelegate(QObject *parent = nullptr);

protected:
    [[nodiscard]] int recordHeight(const MyResearchRow &row, int width) const override;
    void paintRecord(
        QPainter &painter, const QRect &content, const MyResearchRow &row) const override;

private:
    struct Layout;
    [[nodiscard]] Layout layoutFor(const MyResearchRow &row, const QRect &content) const;
};
