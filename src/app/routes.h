#pragma once

class QWidget;

/// The screens the auth gate chooses between, made in one place.
namespace routes {
[[nodiscard]] QWidget *makeLoginScreen();
[[nodiscard]] QWidget *makeHomeShell();
} // namespace routes
