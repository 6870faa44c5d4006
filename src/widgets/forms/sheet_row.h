#pragma once

#include <QAbstractButton>
#include <QColor>
#include <optional>

/// One entry of a bottom sheet's list: an icon, a title and an optional second line, with
/// hover, press and focus feedback. Clicking it is the caller's to handle.
class SheetRow : public QAbstractButton
{
    Q_OBJECT

public:
    /// `accent` colours the icon and the title (the primary icon and the title's own colour
    /// when absent).
    SheetRow(const QString &icon, const QString &title, const QString &subtitle,
        std::optional<QColor> accent = std::nullopt, QWidget *parent = nullptr);

    [[nodiscard]] const QString &subtitle() const { return m_subtitle; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_icon;
    QString m_subtitle;
    std::optional<QColor> m_accent;
};
