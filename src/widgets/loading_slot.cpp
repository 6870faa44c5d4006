/*
 * Shows a spinner in a box of fixed height, awaits the fetch, and swaps the box for the widget
 * made from the bytes or from the error message.
 */
#include "widgets/loading_slot.h"

#include "core/action_runner.h"
#include "widgets/spinner.h"

#include <QPointer>
#include <QVBoxLayout>

LoadingSlot::LoadingSlot(int loadingHeight, int spinnerSize, QWidget *parent)
    : QWidget(parent)
    , m_column(new QVBoxLayout(this))
    , m_shown(new QWidget)
{
    m_column->setContentsMargins(0, 0, 0, 0);
    m_shown->setFixedHeight(loadingHeight);
    auto *centre = new QVBoxLayout(m_shown);
    centre->addWidget(new Spinner(spinnerSize), 0, Qt::AlignCenter);
    m_column->addWidget(m_shown);
}

void LoadingSlot::load(Fetch fetch, MakeShown onBytes, MakeFailure onFailure)
{
    // The slot may be destroyed while the fetch is awaited; the pointer is then null and the bytes
    // are dropped.
    const QPointer<LoadingSlot> self(this);
    actions::run(this,
        [self, fetch = std::move(fetch), onBytes = std::move(onBytes)]() -> QCoro::Task<> {
            const QByteArray bytes = co_await fetch();
            if (self) {
                self->replaceShown(onBytes(bytes));
            }
        },
        { .onError = [this, onFailure = std::move(onFailure)](const QString &message,
                         const ApiException *) { replaceShown(onFailure(message)); } });
}

void LoadingSlot::replaceShown(QWidget *widget)
{
    // replaceWidget() hands back the old layout item, which the caller owns. Deleting the item
    // does not delete its widget, so m_shown is deleted separately.
    delete m_column->replaceWidget(m_shown, widget);
    delete m_shown;
    m_shown = widget;
}
