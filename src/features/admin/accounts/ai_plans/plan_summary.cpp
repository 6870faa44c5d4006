/*
 * Shows the totals of a page of plans as three equal tiles with a line of payments below. The
 * constructor builds the labels once and setPage only rewrites their text and colours, so it can
 * be called again for each new page. Until the first setPage the figures and the caption of the
 * middle tile are blank, because the number of days in that caption comes with the page.
 */
#include "features/admin/accounts/ai_plans/plan_summary.h"

#include "data/admin/admin_accounts_repository.h"
#include "features/admin/accounts/ai_plans/plan_texts.h"
#include "theme/theme_colors.h"
#include "widgets/quib/quib_card.h"
#include "widgets/quib/quib_text.h"
#include "widgets/text/labels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace plan_summary {

/// A tile of a caption over a figure; returns the figure's label through `value`.
QuibCard *tile(QLabel *caption, QLabel *value)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    // The caller makes both labels and may keep its pointers; adding them to the layout makes them
    // children of content.
    column->addWidget(caption);
    column->addWidget(value);
    return new QuibCard(content, 14);
}

QLabel *caption(const QString &text)
{
    QLabel *label = labels::styled(text, { 12, QFont::Normal, ThemeColors::secondary });
    label->setWordWrap(false);
    // Ignored drops the text's own width from the layout, so a long caption can't make its tile
    // wider than the others.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

QLabel *figure(const char *name)
{
    auto *label = new QLabel;
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    quib::styleText(label, 24, QFont::Bold, ThemeColors::onSurface);
    return label;
}

void show(QLabel *label, qint64 count, const QColor &whenAny)
{
    label->setText(QString::number(count));
    // The style is set on each call, not only when the count rises, so a figure that falls from 3
    // back to 0 loses its warning colour.
    quib::styleText(label, 24, QFont::Bold, count >= 1 ? whenAny : ThemeColors::onSurface);
}

} // namespace plan_summary

PlanSummary::PlanSummary(QWidget *parent)
    : QWidget(parent)
    , m_total(plan_summary::figure("plansTotal"))
    , m_expiringCaption(plan_summary::caption(QString()))
    , m_expiring(plan_summary::figure("plansExpiring"))
    , m_expired(plan_summary::figure("plansExpired"))
    , m_paid(labels::styled(QString(), { 12, QFont::Normal, ThemeColors::secondary }))
{
    using namespace plan_summary;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 8, 16, 4);
    column->setSpacing(8);
    auto *tiles = new QHBoxLayout;
    tiles->setSpacing(12);
    // The same stretch of 1 on each tile shares the row's width evenly.
    tiles->addWidget(tile(caption(QStringLiteral("Plans")), m_total), 1);
    tiles->addWidget(tile(m_expiringCaption, m_expiring), 1);
    tiles->addWidget(tile(caption(QStringLiteral("Ended")), m_expired), 1);
    column->addLayout(tiles);
    m_paid->setObjectName(QStringLiteral("plansPaid"));
    column->addWidget(m_paid);
}

void PlanSummary::setPage(const AiPlansPage &page)
{
    using plan_summary::show;
    // The using declaration above is needed: without it the name show would find QWidget::show()
    // first. A page without a total counts as 0.
    show(m_total, page.total.value_or(0), ThemeColors::onSurface);
    m_expiringCaption->setText(QStringLiteral("Ending in ") + QString::number(page.expiringDays)
        + QStringLiteral(" days"));
    show(m_expiring, page.expiring, ThemeColors::warningText);
    show(m_expired, page.expired, ThemeColors::error);
    const QString paid = plan_texts::paidLine(page);
    m_paid->setText(paid);
    // An empty line is hidden, so it takes no room under the tiles.
    m_paid->setVisible(!paid.isEmpty());
}
