/*
 * Slides a sheet up from the bottom of a window over a dimmed backdrop and hands its result to the
 * coroutine that opened it. present() creates the sheet and waits on its Outcome; closeWith()
 * emits the result at once, then the sheet slides out and deletes itself. m_progress, moved by the
 * animation, and m_drag, moved by the handle, together decide in place() how much of the panel
 * shows. m_closing marks a sheet that has given its answer, and further closing or dragging is
 * then ignored.
 */
#include "widgets/prompts/bottom_sheet.h"

#include "core/await_signal.h"
#include "theme/theme_colors.h"
#include "widgets/pages/window_fit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

// The height of the strip that can be grabbed; the pill drawn in it is only 4 high.
constexpr int kHandleArea = 36;
constexpr QSize kHandleSize { 32, 4 };
constexpr int kRadius = 16;
// The panel's layout, panelHeight() and place() all count this padding, so they have to agree on
// it.
constexpr int kBottomPadding = 8;
constexpr int kOpenMs = 250;
constexpr int kCloseMs = 180;
// The window behind is dimmed with black at this opacity once the sheet is up.
constexpr double kScrimOpacity = 0.54;
// Dragging the handle further down than this share of the sheet dismisses it.
constexpr double kDismissShare = 0.3;

/// The white sheet with rounded top corners.
class Panel : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        const QRectF r = rect();
        // The shape reaches kRadius below the widget, where it is clipped, so only the top corners
        // look round.
        path.addRoundedRect(r.adjusted(0, 0, 0, kRadius), kRadius, kRadius);
        painter.fillPath(path, ThemeColors::background);
    }
};

} // namespace

/// Carries the result to whoever awaits the sheet; it outlives the sheet so a sheet that goes
/// with its window still ends the wait.
class BottomSheet::Outcome : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

Q_SIGNALS:
    // Emitted once per sheet: by closeWith() with its result, or with an invalid QVariant after a
    // sheet was destroyed unanswered.
    void finished(const QVariant &result);
};

/// The drag handle: a short pill; dragging it down far enough dismisses the sheet.
class BottomSheet::Handle : public QWidget
{
public:
    explicit Handle(BottomSheet *sheet, QWidget *parent)
        : QWidget(parent)
        , m_sheet(sheet)
    {
        setFixedHeight(kHandleArea);
        setCursor(Qt::OpenHandCursor);
        setAccessibleName(tr("Drag handle"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QRectF pill(QPointF(0, 0), QSizeF(kHandleSize));
        pill.moveCenter(QRectF(rect()).center());
        painter.setPen(Qt::NoPen);
        painter.setBrush(ThemeColors::withOpacity(ThemeColors::secondary, 0.4));
        painter.drawRoundedRect(pill, 2, 2);
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton) {
            // Global coordinates, because the handle moves along with the sheet and a local
            // position would shift under the pointer.
            m_startY = event->globalPosition().y();
            m_dragging = true;
            setCursor(Qt::ClosedHandCursor);
        }
    }

    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (m_dragging) {
            // Upward movement counts as 0, so the sheet cannot be pulled above its open position.
            m_sheet->setDrag(qMax(0, int(event->globalPosition().y() - m_startY)));
        }
    }

    void mouseReleaseEvent(QMouseEvent *) override
    {
        if (m_dragging) {
            m_dragging = false;
            setCursor(Qt::OpenHandCursor);
            m_sheet->endDrag();
        }
    }

private:
    BottomSheet *m_sheet;
    qreal m_startY = 0;
    bool m_dragging = false;
};

BottomSheet::BottomSheet(QWidget *window, QWidget *content, QWidget *footer)
    : QWidget(window)
    , m_content(content)
    , m_footer(footer)
    , m_focusBefore(QApplication::focusWidget())
    , m_outcome(new Outcome)
{
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);

    m_panel = new Panel(this);
    auto *layout = new QVBoxLayout(m_panel);
    layout->setContentsMargins(0, 0, 0, kBottomPadding);
    layout->setSpacing(0);
    m_handle = new Handle(this, m_panel);
    layout->addWidget(m_handle);
    // Shrinks (and scrolls) before the footer below it gives up any of its height.
    m_scroll = new window_fit::ScrollingBody(content, m_panel);
    layout->addWidget(m_scroll, 1);
    if (m_footer) {
        m_footer->setParent(m_panel);
        layout->addWidget(m_footer);
    }

    // Each step stores the progress, moves the panel and repaints the backdrop, whose darkness
    // depends on the progress too.
    m_animation = new QVariantAnimation(this);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_progress = value.toReal();
        place();
        update();
    });
    connect(m_animation, &QVariantAnimation::finished, this, [this] {
        // The same animation opens the sheet and settles it after a short drag; only the closing
        // run may end in deletion.
        if (m_closing) {
            deleteLater();
        }
    });

    // The sheet is no part of the window's layout, so it watches for resizes itself to keep
    // covering the window.
    window->installEventFilter(this);
    setGeometry(window->rect());
    place();
    show();
    raise();
    // Without a control to focus, the sheet takes the keyboard itself, so Escape still reaches
    // keyPressEvent().
    if (QWidget *first = firstControl()) {
        first->setFocus(Qt::PopupFocusReason);
    } else {
        setFocus(Qt::PopupFocusReason);
    }

    m_animation->setDuration(kOpenMs);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->start();
}

