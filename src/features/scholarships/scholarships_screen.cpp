/*
 * Configures the shared list page for scholarships: which provider to watch, how a card is painted
 * and what opening one does. The slug selects the record to load, while the title is passed along
 * so the new page has a heading before loading ends.
 */
#include "features/scholarships/scholarships_screen.h"

#include "data/member/scholarships_repository.h"
#include "features/scholarships/scholarship_card_delegate.h"
#include "features/scholarships/scholarship_detail_screen.h"
#include "widgets/pages/navigator.h"

ScholarshipsScreen::ScholarshipsScreen(QWidget *parent)
    : CardListPage(QStringLiteral("Scholarships"), parent)
{
    watchList(scholarshipsProvider,
        { .name = QStringLiteral("scholarshipList"),
            .emptyText = QStringLiteral("No open scholarships right now."),
            .delegate = new ScholarshipCardDelegate,
            .text = [](const Scholarship &scholarship) { return scholarship.title; },
            .open =
                [](const Scholarship &scholarship) {
                    // The screen is created only when a navigator is there to receive it.
                    if (hasAppNavigator()) {
                        appNavigator().open(
                            new ScholarshipDetailScreen(scholarship.slug, scholarship.title));
                    }
                } });
}
