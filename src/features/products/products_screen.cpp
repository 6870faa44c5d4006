#include "features/products/products_screen.h"

#include "app/navigator.h"
#include "data/currency_repository.h"
#include "features/products/product_card_delegate.h"
#include "features/products/product_detail_screen.h"
#include "features/products/product_list_model.h"
#include "features/products/products_repository.h"
#include "theme/app_theme.h"
#include "theme/theme_colors.h"
#include "widgets/async_value_view.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QVBoxLayout>

namespace {

/// A list that also opens the current row with Enter or Space.
class CardList : public QListView
{
public:
    using QListView::QListView;
    std::function<void(const QModelIndex &)> onOpen;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        const int key = event->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)
            && currentIndex().isValid() && onOpen) {
            onOpen(currentIndex());
            return;
        }
        QListView::keyPressEvent(event);
    }
};

} // namespace

ProductsScreen::ProductsScreen(QWidget *parent) : PageScaffold(QStringLiteral("AI Tools"), parent)
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("productsPage"));
    page->setAttribute(Qt::WA_StyledBackground);
    page->setStyleSheet(QStringLiteral("#productsPage { background-color: %1; }")
                            .arg(ThemeColors::surface.name()));
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);

    m_view = watchAsync(
        page, productsProvider,
        [this](const std::vector<Product> &products) { return buildBody(products); },
        refreshOf(productsProvider));
    pageLayout->addWidget(m_view);
    setBody(page);
    if (QWidget *refresh = m_view->makeRefreshButton(this)) {
        addAction(refresh);
    }

    m_rates = providers().listen(currencyRatesValueProvider, [this] {
        if (m_delegate) {
            m_delegate->setRates(providers().read(currencyRatesValueProvider).state());
        }
    });
}

ProductsScreen::~ProductsScreen() = default;

QListView *ProductsScreen::list() const
{
    return qobject_cast<QListView *>(m_view->body());
}

QWidget *ProductsScreen::buildBody(const std::vector<Product> &products)
{
    if (products.empty()) {
        auto *empty = new QLabel(QStringLiteral("No tools available yet."));
        empty->setObjectName(QStringLiteral("emptyText"));
        empty->setAlignment(Qt::AlignCenter);
        empty->setWordWrap(true);
        AppTheme::setTextRole(empty, AppTheme::TextRole::bodyMedium);
        return empty;
    }

    auto *view = new CardList;
    view->setObjectName(QStringLiteral("productList"));
    view->setFrameShape(QFrame::NoFrame);
    view->setAutoFillBackground(false);
    view->viewport()->setAutoFillBackground(false);
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Descriptions wrap to the width, so rows are measured again when it changes.
    view->setResizeMode(QListView::Adjust);
    view->setMouseTracking(true);
    view->viewport()->setAttribute(Qt::WA_Hover);
    view->viewport()->setCursor(Qt::PointingHandCursor);
    auto *model = new ProductListModel(products, view);
    view->setModel(model);
    m_delegate = new ProductCardDelegate(view, providers().read(currencyRatesValueProvider).state());
    view->setItemDelegate(m_delegate);

    auto openRow = [this, model](const QModelIndex &index) {
        if (index.isValid()) {
            open(model->at(index.row()));
        }
    };
    view->onOpen = openRow;
    connect(view, &QListView::clicked, this, openRow);
    return view;
}

void ProductsScreen::open(const Product &product)
{
    if (hasAppNavigator()) {
        appNavigator().open(new ProductDetailScreen(product.slug, product.name));
    }
}
