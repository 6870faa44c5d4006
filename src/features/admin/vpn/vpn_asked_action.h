#pragma once

#include "core/action_runner.h"
#include "features/admin/vpn/vpn_common.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

/// Asks first, then acts: `ask` runs over `from` (a prompt, a sheet); when it gives an answer
/// and `from` is still shown, `act(answer)` runs through runVpnAction with `onDone` and
/// `setBusy`. Nothing is sent when the question is dismissed; busy is set only once answered.
template <typename A>
void runAskedVpnAction(QWidget *from, std::function<QCoro::Task<std::optional<A>>()> ask,
    std::function<QCoro::Task<QString>(A)> act, std::function<void()> onDone = {},
    std::function<void(bool)> setBusy = {})
{
    const QPointer<QWidget> starter(from);
    actions::run(from, [starter, ask, act, onDone, setBusy]() -> QCoro::Task<> {
        const std::optional<A> answer = co_await ask();
        if (!answer || !starter) {
            co_return;
        }
        VpnAction action = [act, value = *answer] { return act(value); };
        runVpnAction(starter, std::move(action), onDone, setBusy);
    });
}
