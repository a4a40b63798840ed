#pragma once
// Checked reads of JSON values for the data loaders. nlohmann's get<>() throws on a wrong
// type and converts out-of-range numbers with undefined behaviour; loaders report both as
// bad data instead. Include only from loader sources: it pulls in the whole json header.
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

namespace engine::jsonv {

// A finite number that fits a float.
inline bool toFloat(const nlohmann::json& v, float& out) {
    if (!v.is_number()) return false;
    double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(d);
    return true;
}

inline bool toDouble(const nlohmann::json& v, double& out) {
    if (!v.is_number()) return false;
    double d = v.get<double>();
    if (!std::isfinite(d)) return false;
    out = d;
    return true;
}

// A whole number (7 or 7.0) that fits an int.
inline bool toInt(const nlohmann::json& v, int& out) {
    constexpr auto lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    if (v.is_number_unsigned()) {
        auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(hi)) return false;
        out = static_cast<int>(u);
        return true;
    }
    if (v.is_number_integer()) {
        auto i = v.get<std::int64_t>();
        if (i < lo || i > hi) return false;
        out = static_cast<int>(i);
        return true;
    }
    if (v.is_number_float()) {
        double d = v.get<double>();
        if (!(d >= lo && d <= hi) || d != std::floor(d)) return false;
        out = static_cast<int>(d);
        return true;
    }
    return false;
}

// A float-to-int conversion that is defined for every input: clamps into the int range
// (NaN gives 0).
inline int clampToInt(double d) {
    if (std::isnan(d)) return 0;
    if (d <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    if (d >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(d);
}

// The string at `key` of an object, or null when it is missing or not a string.
inline const std::string* stringAt(const nlohmann::json& obj, const char* key) {
    if (!obj.is_object()) return nullptr;
    auto it = obj.find(key);
    return it != obj.end() && it->is_string() ? it->get_ptr<const std::string*>() : nullptr;
}

}  // namespace engine::jsonv
