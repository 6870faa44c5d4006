/*
 * Connects the choices made on the admin screens with the requests that depend on them. State
 * providers hold filters and search texts; the list and report providers watch these and hand
 * their values to the repository, so a changed choice leads to a new load. The families load one
 * record by its id and watch nothing.
 */
#include "core/api_client.h"
#include "data/admin_api.h"

const ServiceProvider<AdminRepository> adminRepositoryProvider([](ProviderContainer &c) {
    return std::make_unique<AdminRepository>(c.read(apiClientProvider));
});

// Order filters start as nullopt, meaning nothing chosen, which stays distinct from an empty text.
const SessionStateProvider<std::optional<QString>> adminOrderFilterProvider(std::nullopt);
const SessionStateProvider<std::optional<QString>> adminOrderKindProvider(std::nullopt);
const SessionStateProvider<std::optional<QString>> adminOrderTypeProvider(std::nullopt);
const SessionStateProvider<QString> adminOrderSearchProvider{QString()};

const FutureProvider<AdminList<AdminOrder>> adminOrdersProvider([](Ref ref) {
    // All four choices are watched, so changing one repeats the request with the current values of
    // the others.
    return ref.read(adminRepositoryProvider)
            .orders(ref.watch(adminOrderFilterProvider), ref.watch(adminOrderKindProvider),
                    ref.watch(adminOrderTypeProvider), ref.watch(adminOrderSearchProvider), 1);
});

const FutureFamily<AdminOrder, qint64> adminOrderProvider(
        [](Ref ref, qint64 id) { return ref.read(adminRepositoryProvider).order(id); });

// Starts at "pending", so the first payments request is already filtered, unlike the one for
// orders.
const SessionStateProvider<std::optional<QString>> adminPaymentFilterProvider(
        QStringLiteral("pending"));

const FutureProvider<AdminList<AdminPayment>> adminPaymentsProvider([](Ref ref) {
    return ref.read(adminRepositoryProvider).payments(ref.watch(adminPaymentFilterProvider));
});

const FutureFamily<AdminPayment, qint64> adminPaymentProvider(
        [](Ref ref, qint64 id) { return ref.read(adminRepositoryProvider).payment(id); });

// Not session state like the other choices here: with the AutoDispose lifetime, a newly created
// state begins at 6 again.
const StateProvider<qint64> adminReportsMonthsProvider(6, Lifetime::AutoDispose);

const FutureProvider<AdminReports> adminReportsProvider([](Ref ref) {
    return ref.read(adminRepositoryProvider).reports(ref.watch(adminReportsMonthsProvider));
});

const SessionStateProvider<QString> adminUsersSearchProvider{QString()};

const FutureProvider<std::vector<AdminUser>> adminUsersProvider([](Ref ref) {
    return ref.read(adminRepositoryProvider).users(ref.watch(adminUsersSearchProvider));
});

const FutureFamily<AdminUser, qint64> adminUserProvider(
        [](Ref ref, qint64 id) { return ref.read(adminRepositoryProvider).user(id); });
