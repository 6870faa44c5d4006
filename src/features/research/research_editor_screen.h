#pragma once

#include "core/action_runner.h"
#include "core/providers/provider_element.h"
#include "widgets/pages/page_scaffold.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <functional>
#include <optional>

class AsyncValueViewBase;
class BusyLine;
class QToolButton;
struct DraftChapter;
struct ResearchDraft;
namespace prompts {
struct TextQuestion;
}

/// "Edit research": one of the author's papers with its details, the reviewers' note, its
/// chapters and sections, and the hand-over to the reviewers. Every change is sent at once and
/// the draft is loaded again after it; nothing is patched on screen.
class ResearchEditorScreen : public PageScaffold
{
    Q_OBJECT

public:
    /// One change of the draft; ends with the notice to show (empty for none).
    using Change = std::function<QCoro::Task<QString>()>;

    explicit ResearchEditorScreen(qint64 researchId, QWidget *parent = nullptr);
    ~ResearchEditorScreen() override;

    [[nodiscard]] qint64 researchId() const { return m_id; }
    [[nodiscard]] AsyncValueViewBase &view() const { return *m_view; }
    [[nodiscard]] QToolButton *importAction() const { return m_import; }
    [[nodiscard]] BusyLine *busyLine() const { return m_busyLine; }

    /// Set while a change runs.
    [[nodiscard]] bool isBusy() const { return m_busy; }
    /// Reorders wait for the change before and for the draft it left, so none is built from
    /// an order the server no longer has.
    [[nodiscard]] bool canMove() const;

    /// Runs `change` busy; on success loads the draft and the author's list again and shows
    /// its notice; a failure is a notice and leaves the draft as shown.
    void run(Change change);
    /// run() that ends with the change: a failure leaves through the task (the draft as shown)
    /// instead of becoming a notice.
    static QCoro::Task<> apply(QPointer<ResearchEditorScreen> self, Change change);
    /// Shows how much of an upload went out (0 to 1) on the busy line.
    void setUploadProgress(double fraction);

    // What the draft's controls do.
    void addChapter();
    void renameChapter(const DraftChapter &chapter);
    void removeChapter(const DraftChapter &chapter);
    /// Moves a chapter (no `chapter`) or one of `chapter`'s sections by `delta` (-1 or +1) in
    /// the order `draft` shows; at either end nothing is sent.
    void move(const ResearchDraft &draft, int delta, const DraftChapter *chapter, int chapterIndex,
        int sectionIndex = -1);
    void addSection(const DraftChapter &chapter);
    void openSection(qint64 sectionId, bool canEdit);
    void editDetails(const ResearchDraft &draft);
    void submit();
    void deleteDraft();
    void importContent();

Q_SIGNALS:
    void busyChanged(bool busy);
    void canMoveChanged(bool canMove);

private:
    /// Asks `question`; a text given runs the change `make` makes of it, and a refused one asks
    /// again holding the text.
    void runAfterText(prompts::TextQuestion question, std::function<Change(QString)> make);
    /// Asks yes or no; yes runs `change`.
    void runAfterYes(QString title, QString message, Change change);
    void setBusy(bool busy);
    void updateCanMove();
    void showDraft(const ResearchDraft &draft);
    [[nodiscard]] actions::Options noticeOnFailure();

    qint64 m_id;
    AsyncValueViewBase *m_view = nullptr;
    QToolButton *m_import = nullptr;
    BusyLine *m_busyLine = nullptr;
    ProviderSubscription m_draftWatch;
    bool m_busy = false;
    /// Changes under way: they may overlap, busy until the last of them ends.
    int m_running = 0;
    bool m_canMove = false;
};

namespace research_editor {

/// Asks for a title, creates the draft and opens its editor over `anywhere`'s page.
void startNewResearch(QWidget *anywhere);

} // namespace research_editor
