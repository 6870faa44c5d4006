#pragma once

#include <QMargins>
#include <QScrollArea>

class QVBoxLayout;

/// A page's content as one column in a vertical scroll area over the page's own background:
/// margins around it, at most a given width and centred, spare height below it.
class ScrollColumn : public QScrollArea
{
    Q_OBJECT

public:
    static constexpr int kFullWidth = QWIDGETSIZE_MAX;
    static constexpr QMargins kMargins { 16, 16, 16, 16 };
    /// A page of one record ends in a wider gap, clear of the window's edge.
    static constexpr QMargins kRecordMargins { 16, 16, 16, 24 };

    /// Takes `content`.
    explicit ScrollColumn(QWidget *content, int maxWidth = kFullWidth, QMargins margins = kMargins,
        QWidget *parent = nullptr);

    /// A column of blocks `spacing` apart to be a ScrollColumn's content (or a record page's),
    /// with no margins of its own: the page's are around it. `*layout` is set to its layout.
    [[nodiscard]] static QWidget *contentColumn(QVBoxLayout **layout, int spacing = 0);

    [[nodiscard]] QWidget *content() const { return m_content; }
    /// Keeps at least `space` pixels below the content (clear of a floating button). Taken
    /// from the page when the column is shown.
    void setEndSpace(int space);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *m_content;
    QMargins m_margins;
    QVBoxLayout *m_column = nullptr;
};
