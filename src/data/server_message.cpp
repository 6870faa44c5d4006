#include "data/server_message.h"

#include <nlohmann/json.hpp>

ServerMessage ServerMessage::fromJson(const Json &reply)
{
    if (!reply.is_object()) {
        return {};
    }
    const auto message = reply.find("message");
    if (message == reply.end() || !message->is_string()) {
        return {};
    }
    return { QString::fromStdString(message->get<std::string>()) };
}
