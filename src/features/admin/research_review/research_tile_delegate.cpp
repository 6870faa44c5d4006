/*
 * Describes a review card to the base delegate through three functions that each read one record:
 * its title, its subtitle lines and its end badge.
 */
#include "features/admin/research_review/research_tile_delegate.h"

#include "features/admin/research_review/research_review_texts.h"
#include "theme/theme_colors.h"
#include "widgets/quib/quib_badge.h"

ResearchTileDelegate::ResearchTileDelegate(QObject *parent)
    : AdminCardDelegate<ReviewResearch>(
        { .title = [](const ReviewResearch &research) { return research.title; },
            .subtitle = [](const ReviewResearch &research) -> QList<Line> {
                QList<Line> lines { { research_review::tileLine(research), smallColor() } };
                // The update time is a line of its own, so a research without one has a single
                // subtitle line, not a blank second one.
                if (const std::optional<QString> updated = research_review::updatedLine(research)) {
                    lines.append({ *updated, smallColor() });
                }
                return lines;
            },
            .endBadge = [](const ReviewResearch &research) -> std::optional<Badge> {
                // The words come from the record and the look from its status kind, so a kind that
                // `appearance` doesn't list still shows its own label, in neutral.
                return Badge::of(
                    research.statusLabel, research_review::appearance(research.status.kind));
            } },
        kFrame, parent)
{ }
