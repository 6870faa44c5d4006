/*
 * Shows one research for review and sends the admin's decisions on it. The constructor builds the
 * empty decision bar and watches the detail provider; fill() then lays out the loaded research and
 * has offerDecisions() rebuild the buttons for its status. The decisions go through
 * decisionAction(), which refreshes that same provider, so a finished decision leads back to
 * fill(). Decisions and deletion share m_busy: setBusy() keeps it in step with the buttons, and
 * the methods that start an action return early while it is set.
 */
#include "features/admin/research_review/admin_research_detail_screen.h"

#include "features/admin/admin_detail_column.h"
#include "features/admin/research_review/research_review_texts.h"
#include "features/admin/research_review/review_content.h"
#include "theme/app_theme.h"
#include "theme/theme_colors.h"
#include "widgets/prompts/note_box.h"
#include "widgets/quib/quib_badge.h"
#include "widgets/quib/quib_button.h"
#include "widgets/quib/quib_card.h"
#include "widgets/quib/quib_text.h"
#include "widgets/text/labels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace admin_research_detail_screen {

/// The status and the category side by side, at the start of their line.
QWidget *badges(const ReviewResearch &research)
{
    auto *line = new QWidget;
    line->setObjectName(QStringLiteral("researchBadges"));
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto *status
        = new QuibBadge(research.statusLabel, research_review::appearance(research.status.kind));
    status->setObjectName(QStringLiteral("researchStatus"));
    row->addWidget(status);
    if (research.category) {
        auto *category = new QuibBadge(*research.category, QuibAppearance::neutral);
        category->setObjectName(QStringLiteral("researchCategory"));
        row->addWidget(category);
    }
    // The stretch takes up the spare width, so the badges keep their own size at the start of the
    // line.
    row->addStretch(1);
    return line;
}

AdminResearchRepository &repository()
{
    return providers().read(adminResearchRepositoryProvider);
}

// Picks the statuses for which offerDecisions() gives the full choice of Changes, Reject and
// Publish. A status not listed here falls to the default, and unless it is Published it gets
// Publish alone.
bool withAuthor(ReviewStatus status)
{
    switch (status) {
    case ReviewStatus::Submitted:
    case ReviewStatus::UnderReview:
    case ReviewStatus::ChangesRequested:
        return true;
    default:
        return false;
    }
}

} // namespace admin_research_detail_screen

AdminResearchDetailScreen::AdminResearchDetailScreen(qint64 id, QWidget *parent)
    : AdminDetailPage(QStringLiteral("Review"), parent)
    , m_id(id)
    , m_delete(addTitleAction(
          QStringLiteral("delete_outline"), QStringLiteral("Delete"), [this] { remove(); }))
    , m_strip(new QWidget)
{
    m_delete->setObjectName(QStringLiteral("deleteResearch"));
    // Nothing that changes the research is offered before it has loaded: the title action is
    // withheld here and the strip hidden below, until fill() knows canManage.
    offerTitleActions(false);
    // The holder has no room of its own: without the strip (no right to manage) it takes none.
    auto *holder = new QWidget;
    auto *holding = new QVBoxLayout(holder);
    holding->setContentsMargins(0, 0, 0, 0);
    // The strip was created without a parent; adding it to the holder's layout makes the holder
    // its parent and owner.
    holding->addWidget(m_strip);
    m_strip->setObjectName(QStringLiteral("decisionBar"));
    // A plain QWidget needs this attribute to paint its style sheet's background reliably. The
    // rule is bound to the object name, so it does not spread to the buttons inside the strip.
    m_strip->setAttribute(Qt::WA_StyledBackground);
    m_strip->setStyleSheet(
        QStringLiteral("#decisionBar { background: %1; border-top: 1px solid %2; }")
            .arg(ThemeColors::background.name(), ThemeColors::outlineVariant.name()));
    auto *row = new QHBoxLayout(m_strip);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(12);
    m_strip->hide();
    setBottomBar(holder);
    watch(adminResearchDetailProvider(id),
        [this](const ReviewResearchDetail &detail, AdminDetailColumn &column) {
            fill(detail, column);
        });
}

AdminResearchDetailScreen::~AdminResearchDetailScreen() = default;

