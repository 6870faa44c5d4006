/*
 * Fetches the conversion rates and mirrors them into a notifier that has a usable value from its
 * first moment. The notifier starts with the fallback rates, listens to the future provider and
 * copies its value over on a change, so its watchers never handle a pending or failed state.
 */
#include "data/member/currency_repository.h"

#include "core/api_client.h"
#include "core/api_exception.h"

#include <nlohmann/json.hpp>

namespace {

QCoro::Task<CurrencyRates> fetchRates(ApiClient *api)
{
    JsonDocument reply;
    try {
        reply = co_await api->get(QStringLiteral("/currency-rates"));
    } catch (const ApiException &) {
        // Unreachable server, time-out or an error reply: approximate with the fixed rates.
        co_return CurrencyRates::fallback();
    }
    // Parsed outside the try, so a malformed reply is not mistaken for an unreachable server.
    co_return CurrencyRates::fromJson(reply);
}

} // namespace

const FutureProvider<CurrencyRates> currencyRatesProvider(
    [](Ref ref) { return fetchRates(&ref.read(apiClientProvider)); }, Lifetime::KeepAlive);

const NotifierProvider<CurrencyRatesValue> currencyRatesValueProvider(
    [](ProviderContainer &c) { return std::make_unique<CurrencyRatesValue>(c); });

CurrencyRatesValue::CurrencyRatesValue(ProviderContainer &container)
    : StateNotifier<CurrencyRates>(CurrencyRates::fallback())
    , m_container(container)
{
    m_rates = m_container.listen(currencyRatesProvider, [this] { sync(); });
    // Picks up rates that had already arrived before the listener was attached.
    sync();
}

void CurrencyRatesValue::sync()
{
    const AsyncValue<CurrencyRates> &value = m_container.read(currencyRatesProvider);
    const CurrencyRates next = value.hasValue() ? value.value() : CurrencyRates::fallback();
    // Equal rates are not set again: a failed fetch yields the fallback, which is already the
    // initial state.
    if (next != state()) {
        setState(next);
    }
}
