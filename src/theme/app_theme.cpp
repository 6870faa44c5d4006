/*
 * Builds the light look of the application and puts it on a QApplication. One table of text roles
 * feeds both the generated label rules and the fonts and colours handed to code that paints text
 * itself, so the two agree. The style sheet is a template whose @names are replaced by colours
 * before the label rules are added; palette and font cover what the sheet leaves alone. Widgets
 * choose their rules through dynamic properties such as "role", and must be polished again when
 * one changes. Building a theme leaves the application untouched; applying it first makes the
 * fonts available.
 */
#include "theme/app_theme.h"

#include "core/log.h"
#include "theme/icons.h"
#include "theme/theme_colors.h"
#include "theme/theme_style.h"

#include <QApplication>
#include <QDirIterator>
#include <QFontDatabase>
#include <QHash>
#include <QPainter>
#include <QWidget>

namespace {

using C = ThemeColors;
using TextRole = AppTheme::TextRole;

// Must equal the family name the font database reports: loadFonts searches for it and buildFont
// asks for it.
const QString kRobotoFamily = QStringLiteral("Roboto");
// In pixels, like the sizes in the style sheet, and equal to the bodyMedium role and the 14px of
// buttons and fields.
constexpr int kBodyPixelSize = 14;

// One row of the type scale. Its members are of types that can be built at compile time, which
// keeps kTextRoles constexpr; a QString name would not allow that.
struct TextStyle
{
    TextRole role;
    // Becomes the value of the "role" property and of the selector that matches it, so both sides
    // come from this one spelling.
    const char *name;
    int pixelSize;
    // On the CSS scale, where 400 is normal and 700 bold; QFont::Weight uses the same numbers, so
    // textFont can cast it directly.
    int weight;
    // Extra pixels between letters; a negative value such as -0.3 draws them closer together.
    double letterSpacing;
    QColor color;
};

// The type scale of the design system, with this theme's weights and colours laid over it.
constexpr TextStyle kTextRoles[] = {
    { TextRole::displayLarge, "displayLarge", 57, 400, -0.25, C::onSurface },
    { TextRole::displayMedium, "displayMedium", 45, 400, 0, C::onSurface },
    { TextRole::displaySmall, "displaySmall", 36, 400, 0, C::onSurface },
    { TextRole::headlineLarge, "headlineLarge", 32, 400, 0, C::onSurface },
    { TextRole::headlineMedium, "headlineMedium", 28, 400, 0, C::onSurface },
    { TextRole::headlineSmall, "headlineSmall", 24, 400, 0, C::onSurface },
    { TextRole::titleLarge, "titleLarge", 22, 700, -0.3, C::onSurface },
    { TextRole::titleMedium, "titleMedium", 16, 600, 0.15, C::onSurface },
    { TextRole::titleSmall, "titleSmall", 14, 500, 0.1, C::onSurface },
    { TextRole::bodyLarge, "bodyLarge", 16, 400, 0.5, C::onSurface },
    { TextRole::bodyMedium, "bodyMedium", 14, 400, 0.25, C::body },
    { TextRole::bodySmall, "bodySmall", 12, 400, 0.4, C::secondary },
    { TextRole::labelLarge, "labelLarge", 14, 600, 0.1, C::onSurface },
    { TextRole::labelMedium, "labelMedium", 12, 500, 0.5, C::onSurface },
    { TextRole::labelSmall, "labelSmall", 11, 500, 0.5, C::onSurface },
    { TextRole::tileTitle, "tileTitle", 15, 500, 0, C::onSurface },
    { TextRole::tileSubtitle, "tileSubtitle", 13, 400, 0, C::secondary },
    { TextRole::appBarTitle, "appBarTitle", 18, 600, 0, C::onSurface },
};

// Finds the table row of a role by walking the table. The reference points into static data, so it
// stays valid for the whole run.
const TextStyle &styleOf(TextRole role)
{
    for (const TextStyle &entry : kTextRoles) {
        if (entry.role == role) {
            return entry;
        }
    }
    // A role without a row gets the last one, now appBarTitle. A row added at the end therefore
    // also becomes the new fallback.
    return kTextRoles[std::size(kTextRoles) - 1];
}

// Writes a colour as the style sheet parser reads it: opaque ones as "#RRGGBB", others as rgba().
// Red at alpha 128 becomes "rgba(255, 0, 0, 128)".
QString cssColor(const QColor &color)
{
    if (color.alpha() == 255) {
        return color.name(QColor::HexRgb).toUpper();
    }
    // Qt's style sheets take alpha from 0 to 255, unlike the 0 to 1 of web CSS, so the integer
    // goes in unscaled. Without this branch the alpha would be lost, as the six-digit form has no
    // place for it.
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alpha());
}

