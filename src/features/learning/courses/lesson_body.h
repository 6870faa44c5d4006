#pragma once

#include "models/member/learning.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

class ChatComposer;
class LearningMediaPanel;
class LearningRepository;
class LessonVideo;
class QLabel;
class QVBoxLayout;
class QuibButton;

/// A lesson's page below the app bar, in one scrolling column: the video (or a note that it
/// is not available), title and facts, the completion button, the description, resources,
/// and the comments with a box to write one.
///
/// Made once per screen and handed each newer lesson: the video and the texts read from the
/// lesson follow it, while the comments shown, the completion mark and the playing video are
/// the body's own until a comment is posted or deleted.
class LessonBody : public QWidget
{
    Q_OBJECT

public:
    /// Failures of its actions show on `noticeOwner`'s window (the screen, which outlives a
    /// body replaced by an error).
    LessonBody(const LessonDetail &lesson, QWidget *noticeOwner, QWidget *parent = nullptr);
    ~LessonBody() override;

    /// Follows a reloaded lesson.
    void setLesson(const LessonDetail &lesson);

    [[nodiscard]] bool isCompleted() const { return m_completed; }
    [[nodiscard]] const std::vector<LessonComment> &comments() const { return m_comments; }
    /// Null while the lesson cannot be played.
    [[nodiscard]] LessonVideo *video() const { return m_video; }

private:
    /// Runs a member's action, its failures shown on the notice owner's window; `busy` is
    /// told when it starts and ends while this body lives.
    void run(
        std::function<QCoro::Task<>()> work, std::function<void(LessonBody &, bool)> busy = {});
    void postComment();
    void toggleComplete();
    void deleteComment(qint64 id);
    void replaceComments(std::vector<LessonComment> comments);

    void showVideoArea();
    void showTexts();
    void showResources();
    void showCompletion();
    void showComments();

    LessonDetail m_lesson;
    QPointer<QWidget> m_noticeOwner;
    LearningRepository &m_repo;
    bool m_completed;
    std::vector<LessonComment> m_comments;
    bool m_posting = false;

    QVBoxLayout *m_videoArea;
    LessonVideo *m_video = nullptr;
    LearningMediaPanel *m_unavailable = nullptr;
    QLabel *m_title;
    QLabel *m_facts;
    QuibButton *m_complete;
    QWidget *m_about;
    QLabel *m_description;
    QWidget *m_resources;
    QVBoxLayout *m_resourceRows;
    ChatComposer *m_composer;
    QVBoxLayout *m_commentList;
};
