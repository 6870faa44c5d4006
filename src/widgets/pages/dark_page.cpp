/*
 * Lays a back button and a title over a body on a black ground and closes itself through the
 * application's navigator. The button's click and both keyboard shortcuts end in leave(), so there
 * is one way out. The body is the last item of the vertical layout and takes all the height the
 * bar leaves.
 */
#include "widgets/pages/dark_page.h"

#include "theme/icons.h"
#include "theme/theme_colors.h"
#include "widgets/pages/navigator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

DarkPage::DarkPage(const QString &title, QWidget *parent)
    : QWidget(parent)
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);

    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(8, 8, 16, 8);
    bar->setSpacing(8);
    auto *back = new QToolButton(this);
    back->setObjectName(QStringLiteral("darkPageBack"));
    back->setIcon(Icons::icon(u"arrow_back", ThemeColors::onPrimary));
    back->setIconSize({ 24, 24 });
    back->setAutoRaise(true);
    back->setCursor(Qt::PointingHandCursor);
    back->setToolTip(QStringLiteral("Back"));
    back->setAccessibleName(QStringLiteral("Back"));
    // The radius is half of the fixed 40 pixel size, so the hover ground is a circle. HexArgb
    // keeps the 12% opacity in the colour's name; the plain form would drop the alpha and paint it
    // solid.
    back->setStyleSheet(
        QStringLiteral("QToolButton { border: none; border-radius: 20px; }"
                       "QToolButton:hover { background: %1; }")
            .arg(ThemeColors::withOpacity(ThemeColors::onPrimary, 0.12).name(QColor::HexArgb)));
    back->setFixedSize(40, 40);
    connect(back, &QToolButton::clicked, this, &DarkPage::leave);
    bar->addWidget(back);

    m_title = new QLabel(title, this);
    m_title->setObjectName(QStringLiteral("darkPageTitle"));
    m_title->setTextFormat(Qt::PlainText);
    QFont font = m_title->font();
    font.setPixelSize(18);
    font.setWeight(QFont::DemiBold);
    m_title->setFont(font);
    QPalette palette = m_title->palette();
    palette.setColor(QPalette::WindowText, ThemeColors::onPrimary);
    m_title->setPalette(palette);
    m_title->setStyleSheet(QStringLiteral("color: %1;").arg(ThemeColors::onPrimary.name()));
    m_title->setMinimumWidth(0);
    // The title's own width is ignored, so a long title is cut at the space the bar has left
    // instead of forcing the window wider.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    bar->addWidget(m_title, 1);
    m_layout->addLayout(bar);

    for (const QKeySequence &keys :
        { QKeySequence(Qt::Key_Escape), QKeySequence(QKeySequence::Back) }) {
        auto *shortcut = new QShortcut(keys, this);
        // The keys work only while the focus is in this page or a widget inside it, so a page
        // lying elsewhere in the stack does not answer them.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, &DarkPage::leave);
    }
}

QString DarkPage::title() const
{
    return m_title->text();
}

// The old body is deleted once control is back in the event loop, so it may ask for its own
// replacement from one of its signal handlers.
void DarkPage::setBody(QWidget *body)
{
    if (m_body) {
        m_body->deleteLater();
    }
    m_body = body;
    m_layout->addWidget(body, 1);
}

// Goes through popPage(), which asks no leave guard and ends an awaited page with a null result.
// Without a navigator nothing happens, and the navigator's first page stays open.
void DarkPage::leave()
{
    if (hasAppNavigator()) {
        appNavigator().popPage(this);
    }
}

void DarkPage::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), Qt::black);
}
