#pragma once

#include "models/member/learning.h"
#include "widgets/quib/quib_card.h"

#include <functional>

/// One comment of a lesson: its author, a delete button when the member may delete it, the
/// text, and the first level of replies as "name: text" lines.
class LessonCommentTile : public QuibCard
{
    Q_OBJECT

public:
    /// `onDelete` gets the comment's id, at once and without asking.
    LessonCommentTile(const LessonComment &comment, std::function<void(qint64)> onDelete,
        QWidget *parent = nullptr);
};
