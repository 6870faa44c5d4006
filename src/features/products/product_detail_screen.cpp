/*
 * Shows one product and turns the chosen plan into an order. The provider for the slug feeds
 * buildBody(), which stores the product, builds the widgets anew and collects the plans' radio
 * labels. Choosing a plan changes only the stored id and those labels. effectivePlanId() decides
 * which plan counts, for the marks as well as for placeOrder(), so the page cannot show one plan
 * and order another. The chosen id and the busy flag are members and outlast a rebuilt body; new
 * currency rates go straight to the existing price labels.
 */
#include "features/products/product_detail_screen.h"

#include "core/action_runner.h"
#include "data/member/currency_repository.h"
#include "data/member/orders_repository.h"
#include "data/member/products_repository.h"
#include "features/orders/order_detail_screen.h"
#include "theme/app_theme.h"
#include "theme/icons.h"
#include "theme/theme_colors.h"
#include "widgets/async_value_view.h"
#include "widgets/media/network_image.h"
#include "widgets/pages/navigator.h"
#include "widgets/pages/scroll_column.h"
#include "widgets/pages/surface_page.h"
#include "widgets/quib/quib_button.h"
#include "widgets/quib/quib_card.h"
#include "widgets/quib/quib_text.h"
#include "widgets/text/labels.h"
#include "widgets/text/price_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

namespace {

using C = ThemeColors;

constexpr int kBannerHeight = 160;
constexpr int kBannerRadius = 12;
constexpr int kRadio = 22;
constexpr qreal kPlanPriceSize = 14;

/// The plan's second line: duration and description joined by " · ", each when there.
QString planDetails(const ProductPlan &plan)
{
    // A duration of "1 month" without a description gives just "1 month"; with neither, the result
    // is empty and makePlanCard() leaves the second line out.
    QStringList parts;
    if (!plan.duration.isEmpty()) {
        parts << plan.duration;
    }
    if (plan.description) {
        parts << *plan.description;
    }
    return parts.join(QStringLiteral(" · "));
}

QWidget *makeFeatureList(const QStringList &features, QWidget *parent)
{
    auto *list = new QWidget(parent);
    auto *layout = new QVBoxLayout(list);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    for (const QString &feature : features) {
        auto *row = new QHBoxLayout;
        row->setSpacing(10);
        // The icon keeps its own width and stays at the top when the text beside it is taller; the
        // text's stretch of 1 gives it the remaining width.
        row->addWidget(
            labels::icon(QStringLiteral("check_circle"), C::success, 18, list), 0, Qt::AlignTop);
        row->addWidget(labels::text(feature, AppTheme::TextRole::bodyMedium, list), 1);
        layout->addLayout(row);
    }
    return list;
}

} // namespace

ProductDetailScreen::ProductDetailScreen(QString slug, QString title, QWidget *parent)
    : PageScaffold(title, parent)
    , m_slug(std::move(slug))
{
    // The same provider is both watched and refreshed, so a refresh reloads this slug and not
    // another product.
    const AsyncProvider<Product> detail = productDetailProvider(m_slug);
    m_view = watchAsync(
        this, detail, [this](const Product &product) { return buildBody(product); },
        refreshOf(detail));
    showRecordView(*this, m_view);

    m_rates = providers().listen(currencyRatesValueProvider, [this] {
        const CurrencyRates &rates = providers().read(currencyRatesValueProvider).state();
        // The labels are looked up at the time of the change because buildBody() makes new ones on
        // a reload; a list gathered here once would go stale.
        for (PriceLabel *label : findChildren<PriceLabel *>()) {
            label->setRates({ rates.usd, rates.cny });
        }
    });
}

ProductDetailScreen::~ProductDetailScreen() = default;

std::optional<qint64> ProductDetailScreen::effectivePlanId() const
{
    if (!m_product || m_product->plans.empty()) {
        return std::nullopt;
    }
    const auto &plans = m_product->plans;
    // The chosen id may come from an earlier load, so it counts only while the current product
    // still has that plan. With plans 5 and 8 and 8 chosen, the result is 8; if a reload brings
    // only 5, it is 5. The stored choice is not cleared, so 8 counts again should it return.
    if (m_chosenPlan && std::any_of(plans.begin(), plans.end(), [this](const ProductPlan &p) {
            return p.id == *m_chosenPlan;
        })) {
        return m_chosenPlan;
    }
    return plans.front().id;
}