void AdminResearchDetailScreen::fill(const ReviewResearchDetail &detail, AdminDetailColumn &column)
{
    using namespace admin_research_detail_screen;
    const ReviewResearch &research = detail.research;
    column.addTitle(research.title)->setObjectName(QStringLiteral("researchTitle"));
    column.addWidget(badges(research));
    column
        .addFacts({ { QStringLiteral("Author"), research.author.value_or(QStringLiteral("—")) },
            { QStringLiteral("Email"), detail.authorEmail },
            { QStringLiteral("Reviewer"), research.reviewer },
            { QStringLiteral("Chapters"), QString::number(detail.chapters.size()) } })
        ->setObjectName(QStringLiteral("researchFacts"));
    // A missing summary and an empty one are treated alike: the heading is left out too. The
    // review note below follows the same rule.
    if (detail.summary && !detail.summary->isEmpty()) {
        column.addSection(QStringLiteral("Summary"));
        QLabel *summary = labels::text(*detail.summary, AppTheme::TextRole::bodyMedium);
        summary->setObjectName(QStringLiteral("researchSummary"));
        summary->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        column.addWidget(summary);
    }
    if (detail.reviewNote && !detail.reviewNote->isEmpty()) {
        QLabel *note = note_box::amber(QStringLiteral("Last review note: ") + *detail.reviewNote);
        note->setObjectName(QStringLiteral("reviewNote"));
        column.addWidget(note);
    }
    column.addSection(QStringLiteral("Content"));
    if (detail.chapters.empty()) {
        QLabel *none
            = labels::text(QStringLiteral("No chapters yet."), AppTheme::TextRole::bodyMedium);
        none->setObjectName(QStringLiteral("noChapters"));
        column.addWidget(none);
    }
    for (const ReviewChapter &chapter : detail.chapters) {
        column.addWidget(review_content::chapterCard(chapter));
    }
    if (!detail.history.empty()) {
        column.addSection(QStringLiteral("Review history"))
            ->setObjectName(QStringLiteral("historyLabel"));
        column.addWidget(review_content::historyCard(detail.history));
    }
    // The right to manage comes with each load, so the title action and the strip are both set
    // again here. The buttons are built in either case; without the right they stay unseen in the
    // hidden strip.
    offerTitleActions(detail.canManage);
    offerDecisions(research.status.kind);
    m_strip->setVisible(detail.canManage);
}

void AdminResearchDetailScreen::offerDecisions(ReviewStatus status)
{
    // The old buttons go before new ones are added, otherwise a second load would line up both
    // sets. Deleting a widget also takes it out of its layout, and a QPointer whose button is
    // already gone yields null, which delete accepts.
    for (const QPointer<QuibButton> &button : std::as_const(m_buttons)) {
        delete button.data();
    }
    m_buttons.clear();
    using Act = void (AdminResearchDetailScreen::*)();
    // Builds one button and appends it to both the layout and m_buttons, so the order of the calls
    // below is the order from left to right. Equal stretch factors let the buttons share the
    // strip's width.
    auto add = [this](const QString &label, QuibVariant variant, Act act, bool spins = false) {
        auto *button = new QuibButton(
            label, [this, act] { (this->*act)(); }, variant);
        button->setExpand(true);
        // Kept on the button itself for setBusy() to read. Each set below marks one button, so the
        // bar shows a single spinner whichever decision is running.
        button->setProperty("spinsWhileBusy", spins);
        static_cast<QHBoxLayout *>(m_strip->layout())->addWidget(button, 1);
        m_buttons.append(button);
    };
    if (admin_research_detail_screen::withAuthor(status)) {
        add(QStringLiteral("Changes"), QuibVariant::secondary,
            &AdminResearchDetailScreen::requestChanges);
        add(QStringLiteral("Reject"), QuibVariant::danger, &AdminResearchDetailScreen::reject);
        add(QStringLiteral("Publish"), QuibVariant::success, &AdminResearchDetailScreen::approve,
            true);
    } else if (status == ReviewStatus::Published) {
        add(QStringLiteral("Unpublish"), QuibVariant::secondary,
            &AdminResearchDetailScreen::unpublish, true);
    } else {
        add(QStringLiteral("Publish"), QuibVariant::success, &AdminResearchDetailScreen::approve,
            true);
    }
    // New buttons start out enabled. If the research loads while an action is still running, this
    // puts them into the busy state at once.
    setBusy(m_busy);
}

