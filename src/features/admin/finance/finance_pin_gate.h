#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QuibButton;

/// The lock card of the finance section: the PIN, masked, and "Unlock". The PIN lives only in
/// its field: never in a provider, a notice or a log line; the field goes with the gate.
class FinancePinGate : public QWidget
{
    Q_OBJECT

public:
    explicit FinancePinGate(QWidget *parent = nullptr);

    /// Sends the PIN unless busy or not six characters once trimmed; after an unlock, waits
    /// for the status read anew (which replaces the gate when it says unlocked).
    void submit();

    [[nodiscard]] QLineEdit *field() const { return m_field; }
    [[nodiscard]] QuibButton *unlockButton() const { return m_unlock; }
    /// The text in red under the field; empty while none shows.
    [[nodiscard]] QString error() const;
    [[nodiscard]] bool isBusy() const { return m_busy; }

private:
    void setBusy(bool busy);
    void setError(const QString &text);

    QLineEdit *m_field;
    QLabel *m_error;
    QuibButton *m_unlock;
    bool m_busy = false;
};
