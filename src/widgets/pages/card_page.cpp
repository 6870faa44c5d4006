/*
 * Builds a page that paints its own background and holds one scrolling, centred card. The
 * constructor puts the logo and both headings into a single vertical layout inside the card. Later
 * calls to addWidget() append to that same layout, and addLink() goes through addWidget() too, so
 * the order of calls is the order on screen. setHeading() only changes the text of the two labels,
 * which start out empty.
 */
#include "widgets/pages/card_page.h"

#include "theme/theme_colors.h"
#include "widgets/media/brand_logo.h"
#include "widgets/quib/quib_card.h"
#include "widgets/quib/quib_text.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// As wide as the window allows, up to the card's maximum, when centred in the page.
class CenteredCard : public QuibCard
{
public:
    using QuibCard::QuibCard;

    // The card is added with a horizontal alignment, so its layout gives it no more than its
    // hinted width. Hinting the maximum makes it fill the room there is instead of shrinking to
    // its content: a window 360 wide leaves 312 between the two 24 pixel margins, a wide one lets
    // it reach 400.
    QSize sizeHint() const override
    {
        return { CardPage::kMaxCardWidth, QuibCard::sizeHint().height() };
    }
};

QLabel *centredHeadingLabel(
    int pixelSize, QFont::Weight weight, const QColor &color, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    quib::styleText(label, pixelSize, weight, color);
    return label;
}

} // namespace

CardPage::CardPage(QWidget *parent)
    : QWidget(parent)
{
    auto *inner = new QWidget;
    m_content = new QVBoxLayout(inner);
    m_content->setContentsMargins(0, 0, 0, 0);
    m_content->setSpacing(0);
    m_content->addWidget(new BrandLogo(52, 12, inner), 0, Qt::AlignHCenter);
    m_content->addSpacing(16);
    m_title = centredHeadingLabel(22, QFont::Bold, ThemeColors::onSurface, inner);
    m_title->setObjectName(QStringLiteral("title"));
    m_content->addWidget(m_title);
    m_content->addSpacing(4);
    m_subtitle = centredHeadingLabel(13, QFont::Normal, ThemeColors::secondary, inner);
    m_subtitle->setObjectName(QStringLiteral("subtitle"));
    m_content->addWidget(m_subtitle);
    m_content->addSpacing(24);

    auto *column = new QWidget;
    auto *columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(24, 24, 24, 24);
    // This stretch and its twin below the card share the spare height equally, which centres the
    // card. When the card is taller than the viewport both shrink to nothing and the page scrolls.
    columnLayout->addStretch(1);
    auto *card = new CenteredCard(inner, 28);
    card->setMaximumWidth(kMaxCardWidth);
    columnLayout->addWidget(card, 0, Qt::AlignHCenter);
    columnLayout->addStretch(1);

    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the column grow with the viewport; without it the stretches would have no spare height
    // to share.
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(column);
    column->setAutoFillBackground(false); // setWidget() turned it on: the page shows through

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
}

CardPage::~CardPage() = default;

void CardPage::setHeading(const QString &title, const QString &subtitle)
{
    m_title->setText(title);
    m_subtitle->setText(subtitle);
}

void CardPage::addWidget(QWidget *widget, int spacing, Qt::Alignment alignment)
{
    // Zero or a negative spacing adds no gap, so the widget then sits directly under the one
    // before.
    if (spacing > 0) {
        m_content->addSpacing(spacing);
    }
    m_content->addWidget(widget, 0, alignment);
}

QPushButton *CardPage::addLink(const QString &text, const QString &name, int spacing)
{
    // Created without a parent: adding it to the card's layout makes the layout's widget its
    // owner, and the caller only borrows the pointer.
    auto *button = new QPushButton(text);
    button->setObjectName(name);
    button->setProperty("variant", QStringLiteral("text"));
    button->setCursor(Qt::PointingHandCursor);
    // In a dialog, Enter could otherwise press the link as its default button.
    button->setAutoDefault(false);
    addWidget(button, spacing, Qt::AlignHCenter);
    return button;
}

void CardPage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), ThemeColors::surface);
}
