#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

/// Windows at least this wide (logical pixels) get the sidebar instead of the bottom bar.
inline constexpr int kDesktopMinWidth = 900;

/// Whether `widget`'s window is wide enough for the desktop layout. The frame and the shell
/// both ask this, so they always agree.
[[nodiscard]] bool useDesktopLayout(const QWidget *widget);

/// Follows useDesktopLayout() of a widget as its window is resized or the widget moves to
/// another window.
class DesktopLayoutWatch : public QObject
{
    Q_OBJECT

public:
    explicit DesktopLayoutWatch(QWidget *widget);

    [[nodiscard]] bool isDesktop() const { return m_desktop; }

Q_SIGNALS:
    void changed(bool desktop);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void hookWindow();
    void evaluate();

    QWidget *m_widget;
    QPointer<QWidget> m_window;
    bool m_desktop = false;
};