// Colours the style sheet refers to as @name.
QHash<QString, QColor> sheetColors()
{
    // Names must consist of the letters a to z and A to Z, because buildStyleSheet ends a token at
    // the first other character: a key "gray2" would be looked up as "gray". The order of the
    // entries has no effect.
    return {
        { QStringLiteral("primary"), C::primary },
        { QStringLiteral("onPrimary"), C::onPrimary },
        { QStringLiteral("background"), C::background },
        { QStringLiteral("surface"), C::surface },
        { QStringLiteral("onSurface"), C::onSurface },
        { QStringLiteral("body"), C::body },
        { QStringLiteral("secondary"), C::secondary },
        { QStringLiteral("hint"), C::hint },
        { QStringLiteral("error"), C::error },
        { QStringLiteral("outline"), C::outline },
        { QStringLiteral("outlineVariant"), C::outlineVariant },
        { QStringLiteral("navSelected"), C::navSelected },
        { QStringLiteral("navIndicator"), C::navIndicator },
        { QStringLiteral("focus"), C::focus },
        { QStringLiteral("focusOnPrimary"), C::focusOnPrimary },
        { QStringLiteral("chip"), C::chip },
        { QStringLiteral("chipSelected"), C::chipSelected },
        { QStringLiteral("selection"), C::selection },
        { QStringLiteral("tooltip"), C::tooltip },
        // State layers: a dark ink over light containers and over the primary fill, or the
        // content colour over the parent's background, so hover and press read on a desktop.
        { QStringLiteral("primaryHover"), C::overlay(C::primary, C::onSurface, 0.15) },
        { QStringLiteral("primaryPressed"), C::overlay(C::primary, C::onSurface, 0.28) },
        { QStringLiteral("primaryDisabled"), C::withOpacity(C::primary, 0.5) },
        { QStringLiteral("outlinedHover"), C::overlay(C::background, C::onSurface, 0.06) },
        { QStringLiteral("outlinedPressed"), C::overlay(C::background, C::onSurface, 0.12) },
        { QStringLiteral("primaryLayerHover"), C::withOpacity(C::primary, 0.08) },
        { QStringLiteral("primaryLayerPressed"), C::withOpacity(C::primary, 0.14) },
        { QStringLiteral("neutralLayerHover"), C::withOpacity(C::onSurface, 0.06) },
        { QStringLiteral("neutralLayerPressed"), C::withOpacity(C::onSurface, 0.10) },
        { QStringLiteral("chipHover"), C::overlay(C::chip, C::onSurface, 0.06) },
        { QStringLiteral("chipPressed"), C::overlay(C::chip, C::onSurface, 0.12) },
        { QStringLiteral("chipSelectedHover"), C::overlay(C::chipSelected, C::navSelected, 0.08) },
        { QStringLiteral("scrollHandle"), C::withOpacity(C::secondary, 0.40) },
        { QStringLiteral("scrollHandleHover"), C::withOpacity(C::secondary, 0.65) },
    };
}

// Borders keep their outer size across states (a thicker focus border eats into the padding),
// so nothing shifts when a field or button gains focus.
const char *const kSheetTemplate = R"css(
QDialog { background-color: @background; }

