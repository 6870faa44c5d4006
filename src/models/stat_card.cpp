/*
 * Reads one dashboard statistic from JSON, turning its value into text whatever type the server
 * sent.
 */
#include "models/stat_card.h"

#include "core/json.h"

#include <nlohmann/json.hpp>

StatCard StatCard::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    StatCard card;
    card.label = json::text(obj, "label");
    card.value = json::textForm(obj, "value");
    card.hint = json::optionalText(obj, "hint");
    return card;
}
