/*
 * Turns publisher.json and one environment variable into checked settings, and a host setting into
 * a request URL. An override wins outright; otherwise the environment's host replaces the file's,
 * and built-in defaults fill whatever is left. The file is read again on every call that needs it,
 * so nothing is cached here and a caller that asks each frame should keep the answer.
 */
#include "game/publisher/PublisherSettings.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/scene/Project.h"

using nlohmann::json;

namespace {
std::optional<RegionServiceSettings> overridden;

constexpr const char* kPath = "/client/v1/Ip/getInfoNew";
constexpr double kMaxTimeout = 30;
constexpr std::size_t kMaxBytes = 1024 * 1024;

// The file as a JSON object (null when missing), its path in `where`; a broken file is
// reported once per read.
json readRoot(std::string& where) {
    const auto file = engine::assetsDir() / "publisher.json";
    where = file.string();
    std::string text, missing;
    if (!engine::files::read(file, text, missing)) return nullptr;
    // The false argument turns exceptions off, so broken text comes back as a discarded value that
    // the next line catches.
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        engine::log::error(where + ": not a JSON object; the publisher settings keep their defaults");
        return nullptr;
    }
    return root;
}

RegionServiceSettings readFile() {
    RegionServiceSettings s;
    std::string where;
    const json root = readRoot(where);
    // A missing file and a broken one both arrive as null, so this one test covers them.
    if (!root.is_object()) return s;
    auto it = root.find("regionService");
    if (it == root.end() || it->is_null()) return s;
    if (!it->is_object()) {
        engine::log::error(where + ": regionService: expected an object");
        return s;
    }
    const json& r = *it;
    // Each field is judged alone, so one bad value does not cost the others. A null host quietly
    // counts as unset, while a null timeout or size is reported.
    if (auto h = r.find("host"); h != r.end() && !h->is_null()) {
        if (h->is_string()) s.host = h->get<std::string>();
        else engine::log::error(where + ": regionService.host: expected a string");
    }
    if (auto t = r.find("timeoutSeconds"); t != r.end()) {
        if (t->is_number() && t->get<double>() > 0 && t->get<double>() <= kMaxTimeout) s.timeoutSeconds = t->get<double>();
        else engine::log::error(where + ": regionService.timeoutSeconds: expected a number of seconds in (0, 30]");
    }
    if (auto b = r.find("maxResponseBytes"); b != r.end()) {
        // The parser marks only non-negative whole literals as unsigned, so -1 and 4096.0 are both
        // turned down.
        if (b->is_number_unsigned() && b->get<std::size_t>() > 0 && b->get<std::size_t>() <= kMaxBytes)
            s.maxResponseBytes = b->get<std::size_t>();
        else engine::log::error(where + ": regionService.maxResponseBytes: expected a whole number in 1..1048576");
    }
    return s;
}
}  // namespace

RegionServiceSettings PublisherSettings::regionService() {
    if (overridden) return *overridden;
    // The file is read even when the environment names a host, because the timeout and the size
    // limit still come from it.
    RegionServiceSettings s = readFile();
    // Lets a desktop run point the check at a local test service without editing the assets.
    if (const char* host = std::getenv("NIGHTLAB_REGION_HOST")) s.host = host;
    return s;
}

bool PublisherSettings::sdkLogOverlay() {
    std::string where;
    const json root = readRoot(where);
    if (!root.is_object()) return false;
    auto it = root.find("sdkLogOverlay");
    if (it == root.end() || it->is_null()) return false;
    if (!it->is_boolean()) {
        engine::log::error(where + ": sdkLogOverlay: expected true or false");
        return false;
    }
    return it->get<bool>();
}

void PublisherSettings::overrideRegionService(std::optional<RegionServiceSettings> settings) {
    overridden = std::move(settings);
}

std::string PublisherSettings::regionUrl(const std::string& host) {
    // Trimming the end lets kPath supply the only slash: " name:8080/ " becomes name:8080, then
    // gets the HTTPS prefix and the path.
    std::string origin = host;
    while (!origin.empty() && (origin.back() == '/' || origin.back() == ' ')) origin.pop_back();
    while (!origin.empty() && origin.front() == ' ') origin.erase(origin.begin());
    // A setting of nothing but spaces and slashes ends up here too, and the empty result tells the
    // caller to send no request.
    if (origin.empty()) return {};
    // A bare host name gets HTTPS; any other scheme is left for the HTTP client to refuse.
    if (origin.find("://") == std::string::npos) origin = "https://" + origin;
    return origin + kPath;
}
