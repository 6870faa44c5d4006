/*
 * Shows a product's plans as tappable cards between a heading and an "Add plan" button. The
 * section edits nothing itself: a card hands its plan to the callback given at construction, and
 * the button hands over no plan, meaning a new one. Each setPlans() call discards the cards and
 * builds new ones, so the cards mirror the last list given.
 */
#include "features/admin/catalogue/product_plans_section.h"

#include "theme/theme_colors.h"
#include "widgets/quib/quib_badge.h"
#include "widgets/quib/quib_button.h"
#include "widgets/quib/quib_card.h"
#include "widgets/quib/quib_text.h"
#include "widgets/text/labels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace product_plans_section {

// Returns a row without a parent, which the caller must place in one. The price and duration
// labels are joined with a dot, so "A" and "B" read "A · B".
QWidget *planRow(const CatPlan &plan)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel *name = labels::styled(plan.name, { 14, QFont::DemiBold, ThemeColors::onSurface });
    name->setObjectName(QStringLiteral("planName"));
    texts->addWidget(name);
    QLabel *terms = labels::styled(plan.priceLabel + QStringLiteral(" · ") + plan.durationLabel,
        { 12, QFont::Normal, ThemeColors::secondary });
    terms->setObjectName(QStringLiteral("planTerms"));
    texts->addWidget(terms);
    // The stretch of 1 gives the texts the spare width and pushes the badge to the right edge.
    layout->addLayout(texts, 1);
    layout->addWidget(new QuibStatusBadge(plan.status), 0, Qt::AlignVCenter);
    return row;
}

} // namespace product_plans_section

ProductPlansSection::ProductPlansSection(Open open, QWidget *parent)
    : QWidget(parent)
    , m_open(std::move(open))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(new QuibSectionLabel(QStringLiteral("Plans")));
    // The cards get a container of their own, so adding one at its end still leaves it above the
    // button.
    auto *list = new QWidget;
    m_list = new QVBoxLayout(list);
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(10);
    column->addWidget(list);
    auto *add = new QuibButton(
        QStringLiteral("Add plan"), [this] { m_open(std::nullopt); }, QuibVariant::secondary,
        QStringLiteral("add"));
    add->setObjectName(QStringLiteral("addPlan"));
    column->addWidget(add, 0, Qt::AlignLeft);
}

void ProductPlansSection::setPlans(const std::vector<CatPlan> &plans)
{
    for (QWidget *card : std::as_const(m_cards)) {
        // deleteLater() only takes effect back in the event loop, so without hiding, old and new
        // cards would show together for a moment.
        card->hide();
        card->deleteLater(); // the tap that opened a sheet may still be on its way out
    }
    // Emptied at once, so cards() never returns widgets that are waiting to be deleted.
    m_cards.clear();
    for (const CatPlan &plan : plans) {
        // The plan is captured by copy, because the tap comes long after the caller's vector may
        // be gone.
        auto *card = new QuibCard(
            product_plans_section::planRow(plan), 14, [this, plan] { m_open(plan); });
        card->setObjectName(QStringLiteral("planCard"));
        m_list->addWidget(card);
        m_cards.append(card);
    }
}
