#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QVariant>
#include <QWidget>

class QScrollArea;
class QVariantAnimation;

/// A modal sheet rising from the window's bottom edge: a drag handle over the content, at most
/// 85 % of the window's height (the content scrolls when longer), the window dimmed behind.
/// Escape, a click outside it or dragging the handle down dismisses it. It takes the keyboard
/// while open and gives it back to where it was when it closes.
///
///     const QVariant picked = co_await BottomSheet::open(this, list);
///     // Buttons that must stay in view while a long body scrolls go in a footer:
///     const QVariant answer = co_await BottomSheet::open(this, body, buttonRow);
///     // inside the content: BottomSheet::closeSheetOf(row, position);
class BottomSheet : public QWidget
{
    Q_OBJECT

public:
    static constexpr double kMaxHeightFactor = 0.85;
    static constexpr int kMaxWidth = 640;

    /// Shows `content` (the sheet takes it) over `anywhere`'s window. Ends with the result the
    /// sheet was closed with; a null QVariant when it was dismissed or its window went.
    [[nodiscard]] static QCoro::Task<QVariant> open(QWidget *anywhere, QWidget *content);
    /// The same with `footer` (the sheet takes it) under the content: it stays in view while
    /// the content scrolls. Inside it, closeSheetOf() works as inside the content.
    [[nodiscard]] static QCoro::Task<QVariant> open(
        QWidget *anywhere, QWidget *content, QWidget *footer);

    /// The open sheet holding `widget`, or null.
    [[nodiscard]] static BottomSheet *of(QWidget *widget);
    /// Closes the sheet holding `widget` with `result`; false when no open sheet holds it.
    static bool closeSheetOf(QWidget *widget, const QVariant &result = {});

    /// Closes the sheet with `result` (only the first close counts).
    void closeWith(const QVariant &result = {});

    [[nodiscard]] QWidget *content() const { return m_content; }
    /// The visible sheet (handle and content), for geometry checks.
    [[nodiscard]] QWidget *panel() const { return m_panel; }
    /// The scrolling part that holds the content.
    [[nodiscard]] QScrollArea *body() const { return m_scroll; }
    /// Null for a sheet without one.
    [[nodiscard]] QWidget *footer() const { return m_footer; }
    [[nodiscard]] bool isClosing() const { return m_closing; }

    ~BottomSheet() override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class Outcome;
    class Handle;

    BottomSheet(QWidget *window, QWidget *content, QWidget *footer);
    [[nodiscard]] static QCoro::Task<QVariant> present(
        QWidget *anywhere, QWidget *content, QWidget *footer);
    /// The first control inside that takes Tab, or null.
    [[nodiscard]] QWidget *firstControl() const;
    void giveFocusBack();

    void place();
    [[nodiscard]] int panelHeight(int width) const;
    void setDrag(int offset);
    void endDrag();

    QWidget *m_content;
    QWidget *m_footer;
    /// Had the keyboard before the sheet took it.
    QPointer<QWidget> m_focusBefore;
    QWidget *m_panel;
    Handle *m_handle;
    QScrollArea *m_scroll;
    QVariantAnimation *m_animation;
    Outcome *m_outcome;
    qreal m_progress = 0;
    int m_drag = 0;
    bool m_closing = false;
};
