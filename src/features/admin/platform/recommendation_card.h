#pragma once

// One recommendation of the database scan as a card: its title and status badge, what the
// change does, its counts, and the review actions its state offers.

#include "widgets/quib/quib_badge.h"

#include <QList>
#include <QString>
#include <functional>

class QAbstractButton;
class QWidget;
struct OptimizationRecommendation;
enum class RecommendationStatus;

namespace recommendation_card {

/// What a recommendation offers.
enum class Offer { nothing, approveOrReject, runOrReject, byHand };

[[nodiscard]] Offer offerFor(const OptimizationRecommendation &recommendation);
[[nodiscard]] QuibAppearance appearanceFor(RecommendationStatus status);
/// "users · cleanup".
[[nodiscard]] QString title(const OptimizationRecommendation &recommendation);
/// "120 rows · risk low · done: 118 rows".
[[nodiscard]] QString countsLine(const OptimizationRecommendation &recommendation);
/// What "Run now" asks before it runs.
[[nodiscard]] QString runQuestion(const OptimizationRecommendation &recommendation);

struct Actions
{
    std::function<void()> approve;
    std::function<void()> run;
    std::function<void()> reject;
};

/// The card; the buttons it made are appended to `buttons` (none for nothing to offer).
[[nodiscard]] QWidget *make(const OptimizationRecommendation &recommendation,
    const Actions &actions, QList<QAbstractButton *> &buttons);

} // namespace recommendation_card
