#pragma once

#include "data/admin/admin_research_repository.h"
#include "features/admin/admin_action.h"
#include "features/admin/admin_detail_page.h"

#include <QList>
#include <QPointer>

class AdminDetailColumn;
class QToolButton;
class QuibButton;

/// "Review": one research with its facts, summary, last review note, every chapter and its
/// review history. Where the server lets the admin manage it, the decisions its status allows
/// sit in a bar at the foot and "Delete" in the app bar; one decision or deletion runs at a
/// time, and the research loads again after each decision.
class AdminResearchDetailScreen : public AdminDetailPage
{
    Q_OBJECT

public:
    explicit AdminResearchDetailScreen(qint64 id, QWidget *parent = nullptr);
    ~AdminResearchDetailScreen() override;

    [[nodiscard]] qint64 researchId() const { return m_id; }
    [[nodiscard]] bool isBusy() const { return m_busy; }
    [[nodiscard]] QToolButton *deleteButton() const { return m_delete; }
    /// The decisions' bar; shown only for a research the admin may manage.
    [[nodiscard]] QWidget *decisionBar() const { return m_strip; }
    /// The decision buttons, left to right.
    [[nodiscard]] const QList<QPointer<QuibButton>> &decisionButtons() const { return m_buttons; }

    void requestChanges();
    void reject();
    void approve();
    void unpublish();
    void remove();

private:
    void fill(const ReviewResearchDetail &detail, AdminDetailColumn &column);
    /// The bar's buttons for `status`.
    void offerDecisions(ReviewStatus status);
    /// Asks with `title`, then sends `decision` with what was typed.
    void decideWithReason(
        ReviewDecision decision, QString confirmLabel, QString title, ReasonPrompt prompt);
    /// A decision: busy while it runs, the research loaded again after it.
    [[nodiscard]] AdminAction decisionAction();
    void setBusy(bool busy);

    qint64 m_id;
    bool m_busy = false;
    QToolButton *m_delete;
    QWidget *m_strip;
    QList<QPointer<QuibButton>> m_buttons;
};
