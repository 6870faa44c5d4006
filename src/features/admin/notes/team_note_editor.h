#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

class FormField;
class QuibButton;

/// One colour a note can take, as the editor offers it.
class NoteSwatch : public QAbstractButton
{
    Q_OBJECT

public:
    static constexpr int kSize = 28;

    NoteSwatch(const QString &name, const QColor &color, QWidget *parent = nullptr);

    [[nodiscard]] const QString &name() const { return m_name; }
    [[nodiscard]] QSize sizeHint() const override { return { kSize, kSize }; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_name;
    QColor m_color;
};

/// The sheet that writes a note or changes one: its text (no passwords) and one of five
/// colours. "Add note" or "Save note" closes the sheet with {text, colour name}; a text of
/// blanks does nothing.
class TeamNoteEditor : public QWidget
{
    Q_OBJECT

public:
    /// `editing` for a note that exists; `body` and `color` are what the sheet starts with.
    TeamNoteEditor(
        bool editing, const QString &body, const QString &color, QWidget *parent = nullptr);

    [[nodiscard]] const QString &color() const { return m_color; }
    void setColor(const QString &color);
    /// Closes the sheet with the trimmed text and the colour, unless the text is blank.
    void submit();

    [[nodiscard]] FormField *bodyField() const { return m_body; }
    [[nodiscard]] const QList<NoteSwatch *> &swatches() const { return m_swatches; }
    [[nodiscard]] QuibButton *submitButton() const { return m_submit; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    FormField *m_body;
    QList<NoteSwatch *> m_swatches;
    QuibButton *m_submit;
    QString m_color;
};
