#pragma once

// The small controls of the research editor.

#include <QAbstractButton>

class QHBoxLayout;

/// A section of a chapter: its heading and word count, tapped to open it; the editor may put
/// buttons of its own at its end (they take their own clicks).
class DraftSectionRow : public QAbstractButton
{
    Q_OBJECT

public:
    DraftSectionRow(const QString &heading, qint64 words, QWidget *parent = nullptr);

    /// Adds `widget` at the row's end.
    void addTrailing(QWidget *widget);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QHBoxLayout *m_layout;
};

/// A count and " words", written the same for every count, one included.
[[nodiscard]] QString wordCountText(qint64 words);
