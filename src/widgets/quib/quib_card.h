#pragma once

#include <QMargins>
#include <QWidget>
#include <functional>

/// The kit's card: white, 1 px border, radius 12 and a faint shadow around a padded child.
/// With an action it is a button of its own (hover and press feedback, pointer cursor,
/// Enter or Space when focused); with `clip` the child is cut to the rounded border.
///
/// The shadow is painted, not a graphics effect, so long lists of cards stay cheap. It takes
/// a pixel at each side and two below inside the widget's rectangle.
class QuibCard : public QWidget
{
    Q_OBJECT

public:
    QuibCard(QWidget *child, QMargins padding, std::function<void()> onTap = {}, bool clip = false,
        QWidget *parent = nullptr);
    QuibCard(QWidget *child, int padding, std::function<void()> onTap = {}, bool clip = false,
        QWidget *parent = nullptr);
    ~QuibCard() override;

    /// Replaces the child (the previous one is deleted).
    void setChild(QWidget *child);
    [[nodiscard]] QWidget *child() const { return m_child; }
    void setPadding(QMargins padding);
    [[nodiscard]] QMargins padding() const { return m_padding; }
    void setOnTap(std::function<void()> onTap);
    [[nodiscard]] bool isTappable() const { return bool(m_onTap); }
    /// Runs the action as a tap does (a screen reader's press); nothing without one.
    void activate();
    [[nodiscard]] bool clips() const { return m_clip; }

    /// Room the painted shadow takes inside the widget's rectangle.
    static constexpr QMargins kShadowMargins { 1, 0, 1, 2 };
    static constexpr int kRadius = 12;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    class BorderOverlay;

    [[nodiscard]] QRectF cardRect() const;
    void updateLayoutMargins();
    void updateClip();
    void tap();

    QWidget *m_child = nullptr;
    QMargins m_padding;
    std::function<void()> m_onTap;
    bool m_clip = false;
    bool m_hovered = false;
    bool m_pressed = false;
    BorderOverlay *m_overlay = nullptr;
};
