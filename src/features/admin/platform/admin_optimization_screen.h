#pragma once

#include "widgets/pages/page_scaffold.h"

#include <QList>
#include <QPointer>

class AdminAction;
class AsyncValueViewBase;
class BusyLine;
class QAbstractButton;
struct OptimizationRecommendation;
struct OptimizationState;

/// "AI database optimization": the server's latest scan of the database and its
/// recommendations. An admin starts a new scan and walks each recommendation through its
/// review: approve, run (after seeing the statement) or reject with an optional reason. Every
/// accepted action reloads the scan; one action runs at a time.
class AdminOptimizationScreen : public PageScaffold
{
    Q_OBJECT

public:
    explicit AdminOptimizationScreen(QWidget *parent = nullptr);
    ~AdminOptimizationScreen() override;

    [[nodiscard]] AsyncValueViewBase &view() const { return *m_view; }
    [[nodiscard]] BusyLine *busyLine() const { return m_busyLine; }
    [[nodiscard]] bool isBusy() const { return m_busy; }
    /// The action buttons on screen now ("Run a new scan", "Approve", "Run now", "Reject").
    [[nodiscard]] QList<QAbstractButton *> buttons() const;

private:
    QWidget *build(const OptimizationState &state);
    /// What every action here shares: busy, the server's words (else "Saved."), then the scan
    /// reloads.
    [[nodiscard]] AdminAction action();
    void execute(const OptimizationRecommendation &recommendation);
    void reject(const OptimizationRecommendation &recommendation);
    void setBusy(bool busy);

    AsyncValueViewBase *m_view;
    BusyLine *m_busyLine;
    QList<QPointer<QAbstractButton>> m_buttons;
    bool m_busy = false;
};
