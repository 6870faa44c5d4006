#pragma once

#include <QWidget>
#include <optional>

class QLabel;
class QuibButton;
class Spinner;

/// The live class's centred message on black: an optional spinner, the text, and an optional
/// button (joining, a failed join, the end of the class).
class LiveMessageView : public QWidget
{
    Q_OBJECT

public:
    explicit LiveMessageView(QWidget *parent = nullptr);

    /// `actionLabel` shows the button; `busy` the spinner.
    void showMessage(const QString &text, const std::optional<QString> &actionLabel, bool busy);
    [[nodiscard]] QString text() const;

Q_SIGNALS:
    void actionTriggered();

private:
    Spinner *m_spinner;
    QLabel *m_text;
    QuibButton *m_action;
};
