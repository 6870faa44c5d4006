#pragma once

#include "core/providers/provider_element.h"

#include <QPointer>
#include <QWidget>

class DesktopLayoutWatch;
class QHBoxLayout;
class Sidebar;

/// The one frame around the root navigator: while someone is signed in and the window is wide
/// enough it puts the sidebar at the left of every page; otherwise the pages fill the window.
class DesktopFrame : public QWidget
{
    Q_OBJECT

public:
    /// Takes `page` (the root navigator) as its child.
    explicit DesktopFrame(QWidget *page, QWidget *parent = nullptr);

    [[nodiscard]] QWidget *page() const { return m_page; }
    /// The sidebar while it is shown, otherwise null.
    [[nodiscard]] Sidebar *sidebar() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    /// F6 and Shift+F6: from the sidebar to the page's first control, from anywhere else to
    /// the sidebar's selected entry.
    void switchPane();
    void refresh();
    void select(int position);
    void signOut();
    void openPublicSite();

    QWidget *m_page;
    QWidget *m_pageArea;
    QHBoxLayout *m_layout;
    QPointer<Sidebar> m_sidebar;
    DesktopLayoutWatch *m_watch;
    ProviderSubscription m_auth;
    ProviderSubscription m_index;
};
