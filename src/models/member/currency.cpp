/*
 * Reads the exchange rates from a reply, with or without a "data" envelope, and keeps the built-in
 * figure for a rate that was not sent.
 */
#include "models/member/currency.h"

#include "core/json.h"

#include <nlohmann/json.hpp>

const CurrencyRates &CurrencyRates::fallback()
{
    static const CurrencyRates rates;
    return rates;
}

CurrencyRates CurrencyRates::fromJson(JsonView json)
{
    const JsonView reply = json::object(json);
    const std::optional<JsonView> data = json::optionalObject(reply, "data");
    const JsonView obj = data ? *data : reply;
    CurrencyRates rates;
    try {
        rates.usd = json::real(obj, "usd", fallback().usd);
        rates.cny = json::real(obj, "cny", fallback().cny);
    } catch (const JsonParseError &e) {
        // Names the envelope only when the rates were read from it.
        throw data ? e.inside("data") : e;
    }
    return rates;
}
