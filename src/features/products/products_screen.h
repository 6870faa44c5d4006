#pragma once

#include "core/providers/provider_element.h"
#include "models/product.h"
#include "widgets/page_scaffold.h"

#include <QPointer>
#include <vector>

class AsyncValueViewBase;
class ProductCardDelegate;
class QListView;

/// "AI Tools": the product catalogue as a list of cards; a card opens its product.
class ProductsScreen : public PageScaffold
{
    Q_OBJECT

public:
    explicit ProductsScreen(QWidget *parent = nullptr);
    ~ProductsScreen() override;

    [[nodiscard]] AsyncValueViewBase &view() const { return *m_view; }
    /// The list while products are shown, otherwise null.
    [[nodiscard]] QListView *list() const;

private:
    QWidget *buildBody(const std::vector<Product> &products);
    void open(const Product &product);

    AsyncValueViewBase *m_view = nullptr;
    QPointer<ProductCardDelegate> m_delegate;
    ProviderSubscription m_rates;
};
