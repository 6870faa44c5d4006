#pragma once

#include "models/member/subscription.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

class QLabel;
class QVBoxLayout;

/// The content of the sheet that shows a subscription's login details. It asks the server for
/// them as it is made and keeps them only in its own widgets, so they go when the sheet closes.
class SubscriptionAccessSheet : public QWidget
{
    Q_OBJECT

public:
    enum class State { loading, failed, empty, shown };

    explicit SubscriptionAccessSheet(const Subscription &subscription, QWidget *parent = nullptr);

    /// Opens the sheet for `subscription` over `anywhere`'s window; ends when it closes.
    static QCoro::Task<> open(QWidget *anywhere, Subscription subscription);

    [[nodiscard]] State state() const { return m_state; }
    /// "<product> login".
    [[nodiscard]] QString heading() const;
    /// Puts the whole login text on the clipboard (what "Copy" does).
    void copy();

private:
    void load(qint64 subscriptionId);
    void showState(State state, const QString &credentials = {});

    State m_state = State::loading;
    QLabel *m_heading;
    QVBoxLayout *m_layout;
    QPointer<QWidget> m_body;
    QPointer<QLabel> m_credentials;
};
