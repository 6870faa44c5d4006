/*
 * Turns admin actions on error logs, payment methods and subscriptions into requests through
 * ApiClient, and the replies into typed records. Path helpers and paymentMethodBody build what
 * goes out; idNames and subscriptionPage read what comes back. The providers at the end join the
 * two to the screens: each reads the repository, and the two filtered lists also watch their
 * session cells. A subscription filter travels from withSubFilter into its cell, through
 * adminSubQuery, which strips the display labels, and then into subscriptions().
 */
#include "data/admin/admin_system_repository.h"

#include "core/api_client.h"
#include "core/json.h"
#include "data/admin/admin_repository.h"

#include <nlohmann/json.hpp>

namespace admin_system_api {

// `rest` is appended as it stands, so it must bring its own slash: id 7 with u"/resolve" gives
// "/admin/error-logs/7/resolve", and without `rest` the path names the log itself.
QString errorLogPath(qint64 id, QStringView rest = {})
{
    return QStringLiteral("/admin/error-logs/") + QString::number(id) + rest.toString();
}

QString paymentMethodPath(qint64 id, QStringView rest = {})
{
    return QStringLiteral("/admin/payment-methods/") + QString::number(id) + rest.toString();
}

QString subscriptionPath(qint64 id, QStringView rest = {})
{
    return QStringLiteral("/admin/subscriptions/") + QString::number(id) + rest.toString();
}

// The JSON body holds std::string, and toStdString encodes as UTF-8, so text outside ASCII
// survives. A text of blanks only becomes "".
std::string trimmedUtf8(const QString &text)
{
    return text.trimmed().toStdString();
}

// The form's keys in the form's order; "code" closes the body of a new method only.
Json paymentMethodBody(const PaymentMethodDraft &draft, bool withCode)
{
    Json body = Json::object();
    body["name"] = trimmedUtf8(draft.name);
    body["description"] = trimmedUtf8(draft.description);
    body["account_number"] = trimmedUtf8(draft.accountNumber);
    body["instructions"] = trimmedUtf8(draft.instructions);
    body["enabled"] = draft.enabled;
    body["sort_order"] = draft.sortOrder;
    if (withCode) {
        body["code"] = trimmedUtf8(draft.code);
    }
    return body;
}

/// "meta"'s list under `key` as ids and names in its order; each item must carry a numeric id.
IdNames idNames(JsonView meta, std::string_view key)
{
    IdNames names;
    const std::vector<JsonView> items = json::objectList(meta, key);
    for (std::size_t i = 0; i < items.size(); ++i) {
        try {
            names.emplace_back(json::requiredId(items[i]), json::textForm(items[i], "name"));
        } catch (const JsonParseError &e) {
            // Rethrown with the list's key and the item's position, so the error tells which entry
            // was bad and not just that one was.
            throw e.inside(key, i);
        }
    }
    return names;
}

// withSubFilter writes companions with this suffix and adminSubQuery drops keys by it; both must
// use the same one, or labels would reach the server. No real filter key may end in it.
const QString kLabelSuffix = QStringLiteral("_label");

} // namespace admin_system_api

using namespace admin_system_api;

