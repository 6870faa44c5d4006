/*
 * Builds the message bar and keeps its field as tall as its text. A change of the document's size
 * leads to fitFieldHeight(), while Enter in the field, caught by the event filter, and a click on
 * the round button both end in sendRequested(). The bar sends nothing itself: it emits signals,
 * and its busy state and upload row change only through setSending(), setUploadProgress() and
 * hideUploadProgress(). The send button paints itself from theme colours and swaps its icon for a
 * spinner while busy.
 */
#include "widgets/forms/chat_composer.h"

#include "theme/app_theme.h"
#include "theme/icons.h"
#include "theme/theme_colors.h"
#include "widgets/spinner.h"

#include <QAbstractButton>
#include <QAbstractTextDocumentLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Also the least height of the field, so a one-line field lines up with the buttons beside it.
constexpr int kButtonSize = 40;
constexpr int kMaxLines = 4;
// Border and padding of the theme's text fields, on each side.
constexpr int kFieldChrome = 9;
// Set on the document and counted again in fitFieldHeight(); both must use the same value or the
// field comes out too short or too tall.
constexpr int kDocumentMargin = 2;
} // namespace

/// The filled round send button; a small spinner stands in for its icon while sending.
class ChatSendButton : public QAbstractButton
{
public:
    explicit ChatSendButton(QWidget *parent)
        : QAbstractButton(parent)
    {
        setFixedSize(kButtonSize, kButtonSize);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setToolTip(QStringLiteral("Send"));
        setAccessibleName(QStringLiteral("Send"));
        m_spinner = new Spinner(18, this);
        m_spinner->setColor(ThemeColors::onPrimary);
        // The spinner is placed by hand, as the button has no layout: (40 - 18) / 2 puts it 11
        // pixels from the left and top.
        m_spinner->move((kButtonSize - 18) / 2, (kButtonSize - 18) / 2);
        m_spinner->hide();
    }

