/*
 * Builds the scrolling body of a lesson and runs its member actions: marking it completed and
 * posting or deleting comments. The constructor lays the widgets out once, mostly empty, and the
 * show methods fill them from m_lesson, m_completed and m_comments. Server work goes through run,
 * and its coroutines reach the body only through a QPointer, because the body may be gone when a
 * reply arrives. The completion mark and the comments are kept apart from m_lesson, so a method
 * that changes either one also has to redraw it.
 */
#include "features/learning/courses/lesson_body.h"

#include "core/action_runner.h"
#include "core/open_external.h"
#include "data/member/learning_repository.h"
#include "features/learning/courses/learning_media_panel.h"
#include "features/learning/courses/lesson_comment_tile.h"
#include "features/learning/courses/lesson_video.h"
#include "features/learning/learning_tile_painters.h"
#include "features/learning/learning_widgets.h"
#include "theme/app_theme.h"
#include "theme/theme_colors.h"
#include "widgets/forms/chat_composer.h"
#include "widgets/pages/scroll_column.h"
#include "widgets/quib/quib_button.h"
#include "widgets/quib/quib_card.h"
#include "widgets/quib/quib_text.h"
#include "widgets/text/labels.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace lesson_body {

constexpr int kMaxWidth = 960;

// A resource opens in the browser only with a web address; any other address is treated as
// none at all.
std::optional<QUrl> webAddress(const LessonResource &resource)
{
    if (!resource.url) {
        return std::nullopt;
    }
    const QUrl url(*resource.url);
    return isOpenable(url, LinkPolicy::web) ? std::optional<QUrl>(url) : std::nullopt;
}

QWidget *resourceRow(const LessonResource &resource)
{
    const std::optional<QUrl> address = webAddress(resource);
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    // The type picks only the icon. Whether the row can be opened depends on the address, so a
    // "link" without a usable one shows the link icon but neither the open icon nor a tap action.
    const bool link = resource.type == u"link";
    layout->addWidget(labels::icon(link ? QStringLiteral("link") : QStringLiteral("attach_file"),
        ThemeColors::primary, 22, row));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel *title = labels::text(resource.title, AppTheme::TextRole::titleSmall, row);
    title->setObjectName(QStringLiteral("resourceTitle"));
    texts->addWidget(title);
    if (resource.sizeLabel) {
        QLabel *size = labels::text(*resource.sizeLabel, AppTheme::TextRole::bodySmall, row);
        size->setObjectName(QStringLiteral("resourceSize"));
        texts->addWidget(size);
    }
    layout->addLayout(texts, 1);
    if (address) {
        QLabel *open = labels::icon(QStringLiteral("open_in_new"), ThemeColors::secondary, 20, row);
        open->setObjectName(QStringLiteral("resourceOpen"));
        layout->addWidget(open);
    }
    std::function<void()> tap;
    if (address) {
        tap = [url = *address] { openExternal(url, LinkPolicy::web); };
    }
    auto *card = new QuibCard(row, 12, std::move(tap));
    card->setObjectName(QStringLiteral("lessonResource"));
    card->setAccessibleName(resource.title);
    return card;
}

void clearLayout(QVBoxLayout *layout)
{
    // takeAt moves the remaining items up and returns null once the layout is empty, which ends
    // the loop. It also hands over the item, which has to be deleted separately from its widget.
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            // Later: the action that replaces the list may come from inside it.
            widget->hide();
            // The deletion waits for the event loop. Until then the widget is out of the layout
            // but still a child of its parent, so without the hide it would stay visible over the
            // new rows.
            widget->deleteLater();
        }
        delete item;
    }
}

} // namespace lesson_body

