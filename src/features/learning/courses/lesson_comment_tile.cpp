/*
 * Builds the card for one lesson comment. A free function assembles the inner widget from the
 * comment, and the constructor hands it to QuibCard as the card's content. The tile stores neither
 * the comment nor the callback in members of its own, so a changed comment needs a new tile.
 */
#include "features/learning/courses/lesson_comment_tile.h"

#include "theme/app_theme.h"
#include "theme/icons.h"
#include "theme/theme_colors.h"
#include "widgets/text/labels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace lesson_comment_tile {

// Runs in the constructor's initializer list, before the card exists. The box is therefore made
// without a parent, and everything it needs comes in as arguments.
QWidget *content(const LessonComment &comment, const std::function<void(qint64)> &onDelete)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);

    auto *head = new QHBoxLayout;
    head->setSpacing(8);
    QLabel *author = labels::bold(comment.user.name, AppTheme::TextRole::titleSmall, box);
    author->setObjectName(QStringLiteral("commentAuthor"));
    head->addWidget(author, 1);
    if (comment.canDelete) {
        auto *remove = new QToolButton(box);
        remove->setObjectName(QStringLiteral("commentDelete"));
        remove->setIcon(Icons::icon(u"delete_outline", ThemeColors::secondary, 18));
        remove->setIconSize({ 18, 18 });
        remove->setFixedSize(28, 28);
        remove->setAutoRaise(true);
        remove->setCursor(Qt::PointingHandCursor);
        remove->setToolTip(QStringLiteral("Delete comment"));
        remove->setAccessibleName(remove->toolTip());
        // The handler keeps copies of the callback and the id, because the comment may be gone by
        // the time of the click. The callback must not be empty when canDelete is set: calling an
        // empty one throws.
        QObject::connect(
            remove, &QToolButton::clicked, box, [onDelete, id = comment.id] { onDelete(id); });
        head->addWidget(remove, 0, Qt::AlignTop);
    }
    column->addLayout(head);

    QLabel *body = labels::text(comment.body, AppTheme::TextRole::bodyMedium, box);
    body->setObjectName(QStringLiteral("commentBody"));
    column->addWidget(body);

    if (!comment.replies.empty()) {
        column->addSpacing(4);
        // A reply gets no delete button, whatever its own canDelete says.
        for (const LessonComment &reply : comment.replies) {
            QLabel *line = labels::styled(reply.user.name + QStringLiteral(": ") + reply.body,
                { 13, QFont::Normal, ThemeColors::secondary }, box);
            line->setObjectName(QStringLiteral("commentReply"));
            line->setContentsMargins(12, 0, 0, 0);
            column->addWidget(line);
        }
    }
    return box;
}

} // namespace lesson_comment_tile

LessonCommentTile::LessonCommentTile(
    const LessonComment &comment, std::function<void(qint64)> onDelete, QWidget *parent)
    : QuibCard(lesson_comment_tile::content(comment, onDelete), 12, {}, false, parent)
{
    setObjectName(QStringLiteral("lessonComment"));
    setAccessibleName(comment.user.name);
}