*[role="card"] {
    background-color: @background; border: 1px solid @outlineVariant; border-radius: 12px;
}
*[role="divider"] {
    background-color: @outlineVariant; border: none; min-height: 1px; max-height: 1px;
}
*[role="verticalDivider"] {
    background-color: @outlineVariant; border: none; min-width: 1px; max-width: 1px;
}
QFrame[frameShape="HLine"] {
    background-color: @outlineVariant; border: none; min-height: 1px; max-height: 1px;
}
QFrame[frameShape="VLine"] {
    background-color: @outlineVariant; border: none; min-width: 1px; max-width: 1px;
}
*[role="appBar"] {
    background-color: @background; border: none; border-bottom: 1px solid @outlineVariant;
    min-height: 56px;
}
*[role="navBar"] {
    background-color: @background; border: none; border-top: 1px solid @outlineVariant;
}
*[role="navRail"] {
    background-color: @background; border: none; border-right: 1px solid @outlineVariant;
}

QPushButton {
    background-color: @primary; color: @onPrimary;
    border: 2px solid transparent; border-radius: 8px;
    padding: 10px 18px; min-height: 20px;
    font-size: 14px; font-weight: 600;
}
QPushButton:hover { background-color: @primaryHover; }
QPushButton:pressed { background-color: @primaryPressed; }
QPushButton:focus { border-color: @focusOnPrimary; }
QPushButton:disabled { background-color: @primaryDisabled; color: @onPrimary; }

QPushButton[variant="outlined"], QDialogButtonBox QPushButton {
    background-color: @background; color: @onSurface;
    border: 1px solid @outline; padding: 11px 19px;
}
QPushButton[variant="outlined"]:hover, QDialogButtonBox QPushButton:hover {
    background-color: @outlinedHover;
}
QPushButton[variant="outlined"]:pressed, QDialogButtonBox QPushButton:pressed {
    background-color: @outlinedPressed;
}
QPushButton[variant="outlined"]:focus, QDialogButtonBox QPushButton:focus {
    border: 2px solid @focus; padding: 10px 18px;
}
QPushButton[variant="outlined"]:disabled, QDialogButtonBox QPushButton:disabled {
    background-color: @background; color: @hint; border-color: @outlineVariant;
}
QDialogButtonBox QPushButton:default {
    background-color: @primary; color: @onPrimary;
    border: 2px solid transparent; padding: 10px 18px;
}
QDialogButtonBox QPushButton:default:hover { background-color: @primaryHover; }
QDialogButtonBox QPushButton:default:pressed { background-color: @primaryPressed; }
QDialogButtonBox QPushButton:default:focus { border-color: @focusOnPrimary; }
QDialogButtonBox QPushButton:default:disabled { background-color: @primaryDisabled; }

QPushButton[variant="text"] {
    background-color: transparent; color: @primary;
    border: 2px solid transparent; padding: 8px 10px;
}
QPushButton[variant="text"]:hover { background-color: @primaryLayerHover; }
QPushButton[variant="text"]:pressed { background-color: @primaryLayerPressed; }
QPushButton[variant="text"]:focus { border-color: @focus; }
QPushButton[variant="text"]:disabled { background-color: transparent; color: @hint; }

QToolButton {
    background-color: transparent; color: @body;
    border: 2px solid transparent; border-radius: 8px; padding: 4px;
}
QToolButton:hover { background-color: @neutralLayerHover; }
QToolButton:pressed { background-color: @neutralLayerPressed; }
QToolButton:checked { background-color: @navIndicator; color: @navSelected; }
QToolButton:focus { border-color: @focus; }
QToolButton:disabled { color: @hint; }

QToolButton[role="navItem"] {
    color: @secondary; font-size: 12px; font-weight: 500;
    border-radius: 16px; padding: 4px 12px;
}
QToolButton[role="navItem"]:checked, QToolButton[role="navItem"][selected="true"] {
    background-color: @navIndicator; color: @navSelected; font-weight: 600;
}
QToolButton[role="navItem"]:focus { border-color: @focus; }

