#pragma once

#include <QWidget>

class QLabel;

/// One label/value line of an admin detail card: the caption in a column of fixed width (260
/// from 700 pixels of width on, 120 below), the value beside it, both aligned to the top and
/// wrapping; a caption holding a word wider than its column (an e-mail address) is shortened
/// with an ellipsis instead, whole in its tooltip. The value is shown as plain text, unchanged: an
/// empty value leaves the column blank (callers write "—" themselves where missing should read as
/// missing). A value view (a status badge, say) takes the value's place when given.
class AdminRow : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWideFrom = 700;
    static constexpr int kWideCaption = 260;
    static constexpr int kNarrowCaption = 120;

    /// Takes `valueWidget` when given.
    AdminRow(const QString &label, const QString &value, QWidget *valueWidget = nullptr,
        QWidget *parent = nullptr);

    /// The caption column's width for a row `available` pixels wide.
    [[nodiscard]] static int captionWidthFor(int available);

    [[nodiscard]] QLabel *captionLabel() const { return m_caption; }
    /// The value's label; null when a value view was given.
    [[nodiscard]] QLabel *valueLabel() const { return m_value; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitCaption();

    QString m_captionText;
    QLabel *m_caption;
    QLabel *m_value = nullptr;
};
