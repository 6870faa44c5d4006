#pragma once

#include <QAbstractButton>
#include <QColor>

/// One tappable entry of a settings-style card: an icon, a label and, optionally, a small
/// icon at the end (a chevron, an open-in-new-window mark). A disabled row is faded.
class ActionRow : public QAbstractButton
{
    Q_OBJECT

public:
    struct Look
    {
        QString icon;
        QColor iconColor;
        QColor textColor;
        QFont::Weight weight = QFont::Normal;
        /// Empty for none.
        QString trailingIcon;
    };

    ActionRow(const QString &label, Look look, QWidget *parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    [[nodiscard]] QFont labelFont() const;

    Look m_look;
};
