#pragma once

#include <QWidget>

class QPlainTextEdit;
class QToolButton;

/// The one message field of a live class, shared by the chat and the questions: one to three
/// lines with a hint, Enter sends (Shift+Enter breaks the line), and a round send button,
/// indigo while the field may send and grey otherwise.
class LiveComposer : public QWidget
{
    Q_OBJECT

public:
    explicit LiveComposer(QWidget *parent = nullptr);

    [[nodiscard]] QString text() const;
    void clear();
    void setHint(const QString &hint);
    [[nodiscard]] QString hint() const;
    /// Disables the field and the button together.
    void setAvailable(bool available);
    [[nodiscard]] bool isAvailable() const { return m_available; }

    [[nodiscard]] QPlainTextEdit *field() const { return m_field; }
    [[nodiscard]] QToolButton *sendButton() const { return m_send; }

Q_SIGNALS:
    void submitted();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fitHeight();

    QPlainTextEdit *m_field;
    QToolButton *m_send;
    bool m_available = true;
};