    // Disabling the button blocks a second click while a send runs. m_busy is kept apart from the
    // enabled state so that paintEvent() can tell a busy button from one that is merely disabled.
    void setBusy(bool busy)
    {
        m_busy = busy;
        m_spinner->setVisible(busy);
        setEnabled(!busy);
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = ThemeColors::primary;
        // Only a button disabled for another reason is faded; a busy one keeps its full colour
        // behind the spinner.
        if (!isEnabled() && !m_busy) {
            fill = ThemeColors::withOpacity(fill, 0.5);
        } else if (isDown()) {
            fill = ThemeColors::overlay(fill, ThemeColors::onSurface, 0.15);
        } else if (underMouse()) {
            fill = ThemeColors::overlay(fill, ThemeColors::onSurface, 0.08);
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        // Inset by one pixel so that the smoothed edge is not clipped by the widget's bounds.
        painter.drawEllipse(rect().adjusted(1, 1, -1, -1));
        if (hasFocus()) {
            painter.setPen(QPen(ThemeColors::focusOnPrimary, 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(rect().adjusted(3, 3, -3, -3));
        }
        // The spinner is a child widget drawn over this one, so the icon has to be left out or
        // both would show.
        if (!m_busy) {
            Icons::icon(u"send", ThemeColors::onPrimary, 20)
                .paint(&painter, QRect((width() - 20) / 2 + 1, (height() - 20) / 2, 20, 20));
        }
    }

    void enterEvent(QEnterEvent *event) override
    {
        // The fill depends on underMouse(), so entering and leaving each need a repaint.
        update();
        QAbstractButton::enterEvent(event);
    }
    void leaveEvent(QEvent *event) override
    {
        update();
        QAbstractButton::leaveEvent(event);
    }

private:
    Spinner *m_spinner;
    bool m_busy = false;
};

ChatComposer::ChatComposer(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("chatComposer"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 8, 12, 8);
    column->setSpacing(6);

    m_upload = new QWidget(this);
    auto *uploadRow = new QHBoxLayout(m_upload);
    uploadRow->setContentsMargins(4, 0, 4, 0);
    uploadRow->setSpacing(10);
    m_uploadBar = new QProgressBar(m_upload);
    m_uploadBar->setTextVisible(false);
    // Thousandths rather than percent, so the bar moves in finer steps than the label;
    // setUploadProgress() relies on this range.
    m_uploadBar->setRange(0, 1000);
    m_uploadLabel = new QLabel(m_upload);
    m_uploadLabel->setTextFormat(Qt::PlainText);
    AppTheme::setTextRole(m_uploadLabel, AppTheme::TextRole::bodySmall);
    uploadRow->addWidget(m_uploadBar, 1);
    uploadRow->addWidget(m_uploadLabel);
    // Hidden explicitly, so it stays hidden when the bar is first shown and takes no room in the
    // column.
    m_upload->hide();
    column->addWidget(m_upload);

    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    column->addLayout(row);

    m_attach = new QToolButton(this);
    m_attach->setObjectName(QStringLiteral("chatAttach"));
    m_attach->setIcon(Icons::icon(u"attach_file", ThemeColors::secondary, 24));
    m_attach->setIconSize({ 24, 24 });
    m_attach->setFixedSize(kButtonSize, kButtonSize);
    m_attach->setAutoRaise(true);
    m_attach->setCursor(Qt::PointingHandCursor);
    m_attach->setToolTip(QStringLiteral("Send a photo, video or voice note"));
    m_attach->setAccessibleName(QStringLiteral("Send a photo, video or voice note"));
    connect(m_attach, &QToolButton::clicked, this, &ChatComposer::attachRequested);
    // Aligned to the bottom, like the field and the send button, so the buttons stay by the last
    // line as the field grows.
    row->addWidget(m_attach, 0, Qt::AlignBottom);

    m_field = new QPlainTextEdit(this);
    m_field->setObjectName(QStringLiteral("chatField"));
    m_field->setPlaceholderText(QStringLiteral("Type a message…"));
    m_field->setAccessibleName(QStringLiteral("Message"));
    // Tab moves on to the next widget instead of putting a tab character into the message.
    m_field->setTabChangesFocus(true);
    m_field->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_field->document()->setDocumentMargin(kDocumentMargin);
    m_field->installEventFilter(this);
    // The plain text layout measures its height in lines, wrapped ones included.
    connect(m_field->document()->documentLayout(),
        &QAbstractTextDocumentLayout::documentSizeChanged, this, &ChatComposer::fitFieldHeight);
    row->addWidget(m_field, 1, Qt::AlignBottom);

    m_send = new ChatSendButton(this);
    m_send->setObjectName(QStringLiteral("chatSend"));
    connect(m_send, &QAbstractButton::clicked, this, &ChatComposer::sendRequested);
    row->addWidget(m_send, 0, Qt::AlignBottom);

    // Sets the height for the empty field, without waiting for a first change of the document's
    // size.
    fitFieldHeight();
}

QString ChatComposer::text() const
{
    return m_field->toPlainText();
}

void ChatComposer::setText(const QString &text)
{
    m_field->setPlainText(text);
    // setPlainText() leaves the cursor at the start; moved to the end, typing continues after the
    // given text.
    m_field->moveCursor(QTextCursor::End);
}

void ChatComposer::clear()
{
    m_field->clear();
}

QAbstractButton *ChatComposer::sendButton() const
{
    return m_send;
}

void ChatComposer::setSending(bool sending)
{
    m_sending = sending;
    m_attach->setEnabled(!sending);
    m_send->setBusy(sending);
}

void ChatComposer::setUploadProgress(qint64 sent, qint64 total)
{
    // An unknown or empty total would divide by zero; the row then stays as it was, shown or
    // hidden.
    if (total <= 0) {
        return;
    }
    // Multiplied before dividing, in 64 bits, to keep the fraction: 1234 of 5000 bytes gives 246,
    // shown as 24%. The clamp holds the bar at 1000 if more is reported than the total.
    const int permille = int(std::clamp<qint64>(sent * 1000 / total, 0, 1000));
    m_uploadBar->setValue(permille);
    m_uploadLabel->setText(QStringLiteral("Uploading… %1%").arg(permille / 10));
    m_upload->show();
}

void ChatComposer::hideUploadProgress()
{
    m_upload->hide();
    // Back to zero, so the next upload does not begin with the last one's progress.
    m_uploadBar->setValue(0);
}

bool ChatComposer::eventFilter(QObject *watched, QEvent *event)
{
    if (m_enterSends && watched == m_field && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Return and the keypad's Enter both count. With Shift held the key passes on to the
        // field, which starts a new line; other modifiers do not stop the send.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && !(key->modifiers() & Qt::ShiftModifier)) {
            Q_EMIT sendRequested();
            // Consumed here, or the field would also insert a line break.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ChatComposer::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), ThemeColors::background);
    painter.fillRect(QRect(0, 0, width(), 1), ThemeColors::outlineVariant);
}

// Turns the document's height, counted in lines, into pixels, between one line and kMaxLines. With
// a line spacing of 18, one line gives 18 + 2 * (9 + 2) = 40 and six lines are held at four,
// giving 72 + 22 = 94.
void ChatComposer::fitFieldHeight()
{
    const int lines
        = std::clamp(int(std::ceil(m_field->document()->documentLayout()->documentSize().height())),
            1, kMaxLines);
    // The field grows with its text; only past the last line it grows to does it scroll.
    m_field->setVerticalScrollBarPolicy(
        lines >= kMaxLines ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    const int lineHeight = m_field->fontMetrics().lineSpacing();
    m_field->setFixedHeight(
        std::max(kButtonSize, lines * lineHeight + 2 * (kFieldChrome + kDocumentMargin)));
}