QAbstractButton[role="chip"], QLabel[role="chip"] {
    background-color: @chip; color: @body;
    border: 2px solid transparent; border-radius: 8px;
    padding: 4px 10px; min-height: 20px;
    font-size: 12px; font-weight: 500;
}
QAbstractButton[role="chip"]:hover { background-color: @chipHover; }
QAbstractButton[role="chip"]:pressed { background-color: @chipPressed; }
QAbstractButton[role="chip"]:checked, QAbstractButton[role="chip"][selected="true"] {
    background-color: @chipSelected; color: @navSelected; font-weight: 600;
}
QAbstractButton[role="chip"]:checked:hover { background-color: @chipSelectedHover; }
QAbstractButton[role="chip"]:focus { border-color: @focus; }
QAbstractButton[role="chip"]:disabled { background-color: @chip; color: @hint; }

QLineEdit, QAbstractSpinBox, QComboBox {
    background-color: @surface; color: @onSurface;
    border: 1px solid @outline; border-radius: 8px; padding: 12px;
    font-size: 14px;
    selection-background-color: @selection; selection-color: @onSurface;
}
QTextEdit, QPlainTextEdit {
    background-color: @surface; color: @onSurface;
    border: 1px solid @outline; border-radius: 8px; padding: 8px;
    font-size: 14px;
    selection-background-color: @selection; selection-color: @onSurface;
}
QTextBrowser, QTextBrowser:focus { background-color: transparent; border: none; padding: 0; }
QComboBox { padding-right: 36px; combobox-popup: 0; }
QLineEdit:focus, QAbstractSpinBox:focus, QComboBox:focus {
    border: 2px solid @focus; padding: 11px;
}
QComboBox:focus { padding-right: 35px; }
QTextEdit:focus, QPlainTextEdit:focus { border: 2px solid @focus; padding: 7px; }
QLineEdit[error="true"], QAbstractSpinBox[error="true"], QComboBox[error="true"],
QTextEdit[error="true"], QPlainTextEdit[error="true"] {
    border-color: @error;
}
QLineEdit:disabled, QAbstractSpinBox:disabled, QComboBox:disabled,
QTextEdit:disabled, QPlainTextEdit:disabled {
    background-color: @chip; color: @hint; border-color: @outlineVariant;
}
QComboBox::drop-down, QDateTimeEdit::drop-down {
    subcontrol-origin: border; subcontrol-position: center right;
    width: 36px; border: none; background: transparent;
}
QComboBox::down-arrow, QDateTimeEdit::down-arrow {
    image: url("@arrows/chevron_down.png"); width: 12px; height: 12px;
}
QComboBox::down-arrow:disabled, QDateTimeEdit::down-arrow:disabled {
    image: url("@arrows/chevron_down_disabled.png");
}
QAbstractSpinBox::up-arrow {
    image: url("@arrows/chevron_up.png"); width: 12px; height: 12px;
}
QAbstractSpinBox::up-arrow:disabled { image: url("@arrows/chevron_up_disabled.png"); }
QAbstractSpinBox::down-arrow {
    image: url("@arrows/chevron_down.png"); width: 12px; height: 12px;
}
QAbstractSpinBox::down-arrow:disabled { image: url("@arrows/chevron_down_disabled.png"); }
QAbstractSpinBox { padding-right: 32px; }
QAbstractSpinBox:focus { padding-right: 31px; }
QAbstractSpinBox::up-button, QAbstractSpinBox::down-button {
    subcontrol-origin: border; width: 28px; border: none; background: transparent;
}
QAbstractSpinBox::up-button { subcontrol-position: top right; margin: 4px 4px 0 0; }
QAbstractSpinBox::down-button { subcontrol-position: bottom right; margin: 0 4px 4px 0; }
QAbstractSpinBox::up-button:hover, QAbstractSpinBox::down-button:hover {
    background-color: @neutralLayerHover; border-radius: 4px;
}
QComboBox QAbstractItemView {
    background-color: @background; border: 1px solid @outlineVariant; padding: 4px;
    selection-background-color: @navIndicator; selection-color: @onSurface; outline: 0;
}
QComboBox QAbstractItemView::item { padding: 8px; border-radius: 4px; }

