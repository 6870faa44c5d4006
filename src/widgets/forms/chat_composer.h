#pragma once

#include <QWidget>

class QAbstractButton;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QToolButton;
class ChatSendButton;

/// The bar under the chat list: attach button, message field (Enter sends unless told otherwise)
/// and send button,
/// with the progress of a file upload above them while one runs.
class ChatComposer : public QWidget
{
    Q_OBJECT

public:
    explicit ChatComposer(QWidget *parent = nullptr);

    [[nodiscard]] QString text() const;
    void setText(const QString &text);
    void clear();

    /// Disables the attach and send buttons and turns the send button's spinner; the field
    /// stays editable.
    void setSending(bool sending);
    [[nodiscard]] bool isSending() const { return m_sending; }
    /// Shows how much of a file went out; hidden again by hideUploadProgress().
    void setUploadProgress(qint64 sent, qint64 total);
    void hideUploadProgress();

    [[nodiscard]] QPlainTextEdit *field() const { return m_field; }
    [[nodiscard]] QToolButton *attachButton() const { return m_attach; }
    [[nodiscard]] QAbstractButton *sendButton() const;

    /// Off: Enter starts a new line and only the send button sends (a comment box).
    void setEnterSends(bool on) { m_enterSends = on; }

Q_SIGNALS:
    void sendRequested();
    void attachRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void fitFieldHeight();

    QToolButton *m_attach;
    QPlainTextEdit *m_field;
    ChatSendButton *m_send;
    QWidget *m_upload;
    QProgressBar *m_uploadBar;
    QLabel *m_uploadLabel;
    bool m_sending = false;
    bool m_enterSends = true;
};
