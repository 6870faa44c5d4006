#pragma once

#include <QWidget>

class QLabel;
class QPlainTextEdit;

/// A multi-line text field of a form: caption above, the input (between `minLines` and
/// `maxLines` lines high, growing with its text, scrolling beyond), error text beneath.
class TextAreaField : public QWidget
{
    Q_OBJECT

public:
    TextAreaField(const QString &caption, int minLines, int maxLines, QWidget *parent = nullptr);

    [[nodiscard]] QPlainTextEdit *input() const { return m_input; }
    [[nodiscard]] QString text() const;
    void setText(const QString &text);

    void setError(const QString &text);
    void clearError();
    [[nodiscard]] QString error() const;
    [[nodiscard]] bool hasError() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fitHeight();

    QLabel *m_caption;
    QPlainTextEdit *m_input;
    QLabel *m_error;
    int m_minLines;
    int m_maxLines;
};