QCheckBox, QRadioButton { color: @onSurface; spacing: 5px; }
QCheckBox:disabled, QRadioButton:disabled { color: @hint; }

QAbstractItemView {
    background-color: @background; color: @onSurface; border: none; outline: 0;
    selection-background-color: @navIndicator; selection-color: @onSurface;
    alternate-background-color: @surface;
}
QAbstractItemView::item:hover { background-color: @surface; }
QAbstractItemView::item:selected { background-color: @navIndicator; color: @onSurface; }
QHeaderView::section {
    background-color: @surface; color: @secondary; font-size: 12px; font-weight: 600;
    border: none; border-bottom: 1px solid @outlineVariant; padding: 8px 12px;
}
QTableView { gridline-color: @outlineVariant; }
QScrollArea { background-color: transparent; border: none; }

QScrollBar:vertical { background: transparent; width: 10px; margin: 0; border: none; }
QScrollBar:horizontal { background: transparent; height: 10px; margin: 0; border: none; }
QScrollBar::handle:vertical {
    background-color: @scrollHandle; border-radius: 3px; min-height: 32px; margin: 2px;
}
QScrollBar::handle:horizontal {
    background-color: @scrollHandle; border-radius: 3px; min-width: 32px; margin: 2px;
}
QScrollBar::handle:hover { background-color: @scrollHandleHover; }
QScrollBar::add-line, QScrollBar::sub-line {
    width: 0; height: 0; border: none; background: none;
}
QScrollBar::add-page, QScrollBar::sub-page { background: none; }
QAbstractScrollArea::corner { background: transparent; border: none; }

QTabWidget::pane { border: none; border-top: 1px solid @outlineVariant; }
QTabBar { qproperty-drawBase: 0; }
QTabBar::tab {
    background: transparent; color: @secondary;
    border: none; border-bottom: 2px solid transparent;
    padding: 10px 16px; font-size: 14px; font-weight: 500;
}
QTabBar::tab:hover { color: @onSurface; background-color: @neutralLayerHover; }
QTabBar::tab:selected { color: @primary; border-bottom-color: @primary; }
QTabBar::tab:disabled { color: @hint; }
/* The scroll arrows sit over the tabs: see-through, the tab text would read under them. */
QTabBar QToolButton {
    background-color: @background; border-radius: 0;
}
QTabBar QToolButton:hover { background-color: @outlinedHover; }
QTabBar QToolButton:pressed { background-color: @outlinedPressed; }

QMenu {
    background-color: @background; color: @onSurface;
    border: 1px solid @outlineVariant; padding: 4px 0;
}
QMenu::item { background: transparent; padding: 8px 24px 8px 16px; }
QMenu::item:selected { background-color: @chip; }
QMenu::item:disabled { color: @hint; }
QMenu::separator { height: 1px; background: @outlineVariant; margin: 4px 0; }

QToolTip {
    background-color: @tooltip; color: @onPrimary; border: none;
    padding: 6px 8px; font-size: 12px;
}

QProgressBar {
    background-color: @chipSelected; color: @onSurface; border: none; border-radius: 3px;
    text-align: center; min-height: 6px; font-size: 12px;
}
QProgressBar[textVisible="false"] { max-height: 6px; }
QProgressBar::chunk { background-color: @primary; border-radius: 3px; }

