#pragma once

#include <QColor>
#include <QWidget>

class QLabel;

/// A rounded box in a pale colour holding a text (and, when given, an icon before it) in the
/// matching strong colour: a rejection reason, payment instructions, a warning over a page.
/// The text is plain and can be selected.
class Banner : public QWidget
{
    Q_OBJECT

public:
    /// `icon` is a glyph name; empty shows the text alone.
    Banner(const QString &text, QColor background, QColor foreground, const QString &icon = {},
        QWidget *parent = nullptr);

    [[nodiscard]] QLabel *textLabel() const { return m_text; }
    /// Null without an icon.
    [[nodiscard]] QLabel *iconLabel() const { return m_icon; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_background;
    QColor m_border;
    QLabel *m_text;
    QLabel *m_icon = nullptr;
};
