/*
 * Shows a text for four seconds in a bar at the bottom of a window. showNotice() finds the
 * top-level window, deletes a bar that is still showing, in whichever window, and creates the new
 * one as a child of its window. The bar places itself, follows the window's resizes through an
 * event filter and deletes itself by timer. g_current is a QPointer, so it turns null when the
 * timer or the window deletes the bar.
 */
#include "widgets/notice.h"

#include "core/log.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPropertyAnimation>
#include <QTimer>
#include <QWidget>

namespace {

constexpr int kShowMs = 4000;
constexpr int kMargin = 24;

/// The floating bar; follows its window's size while shown.
class NoticeBar : public QWidget
{
public:
    NoticeBar(QWidget *window, const QString &text) : QWidget(window)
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
        setStyleSheet(QStringLiteral(
                "#noticeBar { background: #1F2937; border-radius: 8px; }"
                "#noticeText { color: white; font-size: 14px; }"));
        window->installEventFilter(this);
        place();
        show();
        raise();
        // With the bar as context, the call is dropped if the bar is deleted sooner.
        QTimer::singleShot(kShowMs, this, &QObject::deleteLater);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parentWidget() && event->type() == QEvent::Resize) {
            place();
        }
        return QWidget::eventFilter(watched, event);
    }

private:
    void place()
    {
        const QWidget *window = parentWidget();
        // A window 400 wide gives 352; one 150 wide gives 102, which is raised to 120.
        const int width = std::min(560, window->width() - 2 * kMargin);
        setFixedWidth(std::max(width, 120));
        adjustSize();
        // Must follow adjustSize(), which settles the height at the width just fixed.
        move((window->width() - this->width()) / 2, window->height() - height() - kMargin);
    }
};

QPointer<NoticeBar> g_current;

} // namespace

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