void ProductDetailScreen::choosePlan(qint64 planId)
{
    // The id is stored unchecked; one that the product does not have makes effectivePlanId() fall
    // back to the first plan.
    m_chosenPlan = planId;
    updatePlanMarks();
}

void ProductDetailScreen::updatePlanMarks()
{
    const std::optional<qint64> effective = effectivePlanId();
    for (const PlanMark &mark : std::as_const(m_planMarks)) {
        // The QPointer turns null when its label is destroyed, and such a mark is skipped.
        if (!mark.radio) {
            continue;
        }
        const bool on = effective && *effective == mark.planId;
        mark.radio->setPixmap(Icons::pixmap(
            on ? QStringLiteral("radio_button_checked") : QStringLiteral("radio_button_unchecked"),
            on ? C::primary : C::hint, kRadio, mark.radio->devicePixelRatioF()));
        // The pixmap alone tells a screen reader nothing, so the state is repeated as a property
        // and as an accessible name.
        mark.radio->setProperty("checked", on);
        mark.radio->setAccessibleName(on ? QStringLiteral("Chosen") : QStringLiteral("Not chosen"));
    }
}

void ProductDetailScreen::setBusy(bool busy)
{
    // The flag is kept as well as passed on, because the button may not exist yet or may be
    // replaced by a reload; buildBody() gives the flag to the new button.
    m_busy = busy;
    if (m_continue) {
        m_continue->setBusy(busy);
    }
}

QWidget *ProductDetailScreen::buildBody(const Product &product)
{
    // Must come before the plan cards are marked: updatePlanMarks() asks effectivePlanId(), which
    // reads m_product and not the parameter.
    m_product = product;
    // makePlanCard() appends to this list, so the marks of the previous body have to go first.
    m_planMarks.clear();

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    if (product.imageUrl) {
        // A picture that cannot be loaded takes no space, its gap included.
        auto *bannerBox = new QWidget(content);
        bannerBox->setObjectName(QStringLiteral("banner"));
        auto *bannerLayout = new QVBoxLayout(bannerBox);
        // The gap of 16 below the picture is a margin inside the box, which is why hiding the box
        // removes both.
        bannerLayout->setContentsMargins(0, 0, 0, 16);
        auto *banner = new NetworkImage(*product.imageUrl, bannerBox);
        banner->setFixedHeight(kBannerHeight);
        banner->setCornerRadius(kBannerRadius);
        bannerLayout->addWidget(banner);
        column->addWidget(bannerBox);
        auto hideOnFailure = [bannerBox = QPointer<QWidget>(bannerBox)](NetworkImage::State state) {
            if (bannerBox && state == NetworkImage::State::failed) {
                bannerBox->hide();
            }
        };
        connect(banner, &NetworkImage::stateChanged, bannerBox, hideOnFailure);
        // The picture may have failed before the signal was connected, in which case no further
        // signal can be counted on; its present state is therefore handled once by hand.
        hideOnFailure(banner->state());
    }

    auto *name = new QuibTitle(product.name, content);
    name->setObjectName(QStringLiteral("productName"));
    column->addWidget(name);
    if (product.description) {
        column->addSpacing(8);
        auto *description
            = labels::text(*product.description, AppTheme::TextRole::bodyMedium, content);
        description->setObjectName(QStringLiteral("productDescription"));
        column->addWidget(description);
    }

    if (!product.features.isEmpty()) {
        column->addSpacing(16);
        auto *features
            = new QuibCard(makeFeatureList(product.features, content), 16, {}, false, content);
        features->setObjectName(QStringLiteral("features"));
        column->addWidget(features);
    }

    column->addSpacing(24);
    column->addWidget(new QuibSectionLabel(QStringLiteral("Choose a plan"), content));
    column->addSpacing(10);

    // Without plans there is no button to continue with, and effectivePlanId() gives nothing, so a
    // direct call of placeOrder() returns early too.
    if (product.plans.empty()) {
        auto *none = labels::text(QStringLiteral("No plans available right now."),
            AppTheme::TextRole::bodyMedium, content);
        none->setObjectName(QStringLiteral("noPlans"));
        column->addWidget(new QuibCard(none, 16, {}, false, content));
    } else {
        for (std::size_t i = 0; i < product.plans.size(); ++i) {
            if (i > 0) {
                column->addSpacing(10);
            }
            column->addWidget(makePlanCard(product.plans[i], content));
        }
        // The cards come with blank radio labels. They are filled in here, once all of them are
        // registered, so that the first plan is marked when none was chosen.
        updatePlanMarks();

        column->addSpacing(20);
        // Passing m_busy keeps the button busy when a reload rebuilds the body while an order is
        // being placed.
        m_continue = new QuibButton(
            QStringLiteral("Continue to payment"), [this] { placeOrder(); }, QuibVariant::primary,
            QStringLiteral("shopping_bag"), m_busy, true, content);
        m_continue->setObjectName(QStringLiteral("continueToPayment"));
        column->addWidget(m_continue);
    }

    column->addSpacing(12);
    auto *note
        = labels::text(QStringLiteral("Placing an order creates a pending order. You then "
                                      "submit your payment for review — same as the website."),
            AppTheme::TextRole::bodySmall, content);
    note->setObjectName(QStringLiteral("orderNote"));
    column->addWidget(note);

    auto *scroll
        = new ScrollColumn(content, ScrollColumn::kFullWidth, ScrollColumn::kRecordMargins);
    scroll->setObjectName(QStringLiteral("productDetailScroll"));
    return scroll;
}

