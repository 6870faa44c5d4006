/*
 * Builds a card from a head that takes clicks and keys and a column that holds the head and, once
 * opened, the body. Input on the head goes through toggle() to setExpanded(), which makes the body
 * on first need, shows or hides it, redraws the chevron and then tells listeners. The body stays
 * in the column after closing, so reopening shows the same widget with its state.
 */
#include "widgets/lists/expandable_card.h"

#include "theme/app_theme.h"
#include "theme/icons.h"
#include "theme/theme_colors.h"
#include "widgets/quib/quib_card.h"
#include "widgets/text/labels.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace expandable_card {

constexpr int kChevron = 24;

} // namespace expandable_card

// The focusable top row of the card. It holds no open or closed state itself: it passes input to
// the card it points back to and paints its own focus ring.
class ExpandableCard::Head : public QWidget
{
public:
    explicit Head(ExpandableCard *card)
        : m_card(card)
    {
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // A press that is dragged off the head and released outside it does not toggle.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
            m_card->toggle();
            event->accept();
            return;
        }
        QWidget::mouseReleaseEvent(event);
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            m_card->toggle();
            event->accept();
            return;
        default:
            // Other keys go to the base class, which ignores them so that they can reach the
            // parent widgets.
            QWidget::keyPressEvent(event);
        }
    }

    void focusInEvent(QFocusEvent *event) override
    {
        // The ring drawn by paintEvent() depends on hasFocus(), so a change of focus in either
        // direction asks for a repaint.
        QWidget::focusInEvent(event);
        update();
    }

    void focusOutEvent(QFocusEvent *event) override
    {
        QWidget::focusOutEvent(event);
        update();
    }

    void paintEvent(QPaintEvent *event) override
    {
        QWidget::paintEvent(event);
        if (!hasFocus()) {
            return;
        }
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(ThemeColors::focus, 2));
        // The 2 px pen is centred on its path, so the path is inset by 1 to keep the whole stroke
        // inside. On a 100 by 40 head it runs from (1, 1) to (99, 39) and paints from 0 to 100 and
        // 0 to 40.
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 6, 6);
    }

private:
    ExpandableCard *m_card;
};

ExpandableCard::ExpandableCard(
    const QString &title, const QString &subtitle, MakeBody makeBody, QWidget *parent)
    : QWidget(parent)
    , m_makeBody(std::move(makeBody))
    , m_head(new Head(this))
    , m_chevron(new QLabel)
    , m_column(new QWidget)
{
    auto *headRow = new QHBoxLayout(m_head);
    headRow->setContentsMargins(4, 4, 4, 4);
    headRow->setSpacing(12);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel *titleLabel = labels::bold(title, AppTheme::TextRole::tileTitle);
    titleLabel->setObjectName(QStringLiteral("expandableTitle"));
    texts->addWidget(titleLabel);
    QLabel *subtitleLabel = labels::text(subtitle, AppTheme::TextRole::tileSubtitle);
    subtitleLabel->setObjectName(QStringLiteral("expandableSubtitle"));
    texts->addWidget(subtitleLabel);
    headRow->addLayout(texts, 1);
    m_chevron->setFixedSize(expandable_card::kChevron, expandable_card::kChevron);
    headRow->addWidget(m_chevron, 0, Qt::AlignVCenter);
    m_head->setAccessibleName(title);
    m_head->setAccessibleDescription(subtitle);

    auto *column = new QVBoxLayout(m_column);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    // The head and the chevron were created without a parent; adding them to the layouts gives
    // them one, and with it an owner.
    column->addWidget(m_head);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new QuibCard(m_column, 12));
    showChevron();
}

ExpandableCard::~ExpandableCard() = default;

void ExpandableCard::setExpanded(bool expanded)
{
    // Setting the state it already has emits nothing and makes no body.
    if (expanded == m_expanded) {
        return;
    }
    m_expanded = expanded;
    // The maker runs at most once as long as it returns a widget, which it must, since the result
    // is used unchecked. A card without a maker still flips its chevron and emits.
    if (expanded && !m_body && m_makeBody) {
        m_body = m_makeBody();
        m_body->setParent(m_column);
        // The cast relies on the constructor having given m_column a QVBoxLayout. The body lands
        // below the head, and the column owns it.
        static_cast<QVBoxLayout *>(m_column->layout())->addWidget(m_body);
    }
    if (m_body) {
        m_body->setVisible(expanded);
    }
    showChevron();
    // Emitted last, so listeners find the body and chevron already in the new state.
    Q_EMIT expandedChanged(expanded);
}

void ExpandableCard::showChevron()
{
    const QString icon = m_expanded ? QStringLiteral("expand_less") : QStringLiteral("expand_more");
    m_chevron->setPixmap(Icons::pixmap(
        icon, ThemeColors::secondary, expandable_card::kChevron, m_chevron->devicePixelRatioF()));
}
