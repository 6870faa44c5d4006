#pragma once

#include <QTextEdit>

/// Outside text that keeps its lines (stack traces, raw messages): read-only plain text in a
/// small fixed-width font at one and a half times the line height, never wrapped. The view is
/// as tall as its lines; a line wider than the view scrolls sideways. The text can be selected
/// and copied.
class MonospaceTextView : public QTextEdit
{
    Q_OBJECT

public:
    static constexpr int kPixelSize = 12;
    /// Percent of the font's line height.
    static constexpr int kLineHeight = 150;

    explicit MonospaceTextView(const QString &text = {}, QWidget *parent = nullptr);

    /// Shows `text` as it is, in place of what was shown.
    void showText(const QString &text);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitHeight();
};
