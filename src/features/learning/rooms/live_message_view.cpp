/*
 * Stacks a spinner, a text and a button in a column that two stretches hold in the middle.
 * showMessage() sets all three parts in one call, so nothing of the previous message stays
 * visible, and a press of the button leaves as actionTriggered() for the owner to interpret.
 */
#include "features/learning/rooms/live_message_view.h"

#include "theme/theme_colors.h"
#include "widgets/quib/quib_button.h"
#include "widgets/spinner.h"
#include "widgets/text/labels.h"

#include <QLabel>
#include <QVBoxLayout>

LiveMessageView::LiveMessageView(QWidget *parent)
    : QWidget(parent)
    , m_spinner(new Spinner(36, this))
    , m_text(labels::styled({}, { 15, QFont::Normal, ThemeColors::liveMuted }, this))
    , m_action(new QuibButton(
          {}, [this] { Q_EMIT actionTriggered(); }, QuibVariant::secondary, {}, false, false, this))
{
    m_spinner->setColor(ThemeColors::onLive);
    m_text->setObjectName(QStringLiteral("liveMessageText"));
    m_text->setAlignment(Qt::AlignCenter);
    m_action->setObjectName(QStringLiteral("liveMessageAction"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(48, 24, 48, 24);
    layout->setSpacing(16);
    layout->addStretch(1);
    layout->addWidget(m_spinner, 0, Qt::AlignHCenter);
    // Full width, so a wrapped text gets the height of all its lines.
    layout->addWidget(m_text);
    layout->addWidget(m_action, 0, Qt::AlignHCenter);
    layout->addStretch(1);
}

void LiveMessageView::showMessage(
    const QString &text, const std::optional<QString> &actionLabel, bool busy)
{
    // A hidden widget takes no room in the layout, so the remaining parts are centred again.
    m_spinner->setVisible(busy);
    m_text->setText(text);
    m_action->setVisible(actionLabel.has_value());
    // Without a label the button is already hidden, and the empty text only clears the old one.
    m_action->setText(actionLabel.value_or(QString()));
}

QString LiveMessageView::text() const
{
    return m_text->text();
}
