/*
 * Sets up the list page of the member's own papers: the base class is given the provider to watch,
 * the delegate that paints a row and what a tap does. A tap opens the editor by the row's id, and
 * the primary button starts a new paper.
 */
#include "features/research/my_research_screen.h"

#include "data/member/research_repository.h"
#include "features/research/research_card_delegates.h"
#include "features/research/research_routes.h"
#include "features/research/research_widgets.h"
#include "widgets/quib/quib_button.h"

MyResearchScreen::MyResearchScreen(QWidget *parent)
    : CardListPage(QStringLiteral("My Research"), parent)
{
    // Used twice below, as the list's emptyText and in the note card, so both say the same.
    const QString empty = QStringLiteral("You have no research yet. Tap New research to start.");
    watchList(myResearchProvider,
        Cards<MyResearchRow> { .name = QStringLiteral("myResearchList"),
            .emptyText = empty,
            .emptyState
            = research_ui::atListTop(research_ui::noteCard(empty, QStringLiteral("emptyNote"))),
            .delegate = new MyResearchDelegate,
            .text = [](const MyResearchRow &row) { return row.title; },
            .open = [](const MyResearchRow &row) { research_routes::openEditor(row.id); },
            // A row the server sent without an id has nothing to open.
            .opens = [](const MyResearchRow &row) { return row.id != 0; } });

    // The member has no initial value in the header, so newResearchButton() must not be used
    // before this assignment.
    m_newResearch = setPrimaryAction(QStringLiteral("New research"), QStringLiteral("add"),
        [this] { research_routes::startNewResearch(this); });
    m_newResearch->setObjectName(QStringLiteral("newResearch"));
}

MyResearchScreen::~MyResearchScreen() = default;