std::optional<qint64> paymentMethodSortOrder(const QString &input)
{
    const QString text = input.trimmed();
    if (text.isEmpty()) {
        return 0;
    }
    bool ok = false;
    // Base 10 is fixed, so "0x10" is refused and "010" reads 10.
    const qint64 value = text.toLongLong(&ok, 10);
    // toLongLong returns 0 on failure too; only `ok` tells a typed "0" from "abc".
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

// Works on its own copy of the filters, so the caller stores the result to make it count. With {
// product: 3, plan: 7, plan_label: Pro }, setting "product" to "4" without a label leaves {
// product: 4 }.
AdminSubFilters withSubFilter(
    AdminSubFilters filters, const QString &key, const QString &value, const QString &label)
{
    const QString labelKey = key + kLabelSuffix;
    // Both entries go before anything is inserted: a new value given without a label must not keep
    // the label of the old one.
    filters.remove(key);
    filters.remove(labelKey);
    if (!value.isEmpty()) {
        filters.insert(key, value);
        if (!label.isEmpty()) {
            filters.insert(labelKey, label);
        }
    }
    // Runs for a cleared product and for the same product chosen again as well, since the old and
    // new values are not compared.
    if (key == QLatin1String("product")) {
        // A plan belongs to one product: it never outlives a change of product.
        filters.remove(QStringLiteral("plan"));
        filters.remove(QStringLiteral("plan") + kLabelSuffix);
    }
    return filters;
}

// { product: 4, product_label: Basic } with status "active" becomes { product: 4, status: active
// }.
AdminSubFilters adminSubQuery(const AdminSubFilters &filters, const std::optional<QString> &status)
{
    AdminSubFilters query;
    for (auto it = filters.cbegin(); it != filters.cend(); ++it) {
        if (!it.key().endsWith(kLabelSuffix)) {
            query.insert(it.key(), it.value());
        }
    }
    if (status) {
        // Inserted after the copy, so the status cell wins over a "status" entry among the
        // filters.
        query.insert(QStringLiteral("status"), *status);
    }
    return query;
}

AdminSubscriptionPage admin_system_data::subscriptionPage(JsonView reply, qint64 requested)
{
    AdminSubscriptionPage page;
    // The cast assigns only the base part, the rows and paging; the lists of choices declared in
    // the derived page keep their defaults until "meta" is read below.
    static_cast<AdminList<AdminSubscription> &>(page)
        = admin_data::page<AdminSubscription>(reply, requested);
    const std::optional<JsonView> meta = json::optionalObject(json::object(reply), "meta");
    if (!meta) {
        return page;
    }
    try {
        page.products = idNames(*meta, "products");
        page.plans = idNames(*meta, "plans");
        page.devices = json::textForms(*meta, "devices");
    } catch (const JsonParseError &e) {
        // Adds the outer level to errors from the three reads above; those from idNames already
        // carry the list's key and index.
        throw e.inside("meta");
    }
    return page;
}

// Like the other coroutines here, takes its text by value: the coroutine frame keeps the copy
// across co_await, where a reference could dangle.
QCoro::Task<std::vector<ErrorLogRow>> AdminSystemRepository::errorLogs(QString status)
{
    ApiClient::Query query { { QStringLiteral("status"), status } };
    const JsonDocument reply
        = co_await m_api.get(QStringLiteral("/admin/error-logs"), std::move(query));
    co_return admin_data::list<ErrorLogRow>(reply);
}

QCoro::Task<ErrorLogDetail> AdminSystemRepository::errorLog(qint64 id)
{
    const JsonDocument reply = co_await m_api.get(errorLogPath(id));
    co_return json::dataRecord<ErrorLogDetail>(reply);
}

QCoro::Task<> AdminSystemRepository::resolveError(qint64 id)
{
    // The result is dropped, but the co_await must stay: through it a failed request throws to the
    // caller.
    co_await m_api.post(errorLogPath(id, u"/resolve"));
}

QCoro::Task<> AdminSystemRepository::reopenError(qint64 id)
{
    co_await m_api.post(errorLogPath(id, u"/reopen"));
}

QCoro::Task<> AdminSystemRepository::deleteError(qint64 id)
{
    co_await m_api.del(errorLogPath(id));
}

QCoro::Task<std::vector<AdminPaymentMethod>> AdminSystemRepository::paymentMethods()
{
    const JsonDocument reply = co_await m_api.get(QStringLiteral("/admin/payment-methods"));
    co_return admin_data::list<AdminPaymentMethod>(reply);
}

QCoro::Task<> AdminSystemRepository::createPaymentMethod(PaymentMethodDraft draft)
{
    Json body = paymentMethodBody(draft, true);
    co_await m_api.post(QStringLiteral("/admin/payment-methods"), std::move(body));
}

QCoro::Task<> AdminSystemRepository::updatePaymentMethod(qint64 id, PaymentMethodDraft draft)
{
    // The PUT carries the whole form apart from the code; a blank text goes out as "" and is not
    // left out, so the draft must hold the fields that were not edited too.
    Json body = paymentMethodBody(draft, false);
    co_await m_api.put(paymentMethodPath(id), std::move(body));
}

QCoro::Task<> AdminSystemRepository::uploadPaymentMethodQr(qint64 id, QString path)
{
    MultipartForm form;
    form.addFile(QStringLiteral("qr_image"), path);
    co_await m_api.post(paymentMethodPath(id, u"/qr"), std::move(form));
}

// Skips empty values but not label companions, so callers pass filters that went through
// adminSubQuery. { plan: "", product: "4" } with page 2 sends product=4 and page=2.
QCoro::Task<AdminSubscriptionPage> AdminSystemRepository::subscriptions(
    AdminSubFilters filters, qint64 page)
{
    ApiClient::Query query;
    for (auto it = filters.cbegin(); it != filters.cend(); ++it) {
        if (!it.value().isEmpty()) {
            query.append({ it.key(), it.value() });
        }
    }
    query.append({ QStringLiteral("page"), page });
    const JsonDocument reply
        = co_await m_api.get(QStringLiteral("/admin/subscriptions"), std::move(query));
    co_return admin_system_data::subscriptionPage(reply, page);
}

QCoro::Task<AdminSubscription> AdminSystemRepository::subscription(qint64 id)
{
    const JsonDocument reply = co_await m_api.get(subscriptionPath(id));
    co_return json::dataRecord<AdminSubscription>(reply);
}

QCoro::Task<> AdminSystemRepository::setSubscriptionState(qint64 id, QString state)
{
    // The double braces matter: nlohmann reads a list of string-keyed pairs as an object, while {
    // "state", x } alone would become a two-item array.
    Json body = { { "state", state.toStdString() } };
    co_await m_api.post(subscriptionPath(id, u"/state"), std::move(body));
}

QCoro::Task<> AdminSystemRepository::extendSubscription(qint64 id, qint64 days)
{
    Json body = { { "days", days } };
    co_await m_api.post(subscriptionPath(id, u"/extend"), std::move(body));
}

// apiClientProvider is read when the container runs the lambda, not while globals are being
// initialized, so the order in which source files set up their globals does not matter.
const ServiceProvider<AdminSystemRepository> adminSystemRepositoryProvider(
    [](ProviderContainer &c) {
        return std::make_unique<AdminSystemRepository>(c.read(apiClientProvider));
    });

const SessionStateProvider<QString> errorLogFilterProvider(QStringLiteral("open"));

const FutureProvider<std::vector<ErrorLogRow>> errorLogsProvider([](Ref ref) {
    // The filter is watched so that a change loads the list again; the repository holds no state
    // that changes, so reading it is enough.
    return ref.read(adminSystemRepositoryProvider).errorLogs(ref.watch(errorLogFilterProvider));
});

const FutureFamily<ErrorLogDetail, qint64> errorLogProvider(
    [](Ref ref, qint64 id) { return ref.read(adminSystemRepositoryProvider).errorLog(id); });

const FutureProvider<std::vector<AdminPaymentMethod>> adminPaymentMethodsProvider(
    [](Ref ref) { return ref.read(adminSystemRepositoryProvider).paymentMethods(); });

// Braces are needed here: with parentheses, `AdminSubFilters()` would be parsed as a parameter and
// the line would declare a function.
const SessionStateProvider<AdminSubFilters> adminSubFiltersProvider { AdminSubFilters() };
const SessionStateProvider<std::optional<QString>> adminSubStatusProvider(std::nullopt);

// Covers page 1 only. A caller that fetches further pages must build its query with adminSubQuery
// from the same two cells, or the pages would not belong to one list.
const FutureProvider<AdminSubscriptionPage> adminSubscriptionsProvider([](Ref ref) {
    const AdminSubFilters query
        = adminSubQuery(ref.watch(adminSubFiltersProvider), ref.watch(adminSubStatusProvider));
    return ref.read(adminSystemRepositoryProvider).subscriptions(query, 1);
});

const FutureFamily<AdminSubscription, qint64> adminSubscriptionProvider(
    [](Ref ref, qint64 id) { return ref.read(adminSystemRepositoryProvider).subscription(id); });
