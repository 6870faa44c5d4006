#pragma once

#include <QWidget>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

/// Where an admin types an account's credentials: masked on one line by default, with a
/// "Show" toggle that opens them on three lines for reading and editing. The text lives in
/// one editor at a time; the other is emptied as the toggle switches.
class CredentialsInput : public QWidget
{
    Q_OBJECT

public:
    explicit CredentialsInput(QWidget *parent = nullptr);
    ~CredentialsInput() override;

    [[nodiscard]] QString text() const;
    void setText(const QString &text);

    [[nodiscard]] bool isTextShown() const;
    void setTextShown(bool shown);

    [[nodiscard]] QLineEdit *maskedEditor() const { return m_masked; }
    [[nodiscard]] QPlainTextEdit *shownEditor() const { return m_shown; }
    [[nodiscard]] QPushButton *toggle() const { return m_toggle; }

private:
    QLineEdit *m_masked;
    QPlainTextEdit *m_shown;
    QPushButton *m_toggle;
    bool m_textShown = false;
};
