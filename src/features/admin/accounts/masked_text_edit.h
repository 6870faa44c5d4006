#pragma once

#include <QPlainTextEdit>

/// A text of several lines that can be masked: while masked every character shows as a dot
/// (line breaks stay), in a face of one width so the dots tell nothing of the letters, and
/// nothing can be copied or dragged out of it. Typing works either way.
class MaskedTextEdit : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit MaskedTextEdit(QWidget *parent = nullptr);

    [[nodiscard]] bool isMasked() const { return m_masked; }
    void setMasked(bool masked);

protected:
    void paintEvent(QPaintEvent *event) override;
    [[nodiscard]] QMimeData *createMimeDataFromSelection() const override;

private:
    QColor m_textColor;
    bool m_masked = false;
};