// The completion mark and the comments start as copies from `lesson`, with missing progress
// counting as not completed. `noticeOwner` is the widget that the server actions are run on.
LessonBody::LessonBody(const LessonDetail &lesson, QWidget *noticeOwner, QWidget *parent)
    : QWidget(parent)
    , m_lesson(lesson)
    , m_noticeOwner(noticeOwner)
    , m_repo(providers().read(learningRepositoryProvider))
    , m_completed(lesson.lesson.progress && lesson.lesson.progress->completed)
    , m_comments(lesson.comments)
{
    setObjectName(QStringLiteral("lessonBody"));
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The video and its replacement panel share this layout, so swapping one for the other keeps
    // the place at the top.
    m_videoArea = new QVBoxLayout;
    m_videoArea->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_videoArea);
    column->addSpacing(16);

    m_title = labels::bold(QString(), AppTheme::TextRole::titleLarge, content);
    m_title->setObjectName(QStringLiteral("lessonTitle"));
    column->addWidget(m_title);
    column->addSpacing(4);
    m_facts = labels::styled(QString(), { 13, QFont::Normal, ThemeColors::secondary }, content);
    m_facts->setObjectName(QStringLiteral("lessonFacts"));
    column->addWidget(m_facts);
    column->addSpacing(16);

    m_complete = new QuibButton(
        QString(), [this] { toggleComplete(); }, QuibVariant::success, QString(), false, true,
        content);
    m_complete->setObjectName(QStringLiteral("lessonComplete"));
    column->addWidget(m_complete);

    // The heading and the 20 pixel gap belong to this widget, so hiding it removes the whole
    // section without leaving a hole. The resources below are built the same way.
    m_about = new QWidget(content);
    auto *about = new QVBoxLayout(m_about);
    about->setContentsMargins(0, 20, 0, 0);
    about->setSpacing(8);
    about->addWidget(new QuibSectionLabel(QStringLiteral("About this lesson"), m_about));
    m_description = labels::text(QString(), AppTheme::TextRole::bodyMedium, m_about);
    m_description->setObjectName(QStringLiteral("lessonDescription"));
    about->addWidget(m_description);
    column->addWidget(m_about);

    m_resources = new QWidget(content);
    m_resources->setObjectName(QStringLiteral("lessonResources"));
    auto *resources = new QVBoxLayout(m_resources);
    resources->setContentsMargins(0, 20, 0, 0);
    resources->setSpacing(8);
    resources->addWidget(new QuibSectionLabel(QStringLiteral("Resources"), m_resources));
    // The rows have a layout of their own so that clearLayout can empty it and leave the
    // "Resources" heading alone.
    m_resourceRows = new QVBoxLayout;
    m_resourceRows->setSpacing(8);
    resources->addLayout(m_resourceRows);
    column->addWidget(m_resources);

    column->addSpacing(20);
    column->addWidget(new QuibSectionLabel(QStringLiteral("Comments"), content));
    column->addSpacing(8);
    m_composer = new ChatComposer(content);
    m_composer->setObjectName(QStringLiteral("lessonComposer"));
    m_composer->attachButton()->hide();
    m_composer->setEnterSends(false);
    m_composer->field()->setPlaceholderText(QStringLiteral("Write a comment"));
    m_composer->field()->setAccessibleName(QStringLiteral("Comment"));
    connect(m_composer, &ChatComposer::sendRequested, this, &LessonBody::postComment);
    column->addWidget(m_composer);
    column->addSpacing(12);
    m_commentList = new QVBoxLayout;
    m_commentList->setSpacing(8);
    column->addLayout(m_commentList);

    auto *scroll = new ScrollColumn(content, lesson_body::kMaxWidth, ScrollColumn::kRecordMargins);
    scroll->setObjectName(QStringLiteral("lessonScroll"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);

    // These calls come last because they write into the widgets and layouts created above.
    showVideoArea();
    showTexts();
    showCompletion();
    showComments();
}

LessonBody::~LessonBody() = default;

// Replaces the video and the texts but leaves the completion mark and the comments as they are.
// That is why postComment and deleteComment hand their refreshed comments to replaceComments
// themselves.
void LessonBody::setLesson(const LessonDetail &lesson)
{
    m_lesson = lesson;
    showVideoArea();
    showTexts();
}

// Keeps either the player or the "not available" panel in the area. A lesson is playable only with
// both permission and at least one source; when its state has not changed, the existing widget
// stays.
void LessonBody::showVideoArea()
{
    const bool playable = m_lesson.canPlay && !m_lesson.sources.empty();
    // An existing player gets the new data instead of being rebuilt.
    if (playable && m_video) {
        m_video->setLesson(m_lesson);
        return;
    }
    if (playable) {
        // Deleting a widget also takes it out of its layout, and deleting null does nothing, as on
        // the first call. The pointer is cleared because the next call decides by it.
        delete m_unavailable;
        m_unavailable = nullptr;
        QPointer<LessonBody> self = this;
        m_video = new LessonVideo(m_lesson, [self] {
            // Watched to the end: the server marks it by itself, so no request goes out.
            if (self) {
                self->m_completed = true;
                self->showCompletion();
            }
        });
        m_videoArea->addWidget(m_video);
    } else if (!m_unavailable) {
        // The reverse swap: the player goes before the panel is put in its place.
        delete m_video;
        m_video = nullptr;
        m_unavailable = new LearningMediaPanel(ThemeColors::sidebar, 200);
        m_unavailable->setObjectName(QStringLiteral("videoUnavailable"));
        m_unavailable->addText(QStringLiteral("This lesson video is not available yet."),
            QStringLiteral("videoUnavailableText"));
        m_videoArea->addWidget(m_unavailable);
    }
}

void LessonBody::showTexts()
{
    const LessonCard &card = m_lesson.lesson;
    m_title->setText(card.title);
    m_facts->setText(learning_tiles::joinPresent({ card.course ? card.course->name : QString(),
        m_lesson.topicTitle.value_or(QString()), card.durationLabel.value_or(QString()) }));
    // A description of nothing but spaces counts as none and hides the section; any other is shown
    // as it came, untrimmed.
    const bool described = m_lesson.description && !m_lesson.description->trimmed().isEmpty();
    m_about->setVisible(described);
    m_description->setText(described ? *m_lesson.description : QString());
    showResources();
}

