#pragma once

#include <QWidget>

class MaskedTextEdit;
class QPushButton;

/// Where an admin types an account's credentials: three lines, masked until "Show" (an
/// e-mail and a password, or a JSON blob, keep their line breaks either way).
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

    [[nodiscard]] MaskedTextEdit *editor() const { return m_editor; }
    [[nodiscard]] QPushButton *toggle() const { return m_toggle; }

private:
    MaskedTextEdit *m_editor;
    QPushButton *m_toggle;
};
