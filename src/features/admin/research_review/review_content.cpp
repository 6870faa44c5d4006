/*
 * Builds the widgets for a research's chapters and its review history. A chapter card starts with
 * a title and a section count, and makes its section widgets only when the card calls the function
 * it was given. The history card builds its rows at once, taking their words from the
 * research_review helpers. The builders hand back widgets without a parent, so the caller has to
 * place them in a layout or under a parent that will own them.
 */
#include "features/admin/research_review/review_content.h"

#include "features/admin/research_review/research_review_texts.h"
#include "features/kit/research_texts.h"
#include "models/admin/admin_research.h"
#include "theme/app_theme.h"
#include "theme/theme_colors.h"
#include "widgets/lists/expandable_card.h"
#include "widgets/quib/quib_card.h"
#include "widgets/text/labels.h"
#include "widgets/text/markdown_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <memory>

namespace review_content {

namespace {

QWidget *sectionsOf(const ReviewChapter &chapter)
{
    auto *holder = new QWidget;
    auto *column = new QVBoxLayout(holder);
    column->setContentsMargins(4, 0, 4, 4);
    column->setSpacing(8);
    for (const ReviewSection &section : chapter.sections) {
        QLabel *heading = labels::bold(section.heading, AppTheme::TextRole::tileTitle);
        heading->setObjectName(QStringLiteral("sectionHeading"));
        column->addWidget(heading);
        // The underscores are Markdown emphasis, so the placeholder goes through the same view as
        // a real body and needs no label of its own. Only an empty string gets it; a body of
        // blanks is passed on as it is.
        const QString body
            = section.body.isEmpty() ? QStringLiteral("_Empty section_") : section.body;
        auto *text = new MarkdownView(body, { .selectable = true, .inertLinks = true });
        text->setObjectName(QStringLiteral("sectionBody"));
        column->addWidget(text);
    }
    return holder;
}

QWidget *historyRow(const ReviewHistory &entry)
{
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("historyEntry"));
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 4, 0, 4);
    line->setSpacing(12);
    line->addWidget(
        labels::icon(QStringLiteral("history"), ThemeColors::secondary, 20), 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel *title
        = labels::text(research_review::historyTitle(entry), AppTheme::TextRole::tileTitle);
    title->setObjectName(QStringLiteral("historyTitle"));
    texts->addWidget(title);
    const QStringList lines = research_review::historyLines(entry);
    // An entry with neither comment nor time gets no subtitle label, so the row doesn't keep an
    // empty line and its spacing under the title.
    if (!lines.isEmpty()) {
        QLabel *subtitle = labels::text(lines.join(u'\n'), AppTheme::TextRole::tileSubtitle);
        subtitle->setObjectName(QStringLiteral("historySubtitle"));
        texts->addWidget(subtitle);
    }
    // The stretch of 1 gives the texts all the width the icon leaves, while the icon, added with
    // 0, stays at its own size.
    line->addLayout(texts, 1);
    return row;
}

} // namespace

QWidget *chapterCard(const ReviewChapter &chapter)
{
    // The card outlives this call; it keeps its own copy of what it opens to.
    auto held = std::make_shared<const ReviewChapter>(chapter);
    // The function captures the shared pointer, not the chapter, so copies of it share one set of
    // sections. The count is taken now, from the same chapter the copy was made from, so the two
    // agree.
    auto *card = new ExpandableCard(chapter.title,
        research_texts::counted(qint64(chapter.sections.size()), QStringLiteral("section")),
        [held] { return sectionsOf(*held); });
    card->setObjectName(QStringLiteral("chapterCard"));
    return card;
}

QWidget *historyCard(const std::vector<ReviewHistory> &history)
{
    // An empty history still yields a card, only without rows; a caller that wants none must test
    // for that first.
    auto *holder = new QWidget;
    auto *column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    for (const ReviewHistory &entry : history) {
        column->addWidget(historyRow(entry));
    }
    auto *card = new QuibCard(holder, 12);
    card->setObjectName(QStringLiteral("historyCard"));
    return card;
}

} // namespace review_content
