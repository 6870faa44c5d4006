/*
 * Turns one loaded paper into a page. The constructor watches the provider for the slug, and a
 * loaded value goes through body(), which stacks the facts card, the reading button and one card
 * per chapter. The button and the chapter cards lead to the reader through research_routes, the
 * button at the first chapter and a card at its own. Their tap handlers carry copies of the slug
 * and the chapter id, because they run long after the building functions have returned.
 */
#include "features/research/research_detail_screen.h"

#include "data/member/research_repository.h"
#include "features/kit/research_texts.h"
#include "features/research/research_routes.h"
#include "features/research/research_widgets.h"
#include "theme/app_theme.h"
#include "widgets/async_value_view.h"
#include "widgets/pages/scroll_column.h"
#include "widgets/pages/surface_page.h"
#include "widgets/quib/quib_button.h"
#include "widgets/quib/quib_card.h"
#include "widgets/quib/quib_text.h"
#include "widgets/text/labels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace research_detail_screen {

// Hands back the label it was given, so a label can be made, named and added in one expression.
// The object name is what findChild and style sheet selectors can match on.
QLabel *named(QLabel *label, const char *name)
{
    label->setObjectName(QLatin1String(name));
    return label;
}

// Category, title, byline, summary and, once the member has started, their progress.
QWidget *facts(const ResearchDetail &detail)
{
    // column() sets `layout` through its first argument, so the pointer is no longer null when the
    // first row is added.
    QVBoxLayout *layout = nullptr;
    QWidget *inner = research_ui::column(layout, 8);
    if (detail.category) {
        layout->addWidget(named(research_ui::accentLine(*detail.category), "paperCategory"));
    }
    layout->addWidget(
        named(labels::bold(detail.title, AppTheme::TextRole::titleLarge), "paperTitle"));
    layout->addWidget(
        named(research_ui::greyLine(research_texts::detailMeta(detail)), "paperMeta"));
    if (detail.summary) {
        layout->addSpacing(4);
        layout->addWidget(
            named(labels::text(*detail.summary, AppTheme::TextRole::bodyMedium), "paperSummary"));
    }
    // The helper decides from the percentage whether the row and the bar appear; both sit in this
    // one branch, so neither shows without the other.
    if (research_texts::showsProgress(detail.percent)) {
        auto *row = new QWidget;
        row->setObjectName(QStringLiteral("progressRow"));
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 8, 0, 0);
        // The stretch of 1 gives the caption all spare width, which pushes the figure to the right
        // edge; a percent of 40 reads "40%" there.
        line->addWidget(research_ui::boldLine(QStringLiteral("Your progress")), 1);
        line->addWidget(named(
            research_ui::boldLine(QString::number(detail.percent) + u'%'), "progressPercent"));
        layout->addWidget(row);
        layout->addWidget(research_ui::thinProgress(detail.percent));
    }
    return new QuibCard(inner, 16);
}

QWidget *chapterCard(const QString &slug, const ResearchChapterRef &chapter)
{
    QVBoxLayout *layout = nullptr;
    QWidget *inner = research_ui::column(layout, 4);
    layout->addWidget(research_ui::boldLine(chapter.title));
    for (const ResearchSectionRef &section : chapter.sections) {
        layout->addWidget(research_ui::greyLine(QStringLiteral("· ") + section.heading));
    }
    // The id is copied out of `chapter`, which is a reference into the loaded value and may be
    // gone by the time the card is tapped.
    return research_ui::tappableCard(
        inner, [slug, id = chapter.id] { research_routes::openReader(slug, id); },
        QStringLiteral("chapterCard"), chapter.title);
}

QWidget *body(const QString &slug, const ResearchDetail &detail)
{
    QVBoxLayout *layout = nullptr;
    QWidget *content = research_ui::column(layout, 10);
    layout->addWidget(facts(detail));
    // This check also guards front() below, which is undefined on an empty vector.
    if (!detail.chapters.empty()) {
        // Either label starts at the first chapter, however far the member has read.
        auto *read = new QuibButton(
            research_texts::readingButton(detail.percent),
            [slug, first = detail.chapters.front().id] {
                research_routes::openReader(slug, first);
            },
            QuibVariant::primary, QStringLiteral("menu_book"), false, true);
        read->setObjectName(QStringLiteral("readButton"));
        layout->addSpacing(6);
        layout->addWidget(read);
    }
    layout->addSpacing(10);
    layout->addWidget(new QuibSectionLabel(QStringLiteral("Contents")));
    for (const ResearchChapterRef &chapter : detail.chapters) {
        layout->addWidget(chapterCard(slug, chapter));
    }
    auto *scroll = new ScrollColumn(content, 760, ScrollColumn::kRecordMargins);
    scroll->setObjectName(QStringLiteral("researchDetailScroll"));
    return scroll;
}

} // namespace research_detail_screen

ResearchDetailScreen::ResearchDetailScreen(QString slug, QWidget *parent)
    : PageScaffold(QStringLiteral("Research"), parent)
    , m_slug(std::move(slug))
{
    // Reads the member and not the parameter, which was moved from in the initialiser list and no
    // longer holds the slug.
    const AsyncProvider<ResearchDetail> detail = researchDetailProvider(m_slug);
    // The reader is opened with the slug this page was opened with, not the reply's.
    m_view = watchAsync(
        this, detail,
        [slug = m_slug](
            const ResearchDetail &value) { return research_detail_screen::body(slug, value); },
        refreshOf(detail));
    showRecordView(*this, m_view);
}

ResearchDetailScreen::~ResearchDetailScreen() = default;
