#pragma once

#include <nlohmann/json_fwd.hpp>

/// API bodies keep the server's key order (field errors, role lists and count maps are shown in it).
using Json = nlohmann::ordered_json;