BottomSheet::~BottomSheet()
{
    // Still set only if closeWith() never ran, for example when the window was destroyed with the
    // sheet open.
    if (m_outcome) {
        // Not from inside the destructor: the awaiting code would run amid the teardown.
        Outcome *outcome = m_outcome;
        // The Outcome has no parent, so it survives the sheet until this call runs from the event
        // loop.
        QTimer::singleShot(0, outcome, [outcome] {
            Q_EMIT outcome->finished(QVariant());
            outcome->deleteLater();
        });
    }
}

QCoro::Task<QVariant> BottomSheet::open(QWidget *anywhere, QWidget *content)
{
    return present(anywhere, content, nullptr);
}

QCoro::Task<QVariant> BottomSheet::open(QWidget *anywhere, QWidget *content, QWidget *footer)
{
    return present(anywhere, content, footer);
}

QCoro::Task<QVariant> BottomSheet::present(QWidget *anywhere, QWidget *content, QWidget *footer)
{
    QWidget *window = anywhere ? anywhere->window() : nullptr;
    if (!window) {
        // Both widgets were handed over, so they are deleted here when there is no window to show
        // them in.
        delete content;
        delete footer;
        co_return QVariant();
    }
    // The window owns the sheet. After the wait the sheet may be gone, so nothing below touches
    // it.
    auto *sheet = new BottomSheet(window, content, footer);
    const std::optional<QVariant> result
        = co_await awaitSignal(sheet->m_outcome, &Outcome::finished);
    co_return result.value_or(QVariant());
}

BottomSheet *BottomSheet::of(QWidget *widget)
{
    // Stops at the nearest sheet: if that one is already closing the answer is null, even if it
    // stands inside another sheet.
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *sheet = qobject_cast<BottomSheet *>(w)) {
            return sheet->m_closing ? nullptr : sheet;
        }
    }
    return nullptr;
}

bool BottomSheet::closeSheetOf(QWidget *widget, const QVariant &result)
{
    BottomSheet *sheet = of(widget);
    if (!sheet) {
        return false;
    }
    sheet->closeWith(result);
    return true;
}

// Answers the waiting code first and animates afterwards, so the caller does not wait for the
// sheet to slide out.
void BottomSheet::closeWith(const QVariant &result)
{
    if (m_closing) {
        return;
    }
    // Set before the signal goes out, so that a second close from the resumed code returns at
    // once.
    m_closing = true;
    // While sliding out the sheet lets clicks through to the window behind.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Comes before the signal: if the resumed code sets the focus somewhere, this must not take it
    // away again.
    giveFocusBack();

    // The code resumed by the signal may delete the sheet, so this is checked before any member is
    // used again.
    QPointer<BottomSheet> self(this);
    Outcome *outcome = m_outcome;
    // Cleared so that the destructor does not send a second, empty result.
    m_outcome = nullptr;
    Q_EMIT outcome->finished(result);
    outcome->deleteLater();
    if (!self) {
        return;
    }

    m_animation->stop();
    m_animation->setDuration(kCloseMs);
    m_animation->setEasingCurve(QEasingCurve::InCubic);
    // Starts from the current progress, so a sheet closed half open or after a drag does not jump.
    m_animation->setStartValue(m_progress);
    m_animation->setEndValue(0.0);
    m_animation->start();
}

QWidget *BottomSheet::firstControl() const
{
    // The focus chain is a ring through the whole window, so the walk ends back at the panel and
    // has to skip widgets outside it.
    for (QWidget *candidate = m_panel->nextInFocusChain(); candidate && candidate != m_panel;
         candidate = candidate->nextInFocusChain()) {
        if (m_panel->isAncestorOf(candidate) && candidate->isVisibleTo(m_panel)
            && candidate->isEnabled() && (candidate->focusPolicy() & Qt::TabFocus)) {
            return candidate;
        }
    }
    return nullptr;
}

