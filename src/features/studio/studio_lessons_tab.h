#pragma once

#include "features/studio/studio_tab.h"

/// The studio's "Lessons": the user's lesson videos, each opening the lesson form, and
/// "Upload lesson" when the user may upload.
class StudioLessonsTab : public StudioTab
{
    Q_OBJECT

public:
    explicit StudioLessonsTab(QWidget *parent = nullptr);

private:
    /// The lesson form, for a new lesson without `videoId`.
    void open(std::optional<qint64> videoId);
};
