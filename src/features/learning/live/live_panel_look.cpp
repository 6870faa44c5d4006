/*
 * Builds the look of the live panels in two ways: one style sheet as text, and small factories for
 * labels, buttons, fonts and a two-page list area. Colours come from ThemeColors, either written
 * into the sheet in place of @ tokens or handed straight to a label or icon. The functions keep no
 * state, so a sheet is fixed text once returned.
 */
#include "features/learning/live/live_panel_look.h"

#include "theme/icons.h"
#include "theme/theme_colors.h"
#include "widgets/text/labels.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace live_look {

QString panelStyleSheet()
{
    using C = ThemeColors;
    // The fields lose one pixel of padding per side on focus (6px 8px becomes 5px 7px), which
    // keeps their text still when the focus border is one pixel thicker than the 1px set here. The
    // outlined button keeps a 1px border on focus, so its padding stays 5px 12px.
    QString sheet = QStringLiteral(R"css(
QCheckBox { color: @ink; }
QPushButton[variant="outlined"] {
    background-color: transparent; color: @ink; border: 1px solid @line;
    padding: 5px 12px; min-height: 18px; font-size: 13px; font-weight: 500;
}
QPushButton[variant="outlined"]:hover { background-color: @hover; }
QPushButton[variant="outlined"]:pressed { background-color: @pressed; }
QPushButton[variant="outlined"]:focus { border: 1px solid @focus; padding: 5px 12px; }
QPushButton[variant="outlined"]:disabled { background-color: transparent; color: @muted;
    border-color: @tile; }
QPushButton[variant="text"] { color: @accent; padding: 4px 8px; }
QPushButton[variant="text"]:disabled { color: @muted; }
QPushButton { padding: 6px 14px; }
QLineEdit, QPlainTextEdit, QComboBox {
    background-color: @tile; color: @ink; border: 1px solid @control;
    selection-background-color: @primary; selection-color: @ink;
}
QLineEdit { padding: 6px 8px; }
QPlainTextEdit { padding: 4px; }
QComboBox { padding: 4px 30px 4px 8px; }
QLineEdit:focus { padding: 5px 7px; }
QPlainTextEdit:focus { padding: 3px; }
QComboBox:focus { padding: 3px 29px 3px 7px; }
QLineEdit:disabled, QPlainTextEdit:disabled, QComboBox:disabled {
    background-color: @ground; color: @muted; border-color: @tile;
}
QComboBox QAbstractItemView { background-color: @tile; color: @ink; }
QListView { background-color: transparent; color: @ink; }
QToolButton { color: @ink; }
QToolButton:hover { background-color: @hover; }
QToolButton:disabled { color: @muted; }
QToolTip { color: @ink; background-color: @tile; border: none; }
)css");
    // Replacement is a plain text search, so no token may be the start of another. A token used in
    // the sheet but absent here would stay in it as written.
    const std::pair<const char *, QColor> tokens[] = {
        { "@ink", C::onLive },
        { "@muted", C::secondary },
        { "@line", C::withOpacity(C::onLive, 0.7) },
        { "@hover", C::withOpacity(C::onLive, 0.10) },
        { "@pressed", C::withOpacity(C::onLive, 0.18) },
        { "@focus", C::focusOnPrimary },
        { "@accent", C::focusOnPrimary },
        { "@tile", C::liveTile },
        { "@control", C::liveControl },
        { "@primary", C::primary },
        { "@ground", C::liveBackground },
    };
    for (const auto &[token, colour] : tokens) {
        // name() gives #rrggbb and drops the alpha, so a see-through colour is written as rgba()
        // with an alpha up to 255: white at 128 becomes rgba(255, 255, 255, 128).
        const QString value = colour.alpha() == 255 ? colour.name()
                                                    : QStringLiteral("rgba(%1, %2, %3, %4)")
                                                          .arg(colour.red())
                                                          .arg(colour.green())
                                                          .arg(colour.blue())
                                                          .arg(colour.alpha());
        sheet.replace(QLatin1String(token), value);
    }
    return sheet;
}

QLabel *emptyText(const QString &text, QWidget *parent)
{
    QLabel *label = labels::styled(text, { 14, QFont::Normal, ThemeColors::hint }, parent);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QLabel *heading(const QString &text, QWidget *parent)
{
    return labels::styled(text, { 14, QFont::Bold, ThemeColors::onLive }, parent);
}

QLabel *note(const QString &text, QWidget *parent)
{
    return labels::styled(text, { 12, QFont::Normal, ThemeColors::hint }, parent);
}

QPushButton *hostButton(const QString &icon, const QString &label, QWidget *parent)
{
    auto *button = new QPushButton(label, parent);
    // The [variant="outlined"] rules of the sheet select on this property. The icon gets its
    // colour separately, because the sheet's `color` does not tint it.
    button->setProperty("variant", QStringLiteral("outlined"));
    button->setIcon(Icons::icon(icon, ThemeColors::onLive, 16));
    button->setIconSize({ 16, 16 });
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QFont font(int pixelSize, QFont::Weight weight)
{
    QFont made;
    made.setPixelSize(pixelSize);
    made.setWeight(weight);
    return made;
}

QStackedWidget *listPages(QWidget *panel, const QString &emptyText, QWidget *list)
{
    auto *pages = new QStackedWidget(panel);
    // The parameter hides the function of the same name, hence the qualified call. The order of
    // these two calls fixes the page numbers: 0 for the text, 1 for the list.
    pages->addWidget(live_look::emptyText(emptyText, pages));
    pages->addWidget(list);
    // Installs the layout on `panel`, which must not have one yet.
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pages, 1);
    return pages;
}

} // namespace live_look