void BottomSheet::giveFocusBack()
{
    QWidget *focused = QApplication::focusWidget();
    const bool inside = focused && (focused == this || isAncestorOf(focused));
    // Only while the keyboard is still with the sheet: a page opened by its choice keeps it.
    if (!inside && focused) {
        return;
    }
    // The earlier widget may have been deleted, hidden or disabled meanwhile; then the sheet
    // merely drops the focus.
    if (m_focusBefore && m_focusBefore->isVisible() && m_focusBefore->isEnabled()
        && !isAncestorOf(m_focusBefore)) {
        m_focusBefore->setFocus(Qt::PopupFocusReason);
    } else if (inside) {
        focused->clearFocus();
    }
    if (hasFocus()) {
        clearFocus();
    }
}

void BottomSheet::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The dimming follows the slide: at half progress the opacity is 0.54 * 0.5 = 0.27.
    painter.fillRect(rect(), ThemeColors::withOpacity(Qt::black, kScrimOpacity * m_progress));
}

void BottomSheet::mousePressEvent(QMouseEvent *event)
{
    if (!m_panel->geometry().contains(event->position().toPoint())) {
        closeWith();
    }
    // Accepted on the panel as well, so a press that no control took does not travel on to the
    // window behind.
    event->accept();
}

void BottomSheet::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        closeWith();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool BottomSheet::focusNextPrevChild(bool next)
{
    // Focus stays inside the sheet while it is open: the window behind is not reachable.
    QWidget *start = QApplication::focusWidget();
    // With the focus outside the sheet or nowhere, the search starts from the sheet itself.
    if (!start || !(start == this || isAncestorOf(start))) {
        start = this;
    }
    QWidget *candidate = start;
    do {
        candidate = next ? candidate->nextInFocusChain() : candidate->previousInFocusChain();
        if (candidate != this && isAncestorOf(candidate) && candidate->isVisibleTo(this)
            && candidate->isEnabled() && (candidate->focusPolicy() & Qt::TabFocus)) {
            candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            // The control may be scrolled out of the body's visible part.
            m_scroll->ensureWidgetVisible(candidate);
            return true;
        }
    } while (candidate && candidate != start);
    // True even when no control was found, so that Qt does not look for one outside the sheet.
    return true;
}

bool BottomSheet::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        place();
    }
    return QWidget::eventFilter(watched, event);
}

int BottomSheet::panelHeight(int width) const
{
    // Wrapped text gets taller as it gets narrower, so such content is measured at the panel's
    // real width.
    const int contentHeight = m_content->hasHeightForWidth() ? m_content->heightForWidth(width)
                                                             : m_content->sizeHint().height();
    const int footerHeight = m_footer ? m_footer->sizeHint().height() : 0;
    // Content of 300 and a footer of 60 give 36 + 300 + 60 + 8 = 404, unless the share of the
    // window allowed below is less.
    const int wanted = kHandleArea + qMax(0, contentHeight) + footerHeight + kBottomPadding;
    return qMin(wanted, int(height() * kMaxHeightFactor));
}

void BottomSheet::place()
{
    const int w = qMin(width(), kMaxWidth);
    const int h = panelHeight(w);
    // The body takes what the handle and the footer leave: it scrolls, they keep their height.
    const int footerHeight = m_footer ? m_footer->sizeHint().height() : 0;
    // If the panel is held to 360 with a footer of 60, the body gets 360 - 36 - 60 - 8 = 256 and
    // scrolls the rest.
    m_scroll->setFixedHeight(qMax(0, h - kHandleArea - footerHeight - kBottomPadding));
    // At progress 0 nothing shows and the panel's top lies on the lower edge; a drag takes its
    // pixels off directly.
    const int shown = int(h * m_progress) - m_drag;
    m_panel->setGeometry((width() - w) / 2, height() - shown, w, h);
}

void BottomSheet::setDrag(int offset)
{
    if (m_closing) {
        return;
    }
    m_drag = offset;
    place();
}

void BottomSheet::endDrag()
{
    if (m_closing) {
        return;
    }
    // For a panel 400 high the limit is 120 pixels: a drag of 100 springs back, one of 150
    // dismisses.
    const bool dismiss = m_drag > m_panel->height() * kDismissShare;
    // Fold the drag into the progress so the sheet moves on from where it was let go.
    if (m_panel->height() > 0) {
        // 100 pixels of 400 turn progress 1 into 0.75, which shows the same 300 pixels once m_drag
        // is 0.
        m_progress = qMax(0.0, m_progress - qreal(m_drag) / m_panel->height());
    }
    m_drag = 0;
    if (dismiss) {
        // m_progress is already lowered, so the closing slide goes on from the dragged position.
        closeWith();
        return;
    }
    m_animation->stop();
    m_animation->setDuration(kOpenMs);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    m_animation->setStartValue(m_progress);
    m_animation->setEndValue(1.0);
    m_animation->start();
}

#include "bottom_sheet.moc"
