#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>
#include <QVariant>

class QApplication;
class QWidget;

/// The one visual theme of the client: a palette, an application font and one style sheet.
///
/// Widgets opt into the theme's looks through dynamic properties the style sheet matches:
/// - `role` on a QLabel: a text role (see TextRole, e.g. "titleLarge", "tileSubtitle");
///   on any container: "card", "divider", "verticalDivider", "appBar", "navBar", "navRail";
///   on a button: "chip" (checkable for a filter chip), "navItem" (checkable navigation entry);
///   on a QLabel: "chip" for a static chip.
/// - `variant` on a QPushButton: none for a filled button, "outlined" or "text".
///   `variant` "switch" on a QCheckBox draws it as a switch.
/// - `error` = true on an input field: the error border.
/// Set them before the widget is first shown, or through setStyleProperty() afterwards.
class AppTheme
{
public:
    /// Text roles of the type scale; the style sheet knows each by its name.
    enum class TextRole {
        displayLarge,
        displayMedium,
        displaySmall,
        headlineLarge,
        headlineMedium,
        headlineSmall,
        titleLarge,
        titleMedium,
        titleSmall,
        bodyLarge,
        bodyMedium,
        bodySmall,
        labelLarge,
        labelMedium,
        labelSmall,
        tileTitle,
        tileSubtitle,
        appBarTitle,
    };

    struct Theme
    {
        QPalette palette;
        QFont font;
        QString styleSheet;
    };

    /// The light theme (there is no other).
    [[nodiscard]] static Theme light();

    /// Loads the fonts and installs `theme` with the theme's widget style on `app`.
    static void apply(QApplication &app, const Theme &theme);

    /// Makes Roboto and the icon font available; a missing font is logged once and the
    /// toolkit's default stands in. Returns whether Roboto is there.
    static bool loadFonts();

    /// The role's name as the style sheet matches it ("titleLarge").
    [[nodiscard]] static QString roleName(TextRole role);
    /// The role's font and colour, for delegates that paint text themselves.
    [[nodiscard]] static QFont textFont(TextRole role);
    [[nodiscard]] static QColor textColor(TextRole role);

    /// Gives `label` a text role and restyles it.
    static void setTextRole(QWidget *label, TextRole role);
    /// Sets a style property (`role`, `variant`, `error`, `selected`) and restyles `widget`,
    /// which the style sheet does not do by itself once a widget is shown.
    static void setStyleProperty(QWidget *widget, const char *name, const QVariant &value);
};