// The one place that changes m_busy. AdminAction calls it at the start and end of the work, and
// offerDecisions() calls it with the current value to bring fresh buttons into line.
void AdminResearchDetailScreen::setBusy(bool busy)
{
    m_busy = busy;
    m_delete->setEnabled(!busy);
    for (const QPointer<QuibButton> &button : std::as_const(m_buttons)) {
        // The list holds guarded pointers, so a button destroyed elsewhere reads as null and is
        // passed over.
        if (!button) {
            continue;
        }
        button->setEnabled(!busy);
        if (button->property("spinsWhileBusy").toBool()) {
            button->setBusy(busy);
        }
    }
}

// The only decision whose text is required, since the author has to be told what to change. The
// first text labels the confirming button and the second is the prompt's title; both are QStrings,
// so swapping them would still compile.
void AdminResearchDetailScreen::requestChanges()
{
    decideWithReason(ReviewDecision::requestChanges, QStringLiteral("Send to author"),
        QStringLiteral("Request changes"),
        { .hint = QStringLiteral("What should the author change?"),
            .required = true,
            .variant = QuibVariant::primary });
}

void AdminResearchDetailScreen::reject()
{
    decideWithReason(ReviewDecision::reject, QStringLiteral("Reject"),
        QStringLiteral("Reject research"),
        { .hint = QStringLiteral("Reason (optional)"),
            .required = false,
            .variant = QuibVariant::danger });
}

// Serves each "Publish" button, both during a review and for a status such as a draft, and always
// sends ReviewDecision::approve. The note may be left empty.
void AdminResearchDetailScreen::approve()
{
    decideWithReason(ReviewDecision::approve, QStringLiteral("Publish"),
        QStringLiteral("Approve and publish"),
        { .hint = QStringLiteral("Note to the author (optional)"),
            .required = false,
            .variant = QuibVariant::success });
}

void AdminResearchDetailScreen::unpublish()
{
    // The method is public, so disabled buttons alone would not stop a second action from
    // starting; this check does.
    if (m_busy) {
        return;
    }
    decisionAction()
        .confirm({ .title = QStringLiteral("Unpublish?"),
            .message = QStringLiteral("Readers will no longer see this research. You can "
                                      "publish it again later."),
            .confirmLabel = QStringLiteral("Unpublish"),
            .variant = QuibVariant::danger })
        .send([id = m_id] {
            // This prompt only asks yes or no, so there is never a comment to send with the
            // decision.
            return admin_research_detail_screen::repository().decide(
                id, ReviewDecision::unpublish, std::nullopt);
        });
}

// The shared path of requestChanges(), reject() and approve(): one prompt, then one decide() call.
// For example, approving with "Well done" sends that text, while approving with the field left
// empty sends std::nullopt.
void AdminResearchDetailScreen::decideWithReason(
    ReviewDecision decision, QString confirmLabel, QString title, ReasonPrompt prompt)
{
    if (m_busy) {
        return;
    }
    decisionAction()
        .reason(std::move(confirmLabel), std::move(title), std::move(prompt))
        .sendText([id = m_id, decision](QString comment) {
            // An empty optional text goes as no comment at all.
            return admin_research_detail_screen::repository().decide(
                id, decision, comment.isEmpty() ? std::nullopt : std::optional<QString>(comment));
        });
}

// Returns a half-built action, to which the caller adds its prompt and its sending step. Busy
// state and refresh are set here so that every decision treats them alike.
AdminAction AdminResearchDetailScreen::decisionAction()
{
    // The research loads again and its buttons follow the status the server gave it.
    return AdminAction(this)
        .busy([this](bool busy) { setBusy(busy); })
        .refresh({ adminResearchDetailProvider(m_id) });
}

// Does not build on decisionAction(), because that would load the research again after it has been
// deleted. It closes the page instead, and the reason is required.
void AdminResearchDetailScreen::remove()
{
    if (m_busy) {
        return;
    }
    AdminAction(this)
        .reason(QStringLiteral("Delete"), QStringLiteral("Delete research"),
            { .hint = QStringLiteral("Why is it being deleted?"),
                .required = true,
                .variant = QuibVariant::danger })
        .busy([this](bool busy) { setBusy(busy); })
        .closePage() // the queue loads again as the page goes
        .sendText([id = m_id](QString reason) {
            return admin_research_detail_screen::repository().remove(id, reason);
        });
}