QSlider::groove:horizontal { height: 4px; background: @chipSelected; border-radius: 2px; }
QSlider::sub-page:horizontal { background: @primary; border-radius: 2px; }
QSlider::groove:vertical { width: 4px; background: @chipSelected; border-radius: 2px; }
QSlider::add-page:vertical { background: @primary; border-radius: 2px; }
QSlider::handle:horizontal {
    background: @primary; width: 14px; height: 14px; margin: -5px 0; border-radius: 7px;
}
QSlider::handle:vertical {
    background: @primary; width: 14px; height: 14px; margin: 0 -5px; border-radius: 7px;
}
QSlider::handle:hover { background: @navSelected; }

QCalendarWidget QWidget#qt_calendar_navigationbar { background-color: @background; }
QCalendarWidget QToolButton { color: @onSurface; font-weight: 600; }
QCalendarWidget QAbstractItemView {
    selection-background-color: @primary; selection-color: @onPrimary;
}
QCalendarWidget QAbstractItemView::item:selected { background-color: @primary; color: @onPrimary; }
/* The calendar draws the days of the months around in the view's disabled text colour. */
QCalendarWidget QAbstractItemView:disabled { color: @hint; }
QCalendarWidget QToolButton::menu-indicator { image: none; width: 0; }
)css";

// Makes one style rule for each row of kTextRoles. titleMedium, for example, yields a rule for
// QLabel[role="titleMedium"] with 16px, weight 600 and 0.15px spacing. The selector names QLabel,
// so another kind of widget with the same role gets nothing from these rules.
QString textRoleRules()
{
    QString rules;
    for (const TextStyle &entry : kTextRoles) {
        // Each arg() call fills the lowest marker left, so the calls must keep the order of the
        // markers. The plain %4 formats the number without the user's locale, so -0.25 keeps its
        // point where a decimal comma is usual; a comma would break the rule.
        rules += QStringLiteral("QLabel[role=\"%1\"] { font-size: %2px; font-weight: %3; "
                                "letter-spacing: %4px; color: %5; }\n")
                     .arg(QLatin1String(entry.name))
                     .arg(entry.pixelSize)
                     .arg(entry.weight)
                     .arg(entry.letterSpacing)
                     .arg(cssColor(entry.color));
    }
    return rules;
}

// Produces the finished sheet: the token values are gathered first, then the template is copied
// piece by piece with each token replaced, and the label rules are added at the end.
QString buildStyleSheet()
{
    // Holds finished text rather than colours, so that the path behind @arrows can be replaced by
    // the same pass.
    QHash<QString, QString> values;
    const QHash<QString, QColor> colors = sheetColors();
    for (auto it = colors.cbegin(); it != colors.cend(); ++it) {
        values.insert(it.key(), cssColor(it.value()));
    }
    // The style sheet draws these arrows only from image files; they ship in the resources
    // (with @2x twins for dense screens), drawn by ThemeStyle::paintChevron.
    values.insert(QStringLiteral("arrows"), QStringLiteral(":/theme"));
    // "@" and a name of letters stands for a value. Scanned by hand: a regular expression here
    // was the only one at start, and its engine's compiler cost start-up memory.
    const QString sheet = QString::fromUtf8(kSheetTemplate);
    // Limited to ASCII letters, so that a semicolon, slash or space ends a name. In
    // "@arrows/chevron_up.png" the name is "arrows", and the result reads
    // ":/theme/chevron_up.png".
    const auto isLetter
        = [](QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); };
    QString out;
    // Values are often longer than their tokens; the spare room saves repeated growth and sets no
    // limit on the result.
    out.reserve(sheet.size() + 4096);
    // Start of the template text not yet copied to `out`. What lies before it has been written,
    // either as it stood or as a value.
    qsizetype last = 0;
    // For "color: @body; }" the sign is found at 7 and the name ends at 12. The text from 0 to 7
    // is copied, the value follows, and `last` becomes 12, which leaves "; }" for the next round
    // or for the tail.
    for (qsizetype at = sheet.indexOf(u'@'); at >= 0; at = sheet.indexOf(u'@', at + 1)) {
        qsizetype end = at + 1;
        // Takes the longest run of letters, so "@primaryHover" is looked up whole and never as
        // "@primary" followed by "Hover". The size check comes first because a name may reach the
        // end of the sheet.
        while (end < sheet.size() && isLetter(sheet.at(end))) {
            ++end;
        }
        // A sign with no letter after it is ordinary text. `last` stays where it is, so the sign
        // is copied along with the next piece.
        if (end == at + 1) {
            continue;
        }
        out += QStringView(sheet).mid(last, at - last);
        const auto value = values.constFind(sheet.mid(at + 1, end - at - 1));
        // A misspelt token stops a debug build here. Where asserts are compiled out, the next line
        // writes "transparent" in its place, so the lookup result is never dereferenced at the end
        // of the hash.
        Q_ASSERT_X(value != values.cend(), "AppTheme", "unknown token in the style sheet");
        out += value != values.cend() ? *value : QStringLiteral("transparent");
        last = end;
    }
    // Copies what follows the final token; without it the sheet would be cut off there. With no
    // token at all, this is the whole template.
    out += QStringView(sheet).mid(last);
    // The label rules join after the replacement because cssColor has already written their
    // colours out; they hold no tokens.
    return out + textRoleRules();
}

