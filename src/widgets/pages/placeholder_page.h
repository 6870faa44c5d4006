#pragma once

#include <QWidget>

/// The page of a destination whose screen is not built yet: its label as the page title and
/// a line saying the area is coming.
class PlaceholderPage : public QWidget
{
    Q_OBJECT

public:
    explicit PlaceholderPage(const QString &label, QWidget *parent = nullptr);

    [[nodiscard]] QString label() const { return m_label; }

private:
    QString m_label;
};

class PageScaffold;

/// A page of the navigator for an item whose screen is not built yet: titled `title`, named
/// `kind` + "Placeholder", saying the area is coming.
[[nodiscard]] PageScaffold *placeholderScreen(const QString &kind, const QString &title);
