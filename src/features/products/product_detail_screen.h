#pragma once

#include "core/providers/provider_element.h"
#include "models/member/product.h"
#include "widgets/pages/page_scaffold.h"

#include <QList>
#include <QPointer>
#include <optional>

class AsyncValueViewBase;
class QLabel;
class QuibButton;

/// One product: its picture, description and features, and the choice of a plan. Continuing
/// places an order for the chosen plan and replaces this page by the order's detail.
class ProductDetailScreen : public PageScaffold
{
    Q_OBJECT

public:
    /// `title` stays in the app bar whatever the loaded product is called.
    ProductDetailScreen(QString slug, QString title, QWidget *parent = nullptr);
    ~ProductDetailScreen() override;

    [[nodiscard]] const QString &slug() const { return m_slug; }
    [[nodiscard]] AsyncValueViewBase &view() const { return *m_view; }
    /// The plan an order would be placed for now: the chosen one, else the product's first.
    [[nodiscard]] std::optional<qint64> effectivePlanId() const;
    /// Makes `planId` the chosen plan (what tapping its card does).
    void choosePlan(qint64 planId);
    /// Places the order for the effective plan (what "Continue to payment" does).
    void placeOrder();

private:
    struct PlanMark
    {
        qint64 planId = 0;
        QPointer<QLabel> radio;
    };

    QWidget *buildBody(const Product &product);
    QWidget *makePlanCard(const ProductPlan &plan, QWidget *parent);
    void updatePlanMarks();
    void setBusy(bool busy);

    QString m_slug;
    AsyncValueViewBase *m_view = nullptr;
    std::optional<Product> m_product;
    std::optional<qint64> m_chosenPlan;
    bool m_busy = false;
    QList<PlanMark> m_planMarks;
    QPointer<QuibButton> m_continue;
    ProviderSubscription m_rates;
};
