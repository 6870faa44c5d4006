/*
 * Small builders that give the research screens the same text styles, cards and spacing. Each
 * returns a new widget for the caller to place in a layout or under a parent, and none keeps any
 * state. The card builders rest on the text ones, and object names are set here so that widgets
 * can be found by name.
 */
#include "features/research/research_widgets.h"

#include "theme/app_theme.h"
#include "theme/theme_colors.h"
#include "widgets/lists/card_delegate.h"
#include "widgets/progress_line.h"
#include "widgets/quib/quib_card.h"
#include "widgets/text/labels.h"

#include <QAbstractButton>
#include <QKeySequence>
#include <QLabel>
#include <QVBoxLayout>

namespace research_ui {

QLabel *accentLine(const QString &text, QWidget *parent)
{
    return labels::styled(text, { 12, QFont::DemiBold, ThemeColors::primary }, parent);
}

QLabel *boldLine(const QString &text, QWidget *parent)
{
    return labels::bold(text, AppTheme::TextRole::tileTitle, parent);
}

QLabel *greyLine(const QString &text, QWidget *parent)
{
    return labels::text(text, AppTheme::TextRole::tileSubtitle, parent);
}

ProgressLine *thinProgress(qint64 percent, QWidget *parent)
{
    auto *bar = new ProgressLine(percent, parent);
    bar->setObjectName(QStringLiteral("researchProgress"));
    return bar;
}

// The caller fills the column through `layout`, which is overwritten with the new layout; the
// widget owns that layout, so it must not be used after the widget is gone.
QWidget *column(QVBoxLayout *&layout, int spacing)
{
    auto *widget = new QWidget;
    layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return widget;
}

QuibCard *noteCard(const QString &text, const QString &name)
{
    QLabel *note = greyLine(text);
    // The name goes on the label inside, whereas tappableCard() names the card itself.
    note->setObjectName(name);
    return new QuibCard(note, 16);
}

QWidget *atListTop(QWidget *widget)
{
    auto *area = new QWidget;
    auto *layout = new QVBoxLayout(area);
    layout->setContentsMargins(
        CardDelegate::kMargin, CardDelegate::kMargin, CardDelegate::kMargin, CardDelegate::kMargin);
    layout->addWidget(widget);
    // The stretch takes the spare height, so the widget stays at the top instead of being spread
    // over the area.
    layout->addStretch(1);
    return area;
}

QuibCard *tappableCard(
    QWidget *child, std::function<void()> onTap, const QString &name, const QString &accessible)
{
    auto *card = new QuibCard(child, 16, std::move(onTap));
    card->setObjectName(name);
    card->setAccessibleName(accessible);
    return card;
}

void setServerText(QAbstractButton *button, const QString &text)
{
    button->setText(text);
    // setText() made "&x" a shortcut of the window; the text is painted as it is.
    button->setShortcut(QKeySequence());
    // Without a name of its own, a button's accessible name is taken from its text with the "&"
    // stripped, so "R&D" would be read as "RD".
    button->setAccessibleName(text);
}

} // namespace research_ui
