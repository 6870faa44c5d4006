#pragma once

#include "core/app_update.h"

#include <QCoro/QCoroTask>
#include <chrono>
#include <functional>

class QDialog;
class QWidget;

/// Once per run, shortly after start, asks the platform for the newest desktop version and
/// offers to open its download page. Never bothers the member when anything goes wrong.
class UpdatePrompt
{
public:
    struct Options
    {
        AppUpdate::Options check;
        std::chrono::milliseconds delay { std::chrono::seconds(4) };
        /// The window the prompt rises over; no prompt while it is missing or not on screen.
        std::function<QWidget *()> window;
    };

    /// Arms the one check of this process and returns at once; false (nothing armed) when a
    /// check was already scheduled.
    static bool scheduleCheck(Options options);

    /// The prompt for `offer` (not shown yet); accepted means "Update".
    [[nodiscard]] static QDialog *create(const UpdateOffer &offer, QWidget *parent);

    /// The whole check: read the manifest, ask over the application window, open the page.
    /// Never fails.
    static QCoro::Task<> run(Options options);
};
