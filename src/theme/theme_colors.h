#pragma once

#include <QColor>

namespace theme_detail {
[[nodiscard]] constexpr QColor rgb(unsigned value)
{
    return QColor(int((value >> 16) & 0xFF), int((value >> 8) & 0xFF), int(value & 0xFF));
}
} // namespace theme_detail

/// The colour tokens of the one light theme. Widgets take colours from here, never from hex
/// literals of their own, so the look changes in one place.
struct ThemeColors
{
    // Core tokens.
    static constexpr QColor primary = theme_detail::rgb(0x4F46E5);
    static constexpr QColor onPrimary = theme_detail::rgb(0xFFFFFF);
    // Pages, cards, dialogs, app bars.
    static constexpr QColor background = theme_detail::rgb(0xFFFFFF);
    // Input fill, framed page background.
    static constexpr QColor surface = theme_detail::rgb(0xF9FAFB);
    // Main text and headings.
    static constexpr QColor onSurface = theme_detail::rgb(0x111827);
    static constexpr QColor body = theme_detail::rgb(0x374151);
    // Secondary text, unselected navigation.
    static constexpr QColor secondary = theme_detail::rgb(0x6B7280);
    static constexpr QColor hint = theme_detail::rgb(0x9CA3AF);
    static constexpr QColor error = theme_detail::rgb(0xDC2626);
    // Input and outlined-button borders.
    static constexpr QColor outline = theme_detail::rgb(0xD1D5DB);
    // Card borders, dividers, app-bar rule.
    static constexpr QColor outlineVariant = theme_detail::rgb(0xE5E7EB);
    static constexpr QColor navSelected = theme_detail::rgb(0x4338CA);
    static constexpr QColor navIndicator = theme_detail::rgb(0xEEF2FF);
    static constexpr QColor focus = theme_detail::rgb(0x6366F1);
    // Keyboard focus ring on a primary-filled control, where the focus colour would not show.
    static constexpr QColor focusOnPrimary = theme_detail::rgb(0xA5B4FC);

    // Scheme roles derived from the seed colour, for the few places that name them.
    static constexpr QColor primaryContainer = theme_detail::rgb(0xE2DFFF);
    static constexpr QColor surfaceContainerHighest = theme_detail::rgb(0xE4E1EC);

    // Chips and list tiles.
    static constexpr QColor chip = theme_detail::rgb(0xF3F4F6);
    static constexpr QColor chipSelected = theme_detail::rgb(0xE0E7FF);
    static constexpr QColor chipIcon = theme_detail::rgb(0x4B5563);
    static constexpr QColor tileIcon = secondary;

    // Text selection in inputs and selected rows of lists.
    static constexpr QColor selection = chipSelected;

    // Tooltips.
    static constexpr QColor tooltip = theme_detail::rgb(0x1F2937);

    // Wide-window frame and its dark sidebar.
    static constexpr QColor frameBackground = theme_detail::rgb(0xF3F4F6);
    static constexpr QColor sidebar = theme_detail::rgb(0x111827);
    static constexpr QColor sidebarHover = theme_detail::rgb(0x1F2937);
    static constexpr QColor sidebarMemberAccent = theme_detail::rgb(0x1F2937);
    static constexpr QColor sidebarText = theme_detail::rgb(0xD1D5DB);

    // Meaning colours of the UI kit (buttons, badges).
    static constexpr QColor success = theme_detail::rgb(0x059669);
    static constexpr QColor successBackground = theme_detail::rgb(0xECFDF5);
    static constexpr QColor successText = theme_detail::rgb(0x047857);
    static constexpr QColor warning = theme_detail::rgb(0xD97706);
    static constexpr QColor warningBackground = theme_detail::rgb(0xFFFBEB);
    static constexpr QColor warningText = theme_detail::rgb(0xB45309);
    static constexpr QColor warningBorder = theme_detail::rgb(0xFDE68A);
    static constexpr QColor danger = error;
    static constexpr QColor dangerBackground = theme_detail::rgb(0xFEF2F2);
    static constexpr QColor dangerText = theme_detail::rgb(0xB91C1C);
    static constexpr QColor info = theme_detail::rgb(0x0284C7);
    static constexpr QColor infoBackground = theme_detail::rgb(0xF0F9FF);
    static constexpr QColor infoText = theme_detail::rgb(0x0369A1);
    static constexpr QColor neutral = secondary;
    static constexpr QColor neutralBackground = theme_detail::rgb(0xF3F4F6);
    static constexpr QColor neutralText = body;
    // Presence dot (support online); offline uses hint.
    static constexpr QColor online = theme_detail::rgb(0x22C55E);

    // The live class: a dark room around the video.
    static constexpr QColor liveBackground = theme_detail::rgb(0x000000);
    static constexpr QColor onLive = theme_detail::rgb(0xFFFFFF);
    static constexpr QColor liveMuted = theme_detail::rgb(0xD1D5DB);
    static constexpr QColor liveTile = theme_detail::rgb(0x1F2937);
    static constexpr QColor liveControl = theme_detail::rgb(0x374151);
    static constexpr QColor liveRaisedHand = theme_detail::rgb(0xB45309);
    static constexpr QColor livePollChosen = theme_detail::rgb(0x3730A3);
    static constexpr QColor liveEraserOn = theme_detail::rgb(0xF59E0B);

    // PayPal's own button colours.
    static constexpr QColor paypalFill = theme_detail::rgb(0xFFC439);
    static constexpr QColor paypalText = theme_detail::rgb(0x003087);

    /// `base` with `layer` laid over it at `opacity` (0..1): hover and press overlays.
    [[nodiscard]] static QColor overlay(QColor base, QColor layer, double opacity)
    {
        const auto mix = [opacity](int a, int b) { return int(a + (b - a) * opacity + 0.5); };
        return QColor(mix(base.red(), layer.red()), mix(base.green(), layer.green()),
            mix(base.blue(), layer.blue()));
    }

    /// `color` at `opacity` (0..1), for translucent strokes and fills.
    [[nodiscard]] static QColor withOpacity(QColor color, double opacity)
    {
        color.setAlphaF(float(opacity));
        return color;
    }
};