void LessonBody::showResources()
{
    // The rows are built anew on each call, so without clearing first they would appear twice.
    lesson_body::clearLayout(m_resourceRows);
    for (const LessonResource &resource : m_lesson.resources) {
        m_resourceRows->addWidget(lesson_body::resourceRow(resource));
    }
    m_resources->setVisible(!m_lesson.resources.empty());
}

void LessonBody::showCompletion()
{
    // Text, colour and icon all follow m_completed, so callers set that first and then call this
    // method.
    m_complete->setText(m_completed ? QStringLiteral("Completed. Mark as not done")
                                    : QStringLiteral("Mark as completed"));
    m_complete->setVariant(m_completed ? QuibVariant::secondary : QuibVariant::success);
    m_complete->setIconName(
        m_completed ? QStringLiteral("check_circle") : QStringLiteral("check_circle_outline"));
}

void LessonBody::showComments()
{
    // This also removes an earlier "No comments yet." note before the first comments are shown.
    lesson_body::clearLayout(m_commentList);
    if (m_comments.empty()) {
        m_commentList->addWidget(new EmptyNote(QStringLiteral("No comments yet.")));
        return;
    }
    QPointer<LessonBody> self = this;
    for (const LessonComment &comment : m_comments) {
        // The tile reports only the id of its comment. The deletion runs here, and the tile goes
        // away when the list is rebuilt after the refresh.
        m_commentList->addWidget(new LessonCommentTile(comment, [self](qint64 id) {
            if (self) {
                self->deleteComment(id);
            }
        }));
    }
}

void LessonBody::replaceComments(std::vector<LessonComment> comments)
{
    m_comments = std::move(comments);
    showComments();
}

// Starts `work` on the notice owner. Without an owner nothing starts: no request is sent and
// `busy` is not called.
void LessonBody::run(actions::Work work, std::function<void(LessonBody &, bool)> busy)
{
    if (!m_noticeOwner) {
        return;
    }
    actions::Options options;
    // `busy` may be left empty, as deleteComment does; the options then carry no busy handler.
    if (busy) {
        // The action is tied to the notice owner and not to this body, so the body is checked
        // again before each busy change.
        options.setBusy = [self = QPointer<LessonBody>(this), busy](bool on) {
            if (self) {
                busy(*self, on);
            }
        };
    }
    actions::run(m_noticeOwner, std::move(work), std::move(options));
}

void LessonBody::postComment()
{
    const QString text = m_composer->text().trimmed();
    // Blank text is not sent, and m_posting stops a second post while the first is still running.
    if (text.isEmpty() || m_posting) {
        return;
    }
    // The coroutine works on copies of the slug and text, because the members they come from go
    // away with the body. If comment throws, the steps after it are skipped, so the typed text
    // stays in the field.
    run(
        [self = QPointer<LessonBody>(this), container = &providers(), repo = &m_repo,
            slug = m_lesson.lesson.slug, text]() -> QCoro::Task<> {
            co_await repo->comment(slug, text);
            // What was typed since stays.
            if (self && self->m_composer->text().trimmed() == text) {
                // If "Hello" was sent and the field now holds "Hello there", the two differ and
                // nothing is cleared.
                self->m_composer->clear();
            }
            // The list is redrawn from the reloaded lesson and not from the typed text. The reload
            // runs even when the body has gone; only the redraw is skipped.
            const LessonDetail fresh = co_await container->refresh(lessonDetailProvider(slug));
            if (self) {
                self->replaceComments(fresh.comments);
            }
        },
        [](LessonBody &body, bool busy) {
            // The flag guards postComment and the composer shows the state, so both change
            // together.
            body.m_posting = busy;
            body.m_composer->setSending(busy);
        });
}

void LessonBody::toggleComplete()
{
    // The wanted state is fixed when the button is pressed: from not completed, true is sent. The
    // button changes only after the server call has returned, so a failure leaves it as it was.
    run(
        [self = QPointer<LessonBody>(this), container = &providers(), repo = &m_repo,
            slug = m_lesson.lesson.slug, completed = !m_completed]() -> QCoro::Task<> {
            co_await repo->setCompleted(slug, completed);
            if (self) {
                // Takes the value that was sent instead of flipping the mark again. If the video
                // ended during the request, m_completed is already true, and a flip would turn it
                // back to false.
                self->m_completed = completed;
                self->showCompletion();
            }
            // Also when the page has closed: the learning home shows the new progress.
            container->invalidate(learningHomeProvider);
        },
        [](LessonBody &body, bool busy) { body.m_complete->setBusy(busy); });
}

// Called from a comment tile. The comment stays in the list until the server call and the refresh
// have both finished, so a failure in either leaves the list unchanged.
void LessonBody::deleteComment(qint64 id)
{
    run([self = QPointer<LessonBody>(this), container = &providers(), repo = &m_repo,
            slug = m_lesson.lesson.slug, id]() -> QCoro::Task<> {
        co_await repo->deleteComment(slug, id);
        const LessonDetail fresh = co_await container->refresh(lessonDetailProvider(slug));
        if (self) {
            self->replaceComments(fresh.comments);
        }
    });
}
