/*
 * Floats a text bar near the bottom of a window, one bar at a time for the whole process.
 * showNotice() finds the window, deletes the bar still up and makes a new one, which places, shows
 * and times itself from its constructor. The bar looks up its area once, in the list
 * setNoticeArea() fills, so an area registered later counts from the next notice on.
 */
#include "widgets/prompts/notice.h"

#include "core/log.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPropertyAnimation>
#include <QTimer>
#include <QWidget>
#include <vector>

namespace {

constexpr int kShowMs = 4000;
constexpr int kMargin = 24;

/// The areas notices stand over (see setNoticeArea); a window uses the first of its own.
std::vector<QPointer<QWidget>> g_areas;

QWidget *areaIn(const QWidget *window)
{
    // A deleted widget leaves a null entry; dropping those first keeps area->window() below from
    // being called on null.
    std::erase_if(g_areas, [](const QPointer<QWidget> &area) { return !area; });
    for (const QPointer<QWidget> &area : g_areas) {
        if (area->window() == window) {
            return area;
        }
    }
    return nullptr;
}

/// The floating bar; follows its window's size while shown.
class NoticeBar : public QWidget
{
public:
    NoticeBar(QWidget *window, const QString &text)
        : QWidget(window)
    {
        setObjectName(QStringLiteral("noticeBar"));
        setAttribute(Qt::WA_StyledBackground);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(16, 12, 16, 12);
        auto *label = new QLabel(text, this);
        label->setObjectName(QStringLiteral("noticeText"));
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setAccessibleName(text);
        layout->addWidget(label);
        setStyleSheet(QStringLiteral("#noticeBar { background: #1F2937; border-radius: 8px; }"
                                     "#noticeText { color: white; font-size: 14px; }"));
        window->installEventFilter(this);
        // The area moves and resizes as a sidebar comes and goes, the window staying as it is.
        m_area = areaIn(window);
        if (m_area) {
            m_area->installEventFilter(this);
        }
        place();
        show();
        raise();
        // The bar is the timer's context, so deleting it early for a newer notice also drops this
        // pending call.
        QTimer::singleShot(kShowMs, this, &QObject::deleteLater);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const bool resized = event->type() == QEvent::Resize || event->type() == QEvent::Move;
        if ((watched == parentWidget() || watched == m_area) && resized) {
            place();
        }
        return QWidget::eventFilter(watched, event);
    }

private:
    void place()
    {
        const QRect area = areaRect();
        // An area 500 wide gives 500 - 48 = 452, one 1000 wide gives 560, and one 150 wide gives
        // 102, raised to 120.
        const int width = std::min(560, area.width() - 2 * kMargin);
        setFixedWidth(std::max(width, 120));
        // Wrapped text gets its height from the width, so the width is fixed first and the height
        // used only afterwards.
        adjustSize();
        // QRect::bottom() is top + height - 1, hence the + 1: in a 600 high area at 0, a bar 44
        // high goes to 599 + 1 - 44 - 24 = 532.
        move(area.left() + (area.width() - this->width()) / 2,
            area.bottom() + 1 - height() - kMargin);
    }

    /// Where the bar stands, in its window's coordinates.
    [[nodiscard]] QRect areaRect() const
    {
        QWidget *window = parentWidget();
        // mapTo() needs the window to be an ancestor of the area, which ends if the area is moved
        // to another window.
        if (m_area && m_area->window() == window && m_area->isVisible()) {
            return { m_area->mapTo(window, QPoint(0, 0)), m_area->size() };
        }
        return window->rect();
    }

    QPointer<QWidget> m_area;
};

QPointer<NoticeBar> g_current;

} // namespace

void setNoticeArea(QWidget *area)
{
    g_areas.emplace_back(area);
}

void showNotice(QWidget *anywhere, const QString &text)
{
    QWidget *window = anywhere ? anywhere->window() : nullptr;
    if (!window) {
        zLog() << "notice without a window: " << text;
        return;
    }
    if (g_current) {
        delete g_current.data();
    }
    g_current = new NoticeBar(window, text);
}
