#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;

/// A text field of a form: its caption above, the input, and its error text beneath (shown
/// only while set, with the input's error border).
class FormField : public QWidget
{
    Q_OBJECT

public:
    explicit FormField(const QString &caption, QWidget *parent = nullptr);

    [[nodiscard]] QLineEdit *input() const { return m_input; }
    [[nodiscard]] QString text() const;
    void setText(const QString &text);

    void setError(const QString &text);
    void clearError();
    [[nodiscard]] QString error() const;
    [[nodiscard]] bool hasError() const;

    [[nodiscard]] QLabel *captionLabel() const { return m_caption; }
    [[nodiscard]] QLabel *errorLabel() const { return m_error; }

private:
    QLabel *m_caption;
    QLineEdit *m_input;
    QLabel *m_error;
};
