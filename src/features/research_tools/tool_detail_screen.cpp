/*
 * Loads one tool by its slug through an async view, and buildBody() turns the loaded tool into a
 * scrolling column of widgets. Prices take the currency rates twice: once while the body is built,
 * and again from a subscription that updates the labels already on screen. Buying is left to the
 * button in the column, which works from its own copy of the tool.
 */
#include "features/research_tools/tool_detail_screen.h"

#include "data/member/currency_repository.h"
#include "data/member/tools_repository.h"
#include "features/research_tools/buy_tool_button.h"
#include "theme/app_theme.h"
#include "widgets/async_value_view.h"
#include "widgets/pages/scroll_column.h"
#include "widgets/pages/surface_page.h"
#include "widgets/quib/quib_text.h"
#include "widgets/text/labels.h"
#include "widgets/text/price_label.h"

#include <QLabel>
#include <QVBoxLayout>

ToolDetailScreen::ToolDetailScreen(QString slug, QString title, QWidget *parent)
    : PageScaffold(title, parent)
    , m_slug(std::move(slug))
{
    const AsyncProvider<Tool> detail = toolDetailProvider(m_slug);
    // The same provider feeds the view and its refresh, so a refresh reloads this slug. The view
    // must be assigned here, as view() dereferences it without a check.
    m_view = watchAsync(
        this, detail, [this](const Tool &tool) { return buildBody(tool); }, refreshOf(detail));
    showRecordView(*this, m_view);

    m_rates = providers().listen(currencyRatesValueProvider, [this] {
        const CurrencyRates &rates = providers().read(currencyRatesValueProvider).state();
        // The labels are looked up at every change instead of being remembered, because they
        // belong to a body that exists only once a tool has loaded. Before that the search finds
        // none and nothing happens; the body then reads the current rates itself.
        for (PriceLabel *label : findChildren<PriceLabel *>()) {
            label->setRates({ rates.usd, rates.cny });
        }
    });
}

ToolDetailScreen::~ToolDetailScreen() = default;

QWidget *ToolDetailScreen::buildBody(const Tool &tool)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *name = new QuibTitle(tool.name, content);
    name->setObjectName(QStringLiteral("toolName"));
    // Any markup in the name is shown as typed, not rendered.
    name->setTextFormat(Qt::PlainText);
    name->setWordWrap(true);
    column->addWidget(name);

    // The spacing is added inside the condition, so a tool without a version leaves no double gap.
    // The description below follows the same rule.
    if (tool.version) {
        column->addSpacing(4);
        auto *version = labels::text(
            QStringLiteral("Version ") + *tool.version, AppTheme::TextRole::bodySmall, content);
        version->setObjectName(QStringLiteral("toolVersion"));
        column->addWidget(version);
    }

    column->addSpacing(12);
    const CurrencyRates &rates = providers().read(currencyRatesValueProvider).state();
    auto *price = new PriceLabel(tool.price, { rates.usd, rates.cny }, {}, 15, 11.5, content);
    price->setObjectName(QStringLiteral("toolPrice"));
    // The alignment keeps the label at its own size instead of stretching it over the column.
    column->addWidget(price, 0, Qt::AlignLeft);

    if (tool.description) {
        column->addSpacing(16);
        auto *description
            = labels::text(*tool.description, AppTheme::TextRole::bodyMedium, content);
        description->setObjectName(QStringLiteral("toolDescription"));
        column->addWidget(description);
    }

    column->addSpacing(24);
    column->addWidget(new BuyToolButton(tool, content));

    column->addSpacing(12);
    auto *note = labels::text(
        QStringLiteral("After payment your product key and download appear on the order."),
        AppTheme::TextRole::bodySmall, content);
    note->setObjectName(QStringLiteral("afterPaymentNote"));
    note->setAlignment(Qt::AlignHCenter);
    column->addWidget(note);

    auto *scroll
        = new ScrollColumn(content, ScrollColumn::kFullWidth, ScrollColumn::kRecordMargins);
    scroll->setObjectName(QStringLiteral("toolDetailScroll"));
    return scroll;
}
