#pragma once

#include "core/providers/provider_element.h"
#include "widgets/pages/page_scaffold.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <memory>

class AsyncValueViewBase;
class MarkReadCheck;
class QScrollArea;
class QToolButton;
class QVariantAnimation;
class QVBoxLayout;
struct ResearchChapterContent;
struct ResearchMarkResult;
template <typename T> class AsyncValue;

/// One chapter of a published paper: its sections with their Markdown bodies and read marks,
/// a contents sheet that jumps to a section, and the previous and next chapters.
///
/// A mark shows at once and is sent; the newest reply for the shown chapter replaces the read
/// set. A failed mark puts its section back as it was before the tap (unless a later tap or
/// reply changed it since) and says so. Every saved mark makes the paper's detail and the
/// library home load their progress again.
class ResearchReaderScreen : public PageScaffold
{
    Q_OBJECT

public:
    /// How long a jump from the contents sheet scrolls, and where the section's top ends up.
    static constexpr int kJumpMs = 300;
    static constexpr double kJumpAlignment = 0.05;

    ResearchReaderScreen(QString slug, qint64 chapterId, QWidget *parent = nullptr);
    ~ResearchReaderScreen() override;

    [[nodiscard]] const QString &slug() const { return m_slug; }
    [[nodiscard]] qint64 chapterId() const { return m_chapterId; }
    [[nodiscard]] AsyncValueViewBase &view() const { return *m_view; }
    /// The sections of the shown chapter marked read, as the screen believes.
    [[nodiscard]] const QSet<qint64> &readSet() const { return m_read; }
    /// The app bar's "Contents" action; hidden while no chapter is shown.
    [[nodiscard]] QToolButton *contentsAction() const { return m_contents; }
    /// The shown chapter's scrolling list; null while none is shown.
    [[nodiscard]] QScrollArea *list() const { return m_list; }
    /// The block of a section of the shown chapter; null when it has none.
    [[nodiscard]] QWidget *sectionBlock(qint64 sectionId) const;

    /// Shows another chapter of the same paper, from its top.
    void goChapter(qint64 id);
    /// Opens the contents sheet of the shown chapter; a picked row scrolls to its section.
    void openToc();

private:
    void showChapter();
    void follow(const AsyncValue<ResearchChapterContent> &value);
    QWidget *buildBody(const ResearchChapterContent &content);
    QWidget *sectionBlockFor(qint64 id, const QString &heading, const QString &body);
    QWidget *navigationRow(const ResearchChapterContent &content);
    void toggle(qint64 sectionId, bool done);
    void markSaved(quint64 chapterShown, quint64 mark, const ResearchMarkResult &result);
    void markFailed(quint64 chapterShown, quint64 mark, qint64 sectionId, bool before);
    void showMarks();
    void scrollToSection(qint64 sectionId);

    QString m_slug;
    qint64 m_chapterId;
    QWidget *m_holder;
    QVBoxLayout *m_holderLayout;
    AsyncValueViewBase *m_view = nullptr;
    QPointer<QWidget> m_refresh;
    QToolButton *m_contents;
    ProviderSubscription m_watch;

    /// The content the list was built from, for the contents sheet.
    std::unique_ptr<ResearchChapterContent> m_shown;
    QPointer<QScrollArea> m_list;
    QHash<qint64, QPointer<QWidget>> m_blocks;
    QHash<qint64, QPointer<MarkReadCheck>> m_checks;
    QPointer<QVariantAnimation> m_jump;

    QSet<qint64> m_read;
    bool m_toggled = false;
    /// Goes up each time a chapter is shown; replies carry the one they were sent under.
    quint64 m_chapterShown = 0;
    /// Marks are numbered as they are sent.
    quint64 m_marksSent = 0;
    /// The newest mark whose reply replaced the read set.
    quint64 m_lastApplied = 0;
    /// The newest mark sent for each section.
    QHash<qint64, quint64> m_lastMarkOf;
};
