#pragma once

#include "widgets/lists/card_list_view.h"

#include <QColor>
#include <vector>

/// A short list of one-line rows with small buttons at their end (waiting guests, open polls),
/// as tall as its rows so it sits inside a scrolling page. The row's text is its DisplayRole.
class LiveActionList : public CardListView
{
    Q_OBJECT

public:
    struct Button
    {
        /// An icon-only round button when set, else a text button.
        QString icon;
        QString text;
        QString tooltip;
        QColor colour;
        /// Inert while the screen is busy.
        bool waitsWhileBusy = false;
    };

    explicit LiveActionList(std::vector<Button> buttons, QWidget *parent = nullptr);

    void setModel(QAbstractItemModel *model) override;
    void setBusy(bool busy);
    [[nodiscard]] bool isBusy() const { return m_busy; }
    /// Where button `button` of `row` sits in the viewport.
    [[nodiscard]] QRect buttonRect(int row, int button) const;

Q_SIGNALS:
    void buttonPressed(int row, int button);

private:
    class Delegate;

    void fitRows();

    Delegate *m_delegate;
    bool m_busy = false;
};
