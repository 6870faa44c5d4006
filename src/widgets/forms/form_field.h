#pragma once

#include <QWidget>

class QAction;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

/// A text field of a form: its caption above, the input, and its error text beneath (shown
/// only while set, with the input's error border). One line, or several lines that grow with
/// the text between a least and a most and scroll beyond.
class FormField : public QWidget
{
    Q_OBJECT

public:
    /// A one-line field.
    explicit FormField(const QString &caption, QWidget *parent = nullptr);
    /// A field of `minLines` to `maxLines` lines; line breaks are part of the text.
    FormField(const QString &caption, int minLines, int maxLines, QWidget *parent = nullptr);

    /// The one-line input; null for a field of several lines.
    [[nodiscard]] QLineEdit *input() const { return m_line; }
    /// The input of a field of several lines; null for a one-line field.
    [[nodiscard]] QPlainTextEdit *textArea() const { return m_area; }
    /// The input, whichever kind it is.
    [[nodiscard]] QWidget *editor() const;

    [[nodiscard]] QString text() const;
    void setText(const QString &text);

    /// A small light-grey line under the input (what the field is for); empty hides it.
    void setHelp(const QString &text);
    [[nodiscard]] QLabel *helpLabel() const { return m_help; }

    /// At most `limit` characters typed: typing or pasting beyond it is cut off where it went
    /// in, and a counter ("12/1000") stands at the right under the input. Text given by
    /// setText() is never cut; the counter shows it over the limit, in red.
    void setCharacterLimit(int limit);
    /// Null without a limit.
    [[nodiscard]] QLabel *counterLabel() const { return m_counter; }

    void setError(const QString &text);
    void clearError();
    [[nodiscard]] QString error() const;
    [[nodiscard]] bool hasError() const;

    /// Hides the typed text of a one-line field; `withEye` adds a button at its end that shows
    /// and hides it again.
    void setSecret(bool withEye);
    [[nodiscard]] bool isTextShown() const;
    /// The eye button of a secret field; null without one.
    [[nodiscard]] QAction *eyeAction() const { return m_eye; }

    [[nodiscard]] QLabel *captionLabel() const { return m_caption; }
    [[nodiscard]] QLabel *errorLabel() const { return m_error; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    FormField(const QString &caption, QLineEdit *line, QPlainTextEdit *area, QWidget *parent);
    void showText(bool shown);
    void fitHeight();
    void holdToLimit();

    QLabel *m_caption;
    QLineEdit *m_line;
    QPlainTextEdit *m_area;
    QLabel *m_help = nullptr;
    QLabel *m_counter = nullptr;
    int m_limit = 0;
    int m_lastLength = 0;
    bool m_filling = false;
    QLabel *m_error;
    QAction *m_eye = nullptr;
    int m_minLines = 1;
    int m_maxLines = 1;
};
