/*
 * Holds the filters the admin screens choose and loads the lists that depend on them. A list
 * provider watches its filter cells and passes their values to AdminRepository, so setting a cell
 * starts the load again. The single-record families are keyed by id and watch no filter, so
 * changing a filter leaves them alone.
 */
#include "core/api_client.h"
#include "data/admin/admin_repository.h"

#include <QCoro/QCoroTimer>
#include <chrono>

const ServiceProvider<AdminRepository> adminRepositoryProvider([](ProviderContainer &c) {
    return std::make_unique<AdminRepository>(c.read(apiClientProvider));
});

const SessionStateProvider<std::optional<QString>> adminOrderFilterProvider(std::nullopt);
const SessionStateProvider<std::optional<QString>> adminOrderKindProvider(std::nullopt);
const SessionStateProvider<std::optional<QString>> adminOrderTypeProvider(std::nullopt);
const SessionStateProvider<QString> adminOrderSearchProvider { QString() };

const FutureProvider<AdminList<AdminOrder>> adminOrdersProvider(
    [](Ref ref) -> QCoro::Task<AdminList<AdminOrder>> {
        // All four cells are watched before the wait below, so even a start that gives up early
        // has subscribed to each of them, and the request uses the values of its own start.
        const std::optional<QString> status = ref.watch(adminOrderFilterProvider);
        const std::optional<QString> kind = ref.watch(adminOrderKindProvider);
        const std::optional<QString> type = ref.watch(adminOrderTypeProvider);
        const QString search = ref.watch(adminOrderSearchProvider);
        // Clearing the filters sets up to four cells at once, each starting this again:
        // the page is asked for after that turn, by the last start alone.
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        if (!ref.isCurrent()) {
            co_return {}; // never shown: a newer start asks
        }
        co_return co_await ref.read(adminRepositoryProvider).orders(status, kind, type, search, 1);
    });

const FutureFamily<AdminOrder, qint64> adminOrderProvider(
    [](Ref ref, qint64 id) { return ref.read(adminRepositoryProvider).order(id); });

// An absent value is allowed too: payments() then leaves "status" out of the query.
const SessionStateProvider<std::optional<QString>> adminPaymentFilterProvider(
    QStringLiteral("pending"));

// Only one cell is watched, so one change means one start and the wait used for the orders is not
// needed.
const FutureProvider<AdminList<AdminPayment>> adminPaymentsProvider([](Ref ref) {
    return ref.read(adminRepositoryProvider).payments(ref.watch(adminPaymentFilterProvider));
});

const FutureFamily<AdminPayment, qint64> adminPaymentProvider(
    [](Ref ref, qint64 id) { return ref.read(adminRepositoryProvider).payment(id); });

// Disposed when unused, unlike the session cells around it, so a longer period does not stick.
const StateProvider<qint64> adminReportsMonthsProvider(6, Lifetime::AutoDispose);

const FutureProvider<AdminReports> adminReportsProvider([](Ref ref) {
    return ref.read(adminRepositoryProvider).reports(ref.watch(adminReportsMonthsProvider));
});

const SessionStateProvider<QString> adminUsersSearchProvider { QString() };

// Each change of the stored search starts a request at once; nothing here delays it while the
// admin is typing.
const FutureProvider<std::vector<AdminUser>> adminUsersProvider([](Ref ref) {
    return ref.read(adminRepositoryProvider).users(ref.watch(adminUsersSearchProvider));
});

const FutureFamily<AdminUser, qint64> adminUserProvider(
    [](Ref ref, qint64 id) { return ref.read(adminRepositoryProvider).user(id); });
