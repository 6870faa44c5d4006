/*
 * Holds one state value and signals each replacement; the signal sits in a plain base class
 * because moc does not support Q_OBJECT in templates.
 */
#pragma once

#include <QObject>
#include <utility>

class StateNotifierBase : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

Q_SIGNALS:
    void stateChanged();
};

/// A controller with one immutable state; every setState() reaches the watchers.
template <typename S> class StateNotifier : public StateNotifierBase
{
public:
    using State = S;

    explicit StateNotifier(S initial)
        : m_state(std::move(initial))
    { }

    [[nodiscard]] const S &state() const { return m_state; }

protected:
    void setState(S state)
    {
        // Stored before the signal, so a directly connected slot reads the new state.
        m_state = std::move(state);
        Q_EMIT stateChanged();
    }

private:
    S m_state;
};
