/*
 * Hands the shared list page what is particular to tools: the provider to watch, the delegate that
 * paints a card, and what opening one does.
 */
#include "features/research_tools/tools_screen.h"

#include "data/member/tools_repository.h"
#include "features/research_tools/tool_card_delegate.h"
#include "features/research_tools/tool_detail_screen.h"
#include "widgets/pages/navigator.h"

ToolsScreen::ToolsScreen(QWidget *parent)
    : CardListPage(QStringLiteral("Research Tools"), parent)
{
    watchList(toolsProvider,
        { .name = QStringLiteral("toolList"),
            .emptyText = QStringLiteral("No tools available yet."),
            .delegate = new ToolCardDelegate,
            .text = [](const Tool &tool) { return tool.name; },
            .open =
                [](const Tool &tool) {
                    // Without a navigator nothing is opened, and no screen is created that would
                    // be left without an owner.
                    if (hasAppNavigator()) {
                        appNavigator().open(new ToolDetailScreen(tool.slug, tool.name));
                    }
                } });
}
