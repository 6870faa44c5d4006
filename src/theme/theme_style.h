#pragma once

#include <QProxyStyle>

/// The theme's widget style: Fusion underneath, with check boxes, switches, radio buttons,
/// arrows, focus rings and stock icons drawn in the theme's colours, which the style sheet cannot
/// draw without image files. AppTheme installs it; nothing else needs to.
class ThemeStyle final : public QProxyStyle
{
public:
    ThemeStyle();

    using QProxyStyle::polish;
    void polish(QWidget *widget) override;
    int pixelMetric(
        PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override;
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
        QStyleHintReturn *returnData) const override;
    QIcon standardIcon(
        StandardPixmap icon, const QStyleOption *option, const QWidget *widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
        const QWidget *widget) const override;

    /// A chevron pointing along `direction`, centred in `area`.
    static void paintChevron(
        QPainter *painter, const QRectF &area, Qt::ArrowType direction, const QColor &color);
};
