/*
 * Turns one recommendation into a card and decides which review buttons it gets. make puts
 * together the title, badge, action and counts from the small text functions, then asks offerFor
 * what may be done now. The buttons call the functions in Actions and are also handed back through
 * a list, so the page can disable them during a request. No state is kept here: a changed status
 * shows once the page makes a new card.
 */
#include "features/admin/platform/recommendation_card.h"

#include "models/admin/admin_platform.h"
#include "theme/theme_colors.h"
#include "widgets/pages/flow_layout.h"
#include "widgets/quib/quib_card.h"
#include "widgets/text/labels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace recommendation_card {

namespace {

// The callback is kept inside the connection, so the Actions it came from need not outlive make.
// It is called without a test, so it must not be an empty function.
QPushButton *textButton(
    const QString &label, const char *name, std::function<void()> onPressed, bool danger)
{
    auto *button = new QPushButton(label);
    button->setObjectName(QLatin1String(name));
    button->setProperty("variant", QStringLiteral("text"));
    button->setCursor(Qt::PointingHandCursor);
    if (danger) {
        button->setStyleSheet(
            QStringLiteral("QPushButton { color: %1; }").arg(ThemeColors::danger.name()));
    }
    QObject::connect(
        button, &QPushButton::clicked, button, [onPressed = std::move(onPressed)] { onPressed(); });
    return button;
}

} // namespace

Offer offerFor(const OptimizationRecommendation &recommendation)
{
    // Tested before the status, so it wins: a pending recommendation that cannot be run gets the
    // by-hand line, not "Approve" and "Reject".
    if (!recommendation.canRun) {
        return Offer::byHand;
    }
    switch (recommendation.status.kind) {
    case RecommendationStatus::Pending:
        return Offer::approveOrReject;
    case RecommendationStatus::Approved:
        return Offer::runOrReject;
    // Executed and rejected recommendations end up here, so their cards have no buttons.
    default:
        return Offer::nothing;
    }
}

QuibAppearance appearanceFor(RecommendationStatus status)
{
    switch (status) {
    case RecommendationStatus::Executed:
        return QuibAppearance::success;
    case RecommendationStatus::Approved:
        return QuibAppearance::info;
    case RecommendationStatus::Rejected:
        return QuibAppearance::danger;
    // Pending has no colour of its own and takes the neutral look, as does any status not named
    // above.
    default:
        return QuibAppearance::neutral;
    }
}

QString title(const OptimizationRecommendation &recommendation)
{
    return recommendation.table + QStringLiteral(" · ") + recommendation.category;
}

QString countsLine(const OptimizationRecommendation &recommendation)
{
    QString line
        = recommendation.affectedCount + QStringLiteral(" rows · risk ") + recommendation.riskLevel;
    // This asks whether a count is present, not whether it is above zero, so a run that touched
    // nothing still adds "done: 0 rows".
    if (recommendation.executedCount) {
        line += QStringLiteral(" · done: ") + *recommendation.executedCount
            + QStringLiteral(" rows");
    }
    return line;
}

QString runQuestion(const OptimizationRecommendation &recommendation)
{
    // Three paragraphs: what the change does, the note about the backup, and the statement itself.
    // Without a preview the last one is empty and the question is still asked.
    return recommendation.action + QStringLiteral("\n\n")
        + QStringLiteral("A backup of the affected rows is saved first.") + QStringLiteral("\n\n")
        + recommendation.sqlPreview.value_or(QString());
}

QWidget *make(const OptimizationRecommendation &recommendation, const Actions &actions,
    QList<QAbstractButton *> &buttons)
{
    using C = ThemeColors;
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    auto *head = new QHBoxLayout;
    QLabel *heading = labels::styled(title(recommendation), { 15, QFont::Bold, C::onSurface });
    heading->setObjectName(QStringLiteral("recommendationTitle"));
    // The stretch gives the title the spare width and keeps the badge at the right edge, level
    // with the title's first line.
    head->addWidget(heading, 1);
    auto *badge
        = new QuibBadge(recommendation.status.text, appearanceFor(recommendation.status.kind));
    badge->setObjectName(QStringLiteral("statusBadge"));
    head->addWidget(badge, 0, Qt::AlignTop);
    column->addLayout(head);

    QLabel *action = labels::styled(recommendation.action, { 13, QFont::Normal, C::body });
    action->setObjectName(QStringLiteral("recommendationAction"));
    column->addWidget(action);
    QLabel *counts
        = labels::styled(countsLine(recommendation), { 12, QFont::Normal, C::secondary });
    counts->setObjectName(QStringLiteral("recommendationCounts"));
    column->addWidget(counts);

    const Offer offer = offerFor(recommendation);
    if (offer == Offer::byHand) {
        QLabel *byHand
            = labels::styled(QStringLiteral("Look into this one by hand (detection only)."),
                { 12, QFont::Normal, C::secondary });
        byHand->setObjectName(QStringLiteral("byHand"));
        column->addWidget(byHand);
    } else if (offer != Offer::nothing) {
        auto *row = new QWidget;
        auto *flow = new FlowLayout(8, row);
        flow->setContentsMargins(0, 0, 0, 0);
        // One forward step is offered at a time: a pending recommendation can be approved, and
        // only an approved one can be run. Both can still be rejected.
        QPushButton *forward = offer == Offer::approveOrReject
            ? textButton(QStringLiteral("Approve"), "approve", actions.approve, false)
            : textButton(QStringLiteral("Run now"), "runNow", actions.run, false);
        QPushButton *reject = textButton(QStringLiteral("Reject"), "reject", actions.reject, true);
        for (QPushButton *button : { forward, reject }) {
            flow->addWidget(button);
            // Added to what the list already holds, so one list can collect the buttons of several
            // cards.
            buttons.append(button);
        }
        column->addWidget(row);
    }
    return new QuibCard(inner, 16);
}

} // namespace recommendation_card