QWidget *ProductDetailScreen::makePlanCard(const ProductPlan &plan, QWidget *parent)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);

    auto *radio = new QLabel(row);
    radio->setObjectName(QStringLiteral("planRadio"));
    radio->setFixedSize(kRadio, kRadio);
    layout->addWidget(radio, 0, Qt::AlignVCenter);
    // Registers the label under its plan's id, which is how updatePlanMarks() finds it later.
    m_planMarks.append({ plan.id, radio });

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel *name = labels::styled(plan.name, { 15, QFont::Bold, C::onSurface }, row);
    name->setObjectName(QStringLiteral("planName"));
    texts->addWidget(name);
    const QString details = planDetails(plan);
    if (!details.isEmpty()) {
        auto *second = labels::text(details, AppTheme::TextRole::tileSubtitle, row);
        second->setObjectName(QStringLiteral("planDetails"));
        texts->addWidget(second);
    }
    layout->addLayout(texts, 1);

    // These are the rates at the time of building; later changes reach the label through the
    // listener set up in the constructor.
    const CurrencyRates &rates = providers().read(currencyRatesValueProvider).state();
    auto *price
        = new PriceLabel(plan.price, { rates.usd, rates.cny }, {}, kPlanPriceSize, 11.5, row);
    layout->addWidget(price, 0, Qt::AlignVCenter);

    // The click handler outlives the reference `plan`, so it captures a copy of the id.
    const qint64 planId = plan.id;
    auto *card = new QuibCard(
        row, QMargins(14, 14, 16, 14), [this, planId] { choosePlan(planId); }, false, parent);
    card->setObjectName(QStringLiteral("planCard"));
    card->setProperty("planId", planId);
    return card;
}

void ProductDetailScreen::placeOrder()
{
    const std::optional<qint64> planId = effectivePlanId();
    // The busy check stops a second order from being placed while the first is still under way,
    // also when this is called other than by the button.
    if (!planId || !m_product || m_busy) {
        return;
    }
    // The ids are copied before the request starts, so choosing another plan or reloading the
    // product meanwhile does not change what is ordered.
    const qint64 productId = m_product->id;
    const qint64 chosen = *planId;
    ProviderContainer *container = &providers();
    // The page can be closed while the request runs; the lambdas hold this guarded pointer and
    // test it before touching the page.
    QPointer<ProductDetailScreen> self(this);

    actions::Options options;
    options.setBusy = [self](bool busy) {
        if (self) {
            self->setBusy(busy);
        }
    };
    actions::run(
        this,
        [self, container, productId, chosen]() -> QCoro::Task<> {
            // Goes through the container and the copied ids and needs nothing from the page, which
            // may be gone by the time the reply arrives.
            const Order order
                = co_await container->read(ordersRepositoryProvider).create(productId, chosen);
            // Done before the check below, so that the orders are marked as outdated even if the
            // member has left this page.
            container->invalidate(ordersProvider);
            // replace() is meant for this page. If it has closed or another page lies over it, the
            // order stands but the member is left where they are.
            if (!self || !hasAppNavigator() || appNavigator().top() != self) {
                co_return;
            }
            // The member pays from the order's own page.
            appNavigator().replace(new OrderDetailScreen(order.id, order.title));
        },
        options);
}
