/*
 * Lists the studio home's videos as cards and opens the lesson form from a card or from the upload
 * button. Both ways go through open(), with a video id or without one. The home itself comes from
 * StudioTab, which keeps the one last passed to follow(), so pressing the button before that opens
 * nothing.
 */
#include "features/studio/studio_lessons_tab.h"

#include "data/member/studio_repository.h"
#include "features/learning/learning_widgets.h"
#include "features/studio/studio_delegates.h"
#include "features/studio/studio_routes.h"
#include "widgets/quib/quib_button.h"

StudioLessonsTab::StudioLessonsTab(QWidget *parent)
    : StudioTab(
        QStringLiteral("Upload lesson"), QStringLiteral("video_call"),
        [this] { open(std::nullopt); }, parent)
{
    newButton()->setObjectName(QStringLiteral("uploadLesson"));
    const QString empty = QStringLiteral("No lessons yet. Tap Upload lesson to add a video.");
    watchList(
        studioHomeProvider,
        [this](const StudioHome &home) -> const std::vector<StudioVideo> & {
            // follow() returns the tab's own stored home, so the returned reference points into
            // that copy and not into the argument.
            return follow(home, home.canUploadLessons).videos;
        },
        Cards<StudioVideo> { .name = QStringLiteral("studioVideoList"),
            .emptyText = empty,
            .emptyState = EmptyNote::atTop(empty),
            .delegate = new StudioVideoDelegate,
            .text = [](const StudioVideo &video) { return video.title; },
            .open = [this](const StudioVideo &video) { open(video.id); } });
}

void StudioLessonsTab::open(std::optional<qint64> videoId)
{
    openForm(
        [videoId](const StudioHome &home) { return studio_routes::openLessonForm(home, videoId); });
}
