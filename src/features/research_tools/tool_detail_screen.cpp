#include "features/research_tools/tool_detail_screen.h"

#include "data/currency_repository.h"
#include "data/member_api.h"
#include "features/research_tools/buy_tool_button.h"
#include "theme/app_theme.h"
#include "theme/theme_colors.h"
#include "widgets/async_value_view.h"
#include "widgets/price_label.h"
#include "widgets/quib/quib_text.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

using C = ThemeColors;

QLabel *textLabel(const QString &text, AppTheme::TextRole role, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    AppTheme::setTextRole(label, role);
    return label;
}

} // namespace

ToolDetailScreen::ToolDetailScreen(QString slug, QString title, QWidget *parent)
    : PageScaffold(title, parent), m_slug(std::move(slug))
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("toolDetailPage"));
    page->setAttribute(Qt::WA_StyledBackground);
    page->setStyleSheet(QStringLiteral("#toolDetailPage { background-color: %1; }")
                                .arg(C::surface.name()));
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);

    const AsyncProvider<Tool> detail = toolDetailProvider(m_slug);
    m_view = watchAsync(
            page, detail, [this](const Tool &tool) { return buildBody(tool); }, refreshOf(detail));
    pageLayout->addWidget(m_view);
    setBody(page);
    if (QWidget *refresh = m_view->makeRefreshButton(this)) {
        addAction(refresh);
    }

    m_rates = providers().listen(currencyRatesValueProvider, [this] {
        const CurrencyRates &rates = providers().read(currencyRatesValueProvider).state();
        for (PriceLabel *label : findChildren<PriceLabel *>()) {
            label->setRates(rates);
        }
    });
}

ToolDetailScreen::~ToolDetailScreen() = default;

QWidget *ToolDetailScreen::buildBody(const Tool &tool)
{
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("toolDetailScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);

    auto *content = new QWidget;
    content->setAutoFillBackground(false);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 24);
    column->setSpacing(0);

    auto *name = new QuibTitle(tool.name, content);
    name->setObjectName(QStringLiteral("toolName"));
    name->setTextFormat(Qt::PlainText);
    name->setWordWrap(true);
    column->addWidget(name);

    if (tool.version) {
        column->addSpacing(4);
        auto *version = textLabel(QStringLiteral("Version ") + *tool.version,
                                  AppTheme::TextRole::bodySmall, content);
        version->setObjectName(QStringLiteral("toolVersion"));
        column->addWidget(version);
    }

    column->addSpacing(12);
    auto *price = new PriceLabel(tool.price, providers().read(currencyRatesValueProvider).state(),
                                 {}, 15, 11.5, content);
    price->setObjectName(QStringLiteral("toolPrice"));
    column->addWidget(price, 0, Qt::AlignLeft);

    if (tool.description) {
        column->addSpacing(16);
        auto *description =
                textLabel(*tool.description, AppTheme::TextRole::bodyMedium, content);
        description->setObjectName(QStringLiteral("toolDescription"));
        column->addWidget(description);
    }

    column->addSpacing(24);
    column->addWidget(new BuyToolButton(tool, content));

    column->addSpacing(12);
    auto *note = textLabel(
            QStringLiteral("After payment your product key and download appear on the order."),
            AppTheme::TextRole::bodySmall, content);
    note->setObjectName(QStringLiteral("afterPaymentNote"));
    note->setAlignment(Qt::AlignHCenter);
    column->addWidget(note);
    column->addStretch(1);

    scroll->setWidget(content);
    return scroll;
}