// Gives the same colours to painting that goes by the palette instead of the style sheet. A colour
// changed in one place alone would make the two kinds of drawing differ.
QPalette buildPalette()
{
    QPalette palette;
    // Writes the active, inactive and disabled groups alike, so a window keeps its colours when it
    // loses focus.
    const auto set = [&palette](QPalette::ColorRole role, const QColor &color) {
        palette.setColor(QPalette::All, role, color);
    };
    set(QPalette::Window, C::background);
    set(QPalette::WindowText, C::body);
    set(QPalette::Base, C::background);
    set(QPalette::AlternateBase, C::surface);
    set(QPalette::Text, C::onSurface);
    set(QPalette::PlaceholderText, C::hint);
    set(QPalette::Button, C::background);
    set(QPalette::ButtonText, C::onSurface);
    set(QPalette::BrightText, C::onPrimary);
    set(QPalette::Highlight, C::selection);
    set(QPalette::HighlightedText, C::onSurface);
    set(QPalette::Link, C::primary);
    set(QPalette::LinkVisited, C::navSelected);
    set(QPalette::ToolTipBase, C::tooltip);
    set(QPalette::ToolTipText, C::onPrimary);
    set(QPalette::Light, C::background);
    set(QPalette::Midlight, C::outlineVariant);
    set(QPalette::Mid, C::outline);
    set(QPalette::Dark, C::hint);
    set(QPalette::Shadow, C::secondary);
    // Has to follow the calls above: they write the disabled group too and would overwrite these
    // greyed texts.
    for (const auto role : { QPalette::WindowText, QPalette::Text, QPalette::ButtonText }) {
        palette.setColor(QPalette::Disabled, role, C::hint);
    }
    // Together with the hint colour for text, this matches the :disabled rule for input fields in
    // the sheet.
    palette.setColor(QPalette::Disabled, QPalette::Base, C::chip);
    return palette;
}

// The common base of the application font and of textFont. A QFont is just a request, resolved
// when it is used, so it can be built before loadFonts has run; if Roboto is missing, the style
// hint asks for another sans serif.
QFont buildFont()
{
    QFont font(kRobotoFamily);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(kBodyPixelSize);
    return font;
}

} // namespace

// Builds the parts anew on each call and applies none of them. They fill Theme by position:
// palette, font, style sheet.
AppTheme::Theme AppTheme::light()
{
    return { buildPalette(), buildFont(), buildStyleSheet() };
}

// The order matters. Fonts come first so that the family can be found once text is laid out, and
// the style comes before the palette because a style may set a palette of its own while it is
// installed. The sheet goes on last, over the finished style, palette and font.
void AppTheme::apply(QApplication &app, const Theme &theme)
{
    loadFonts();
    // QApplication takes ownership and deletes the style when it is replaced or the application
    // ends, so it must be on the heap and a new one is made for each call.
    app.setStyle(new ThemeStyle);
    app.setPalette(theme.palette);
    app.setFont(theme.font);
    app.setStyleSheet(theme.styleSheet);
}

