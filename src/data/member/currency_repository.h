#pragma once

#include "core/providers/provider_container.h"
#include "models/member/currency.h"

/// The server's conversion rates, asked once per process and kept until it ends. An
/// ApiException gives the fallback rates as the value; a reply of the wrong shape is an error.
extern const FutureProvider<CurrencyRates> currencyRatesProvider;

/// The rates a price shows right now: the server's once they arrived, the fallback rates
/// while they are on their way or when they could not be had. Screens watch only this.
class CurrencyRatesValue : public StateNotifier<CurrencyRates>
{
    Q_OBJECT

public:
    explicit CurrencyRatesValue(ProviderContainer &container);

private:
    void sync();

    ProviderContainer &m_container;
    ProviderSubscription m_rates;
};

extern const NotifierProvider<CurrencyRatesValue> currencyRatesValueProvider;
