/*
 * Lays one chat message out as a bubble in a row and sizes the bubble to the row's width. The
 * constructor picks one of two children for the frame, a plain label for the user's message or a
 * Markdown view for the rest, and leaves the other pointer null. resizeEvent() later tells the two
 * kinds apart by that pointer, and sets the frame's width itself because it depends on both the
 * row and the text.
 */
#include "features/admin/assistant/ai_bubble.h"

#include "theme/app_theme.h"
#include "theme/theme_colors.h"
#include "widgets/text/markdown_view.h"
#include "widgets/text/text_advance.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

/// The bubble's ground: rounded, on the primary colour or white with a light border.
class AiBubble::Frame : public QWidget
{
public:
    Frame(bool user, QWidget *parent)
        : QWidget(parent)
        , m_user(user)
    { }

protected:
    void paintEvent(QPaintEvent *) override
    {
        using C = ThemeColors;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The 1-pixel pen is centred on the path, so half a pixel of inset keeps the whole border
        // inside the widget.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(m_user ? QPen(Qt::NoPen) : QPen(C::outlineVariant, 1));
        painter.setBrush(m_user ? C::primary : C::background);
        painter.drawRoundedRect(box, kRadius, kRadius);
    }

private:
    bool m_user;
};

AiBubble::AiBubble(const AiMessage &message, QWidget *parent)
    : QWidget(parent)
    , m_message(message)
    , m_frame(new Frame(message.isUser(), this))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 4, 12, 4);
    row->setSpacing(0);
    auto *inside = new QVBoxLayout(m_frame);
    inside->setContentsMargins(14, 10, 14, 10);
    if (message.isUser()) {
        m_label = new QLabel(message.content, m_frame);
        // Left to detect the format, QLabel would render a message that looks like HTML as rich
        // text.
        m_label->setTextFormat(Qt::PlainText);
        m_label->setWordWrap(true);
        m_label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        m_label->setFont(AppTheme::textFont(AppTheme::TextRole::bodyMedium));
        QPalette white = m_label->palette();
        white.setColor(QPalette::WindowText, ThemeColors::onPrimary);
        m_label->setPalette(white);
        inside->addWidget(m_label);
        row->addStretch(1);
        row->addWidget(m_frame);
    } else {
        m_markdown = new MarkdownView(
            message.content, { .selectable = true, .inertLinks = true }, m_frame);
        inside->addWidget(m_markdown);
        row->addWidget(m_frame, 1);
        row->addStretch(0);
    }
}

void AiBubble::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // 24 is the row's left and right margins of 12 each. A row 400 wide gives int(376 * 0.85) =
    // 319; one narrower than 24 gives 0, not a negative width.
    const int widest = std::max(0, int((width() - 24) * kWidthShare));
    if (m_markdown) {
        m_frame->setFixedWidth(widest);
        return;
    }
    // A short message keeps to one line; a long one wraps at the widest a bubble may be.
    int natural = 0;
    for (const QString &line : m_message.content.split(u'\n')) {
        natural = std::max(natural, textAdvance(m_label->font(), line));
    }
    const QMargins padding = m_frame->layout()->contentsMargins();
    // Text 100 wide gives 100 + 14 + 14 + 2 = 130; the 2 spare pixels go beyond the text and its
    // padding.
    m_frame->setFixedWidth(std::min(widest, natural + padding.left() + padding.right() + 2));
}
