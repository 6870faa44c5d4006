#pragma once

#include <QTextEdit>

/// Outside text shown whole and as written (a visitor's message, a stack trace): read only,
/// selectable, never turned into links or markup, as tall as its text at the width it gets.
/// Unwrapped text keeps its lines; a line wider than the view scrolls sideways.
class PlainTextView : public QTextEdit
{
    Q_OBJECT

public:
    struct Look
    {
        /// Fixed-width letters, for traces and code.
        bool monospace = false;
        /// A multiple of the font's line height.
        qreal lineHeight = 1.0;
        int pixelSize = 14;
        /// Off for text whose lines mean something (traces, code).
        bool wrap = true;
    };

    explicit PlainTextView(const QString &text, Look look, QWidget *parent = nullptr);
    explicit PlainTextView(const QString &text, QWidget *parent = nullptr);

    void setText(const QString &text);
    [[nodiscard]] QString text() const { return toPlainText(); }
    [[nodiscard]] qreal lineHeight() const { return m_look.lineHeight; }
    [[nodiscard]] const Look &look() const { return m_look; }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyLineHeight();
    void fitHeight();

    Look m_look;
};
