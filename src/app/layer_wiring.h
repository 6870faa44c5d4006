#pragma once

struct NotificationFeed;
class ProviderContainer;
class QWidget;

/// Hands core what it may not reach itself, once at start-up: where the notices of user
/// actions go, which window the update prompt rises over, and where the notification centre
/// reads from.
namespace layer_wiring {

/// Notices of user actions go to the snack bar of the owner's window.
void installNotices();
/// The notifications repository as the centre's feed; each fetch reloads the lists on screen.
[[nodiscard]] NotificationFeed notificationFeed(ProviderContainer &container);
/// Gives the container's notification centre its feed.
void connectNotifications(ProviderContainer &container);
/// The application window, or null when there is none.
[[nodiscard]] QWidget *appWindow();

} // namespace layer_wiring