// Makes the icon font and Roboto available, doing the work once per process; later calls return
// the remembered answer. The result speaks for Roboto alone.
bool AppTheme::loadFonts()
{
    static bool tried = false;
    static bool haveRoboto = false;
    // The font database needs a running QGuiApplication. A call made too early returns false but
    // leaves `tried` unset, so a later call still does the work.
    if (tried || !QGuiApplication::instance()) {
        return haveRoboto;
    }
    // Set before the outcome is known, so a failed search is not repeated on each call and the
    // message below is logged once at most.
    tried = true;
    Icons::loadFont();
    // An installed Roboto is enough; the files are then not loaded a second time.
    haveRoboto = QFontDatabase::families().contains(kRobotoFamily);
    if (!haveRoboto) {
        // The font cache may not cover the package's folder; the files themselves will do.
        QDirIterator files(QStringLiteral("/usr/share/fonts/truetype/roboto"),
            { QStringLiteral("Roboto-*.ttf") }, QDir::Files, QDirIterator::Subdirectories);
        // Loads all matching files, since the regular, medium and bold cuts the roles ask for are
        // usually separate files. If the folder does not exist, the loop simply does not run.
        while (files.hasNext()) {
            QFontDatabase::addApplicationFont(files.next());
        }
        // Asks the database again instead of counting loaded files: what matters is whether the
        // family can now be found by name, and a file that failed to load does not change that.
        haveRoboto = QFontDatabase::families().contains(kRobotoFamily);
    }
    // Not fatal: text is still drawn, though in a font of other widths, so line breaks and label
    // sizes may differ.
    if (!haveRoboto) {
        zLog() << "Font \"" << kRobotoFamily << "\" not found; the default font stands in";
    }
    return haveRoboto;
}

// Gives the text that goes into the "role" property, taken from the row that also names the
// selector. A role without a row gets the fallback's name.
QString AppTheme::roleName(TextRole role)
{
    return QLatin1String(styleOf(role).name);
}

// The font of a role for code that draws text itself and so gets no label rule. titleLarge gives
// 22 pixels, weight 700 and -0.3 pixels of spacing, the same numbers as in its style rule.
QFont AppTheme::textFont(TextRole role)
{
    const TextStyle &entry = styleOf(role);
    QFont font = buildFont();
    font.setPixelSize(entry.pixelSize);
    font.setWeight(QFont::Weight(entry.weight));
    // The spacing type must be absolute, as the table holds pixels; read as a percentage, 0.15
    // would squeeze the letters together.
    font.setLetterSpacing(QFont::AbsoluteSpacing, entry.letterSpacing);
    return font;
}

// A QFont carries no colour, so code that paints a role takes this along with textFont.
QColor AppTheme::textColor(TextRole role)
{
    return styleOf(role).color;
}

// Picks the generated rule by setting "role". The property holds one value, so a label that had
// the role "chip" or "card" loses that look.
void AppTheme::setTextRole(QWidget *label, TextRole role)
{
    setStyleProperty(label, "role", roleName(role));
}

// Sets a property the style sheet selects by, such as "role", "variant", "error" or "selected",
// and makes the change visible. Setting the property alone is not enough, because Qt does not
// match the selectors again by itself. A null widget is ignored.
void AppTheme::setStyleProperty(QWidget *widget, const char *name, const QVariant &value)
{
    if (!widget) {
        return;
    }
    // Must come before the polishing below, which reads the new value while it matches the rules.
    widget->setProperty(name, value);
    QStyle *style = widget->style();
    // Unpolishing drops what was worked out for the old value, and polishing matches the rules
    // afresh. The style is the widget's own, which need not be the application's.
    style->unpolish(widget);
    style->polish(widget);
    // Schedules a repaint for the event loop, so several properties set in a row are normally
    // drawn once.
    widget->update();
}
