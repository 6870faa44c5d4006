/*
 * Pairs a text field that grows from one to three lines with a round send button, and signals when
 * the user wants to send. Enter and the button both emit submitted, which carries no text; nothing
 * here empties the field at that point, so the message stays until clear is called. The field's
 * height is worked out again on every text change and, through an event filter, when its font or
 * style changes.
 */
#include "features/learning/live/live_composer.h"

#include "theme/icons.h"
#include "theme/theme_colors.h"

#include <QAbstractTextDocumentLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QToolButton>

namespace live_composer {

constexpr int kMaxLines = 3;
constexpr int kButton = 38;

// A radius of 38 / 2 = 19 turns the square button into a circle. While unavailable, the hover
// colour equals the normal one, so the button does not react to the pointer.
QString sendButtonSheet(bool available)
{
    return QStringLiteral("QToolButton { background-color: %1; border: none; border-radius: %2px; }"
                          "QToolButton:hover { background-color: %3; }")
        .arg((available ? ThemeColors::primary : ThemeColors::liveControl).name())
        .arg(kButton / 2)
        .arg((available ? ThemeColors::overlay(ThemeColors::primary, ThemeColors::onLive, 0.12)
                        : ThemeColors::liveControl)
                 .name());
}

} // namespace live_composer

LiveComposer::LiveComposer(QWidget *parent)
    : QWidget(parent)
    , m_field(new QPlainTextEdit(this))
    , m_send(new QToolButton(this))
{
    using namespace live_composer;
    setObjectName(QStringLiteral("liveComposer"));
    m_field->setObjectName(QStringLiteral("liveComposerField"));
    // Tab moves the focus on instead of being typed into the message.
    m_field->setTabChangesFocus(true);
    m_field->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_field->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The filter sees key presses before the field does, which lets Enter send instead of starting
    // a new line.
    m_field->installEventFilter(this);
    connect(m_field, &QPlainTextEdit::textChanged, this, &LiveComposer::fitHeight);

    m_send->setObjectName(QStringLiteral("liveComposerSend"));
    m_send->setIcon(Icons::icon(u"send", ThemeColors::onLive, 20));
    m_send->setIconSize({ 20, 20 });
    m_send->setFixedSize(kButton, kButton);
    m_send->setToolTip(QStringLiteral("Send"));
    m_send->setAccessibleName(QStringLiteral("Send"));
    m_send->setCursor(Qt::PointingHandCursor);
    connect(m_send, &QToolButton::clicked, this, &LiveComposer::submitted);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 6, 12, 8);
    layout->setSpacing(8);
    // Aligned to the bottom, the button stays beside the last line as the field grows.
    layout->addWidget(m_field, 1, Qt::AlignBottom);
    layout->addWidget(m_send, 0, Qt::AlignBottom);
    setAvailable(true);
    // No text has changed yet, so the first height has to be set by hand.
    fitHeight();
}

QString LiveComposer::text() const
{
    return m_field->toPlainText();
}

void LiveComposer::clear()
{
    m_field->clear();
}

void LiveComposer::setHint(const QString &hint)
{
    if (hint != m_field->placeholderText()) {
        m_field->setPlaceholderText(hint);
        // The field repaints its hint only when the hint appears or goes, not when it changes.
        m_field->viewport()->update();
    }
}

QString LiveComposer::hint() const
{
    return m_field->placeholderText();
}

// Only the enabled state and the button's colours change; text already typed is kept.
void LiveComposer::setAvailable(bool available)
{
    m_available = available;
    m_field->setEnabled(available);
    m_send->setEnabled(available);
    m_send->setStyleSheet(live_composer::sendButtonSheet(available));
}

bool LiveComposer::eventFilter(QObject *watched, QEvent *event)
{
    // The style sheet gives the field its font and frame only when it is polished.
    if (watched == m_field
        && (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange
            || event->type() == QEvent::Polish)) {
        fitHeight();
    }
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Shift with Enter goes through to the field and starts a new line. Other modifiers still
        // send, including the keypad flag that comes with the keypad's Enter.
        if (enter && !(key->modifiers() & Qt::ShiftModifier)) {
            Q_EMIT submitted();
            // Reports the key as handled, so the field adds no line break to the message.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void LiveComposer::fitHeight()
{
    // One to three lines of the field, wrapped lines counted: the plain text layout measures
    // its height in lines.
    const int laidOut = int(m_field->document()->documentLayout()->documentSize().height());
    // An empty field still gets one line; seven laid-out lines are held at 3 and the rest is
    // reached by scrolling.
    const int lines = std::clamp(laidOut, 1, live_composer::kMaxLines);
    // With a line spacing of 16, a document margin of 4 and a frame of 1, two lines give 32 + 8 +
    // 2 + 2 = 44 pixels.
    const int height = lines * m_field->fontMetrics().lineSpacing()
        + int(2 * m_field->document()->documentMargin()) + 2 * m_field->frameWidth() + 2;
    m_field->setFixedHeight(height);
}
