/*
 * Lays out the library home from a single ResearchHome value. The screen watches
 * researchHomeProvider, and buildBody() turns the loaded value into a column of captions and cards
 * inside a scroll area. The helpers in the namespace each build one kind of card and keep no
 * state; they share their text looks with the other research screens through research_ui. A tap
 * leaves through research_routes, which opens the paper or the area.
 */
#include "features/research/research_screen.h"

#include "data/member/research_repository.h"
#include "features/kit/research_texts.h"
#include "features/research/research_routes.h"
#include "features/research/research_widgets.h"
#include "theme/app_theme.h"
#include "theme/theme_colors.h"
#include "widgets/async_value_view.h"
#include "widgets/pages/scroll_column.h"
#include "widgets/pages/surface_page.h"
#include "widgets/quib/quib_card.h"
#include "widgets/quib/quib_text.h"
#include "widgets/text/clamped_label.h"
#include "widgets/text/labels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace research_screen {

// ClampedLabel takes a font, so the bold tile title is derived here; research_ui::boldLine()
// returns a finished label and cannot be used for it.
QFont titleFont()
{
    QFont font = AppTheme::textFont(AppTheme::TextRole::tileTitle);
    font.setWeight(QFont::Bold);
    return font;
}

/// A paper the member has started: its area, its title and how far they are.
class ContinueCard : public QuibCard
{
public:
    // The tap callback holds its own copy of the slug, because `card` is only a reference into the
    // home value and must not be needed later.
    explicit ContinueCard(const ResearchCard &card)
        : QuibCard(nullptr, 16, [slug = card.slug] { research_routes::openDetail(slug); })
    {
        setObjectName(QStringLiteral("continueCard"));
        setAccessibleName(card.title);
        QVBoxLayout *layout = nullptr;
        QWidget *inner = research_ui::column(layout, 6);
        // The category is optional; a paper without one starts with its title.
        if (card.category) {
            layout->addWidget(research_ui::accentLine(*card.category));
        }
        layout->addWidget(new ClampedLabel(card.title, 2, titleFont(), ThemeColors::onSurface));
        layout->addSpacing(4);
        // A paper without a stored percent gets an empty bar: a missing value becomes 0, while 40
        // fills 40 of 100.
        layout->addWidget(research_ui::thinProgress(card.percent.value_or(0)));
        QLabel *percent = research_ui::greyLine(research_texts::percentComplete(card));
        percent->setObjectName(QStringLiteral("continuePercent"));
        layout->addWidget(percent);
        // The base class was constructed with a null child, since its constructor runs before the
        // column exists; the filled column is put in here.
        setChild(inner);
    }
};

QWidget *areaCard(const ResearchCategoryRow &area)
{
    QVBoxLayout *text = nullptr;
    QWidget *lines = research_ui::column(text, 4);
    text->addWidget(research_ui::boldLine(area.name));
    // An area without a description shows just its name and its count, with no blank line between
    // them.
    if (area.description) {
        text->addWidget(new ClampedLabel(*area.description, 2,
            AppTheme::textFont(AppTheme::TextRole::tileSubtitle), ThemeColors::secondary));
    }
    QLabel *count
        = research_ui::greyLine(research_texts::counted(area.count, QStringLiteral("paper")));
    count->setObjectName(QStringLiteral("areaCount"));
    text->addWidget(count);

    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    layout->addWidget(
        labels::icon(QStringLiteral("menu_book"), ThemeColors::primary, 24), 0, Qt::AlignTop);
    // The stretch of 1 gives the lines all the spare width, which pushes the chevron to the right
    // edge of the card.
    layout->addWidget(lines, 1);
    layout->addWidget(labels::icon(QStringLiteral("chevron_right"), ThemeColors::hint, 20));
    // Slug and name are both copied into the callback: the slug finds the area, and the name
    // becomes the title of the page that opens.
    return research_ui::tappableCard(
        row, [slug = area.slug, name = area.name] { research_routes::openCategory(slug, name); },
        QStringLiteral("areaCard"), area.name);
}

QWidget *recentCard(const ResearchCard &paper)
{
    QVBoxLayout *layout = nullptr;
    QWidget *inner = research_ui::column(layout, 4);
    if (paper.category) {
        layout->addWidget(research_ui::accentLine(*paper.category));
    }
    layout->addWidget(research_ui::boldLine(paper.title));
    QLabel *byline = research_ui::greyLine(research_texts::byline(paper));
    byline->setObjectName(QStringLiteral("byline"));
    layout->addWidget(byline);
    return research_ui::tappableCard(
        inner, [slug = paper.slug] { research_routes::openDetail(slug); },
        QStringLiteral("recentCard"), paper.title);
}

// Adds a section's caption, with 12 pixels above it unless it is the first. The spacing comes on
// top of the layout's own: in the home column, which is 10 apart, a later caption sits 22 below
// the card before it.
void addSection(QVBoxLayout *layout, const QString &label, bool first = false)
{
    if (!first) {
        layout->addSpacing(12);
    }
    auto *caption = new QuibSectionLabel(label);
    caption->setObjectName(QStringLiteral("sectionLabel"));
    layout->addWidget(caption);
}

} // namespace research_screen

ResearchScreen::ResearchScreen(QWidget *parent)
    : PageScaffold(QStringLiteral("Research & Consultancy"), parent)
{
    // buildBody() is static and works from the value alone, so nothing in the body depends on the
    // screen's members.
    m_view = watchAsync(
        this, researchHomeProvider, &ResearchScreen::buildBody, refreshOf(researchHomeProvider));
    showRecordView(*this, m_view);
}

ResearchScreen::~ResearchScreen() = default;

QWidget *ResearchScreen::buildBody(const ResearchHome &home)
{
    using namespace research_screen;
    QVBoxLayout *layout = nullptr;
    QWidget *content = research_ui::column(layout, 10);

    if (!home.continueReading.empty()) {
        addSection(layout, QStringLiteral("Continue reading"), true);
        for (const ResearchCard &card : home.continueReading) {
            layout->addWidget(new ContinueCard(card));
        }
    }

    // This caption is shown in every case, but it is the first one only when there is nothing to
    // continue; then it drops the extra space above.
    addSection(layout, QStringLiteral("Browse by area"), home.continueReading.empty());
    if (home.categories.empty()) {
        layout->addWidget(research_ui::noteCard(
            QStringLiteral("Nothing published yet. Approved research appears here."),
            QStringLiteral("noAreas")));
    }
    for (const ResearchCategoryRow &area : home.categories) {
        layout->addWidget(areaCard(area));
    }

    // An empty list leaves out the caption too. "Browse by area" has come before, so this section
    // is never the first.
    if (!home.recent.empty()) {
        addSection(layout, QStringLiteral("Recently published"));
        for (const ResearchCard &paper : home.recent) {
            layout->addWidget(recentCard(paper));
        }
    }

    auto *scroll = new ScrollColumn(content, 760, ScrollColumn::kRecordMargins);
    scroll->setObjectName(QStringLiteral("researchHomeScroll"));
    // The cards are the stops; the column scrolls to the one with the focus.
    scroll->setFocusPolicy(Qt::NoFocus);
    return scroll;
}
