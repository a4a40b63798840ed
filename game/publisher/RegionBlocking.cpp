#include "game/publisher/RegionBlocking.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/Base64.h"
#include "engine/net/Http.h"
#include "game/publisher/LocalClock.h"
#include "game/sdk/GameEntry.h"

using namespace engine;
using nlohmann::json;

NL_REGISTER(ResponseData) {
    c.field("country", &ResponseData::country)
        .field("province", &ResponseData::province)
        .field("city", &ResponseData::city)
        .field("ip", &ResponseData::ip)
        .field("server_time", &ResponseData::server_time);
}

NL_REGISTER(ResponseRootData) {
    c.field("code", &ResponseRootData::code).field("data", &ResponseRootData::data);
}

NL_REGISTER(RegionBlocking) {
    c.field("provinceName", &RegionBlocking::provinceName)
        .field("cityName", &RegionBlocking::cityName)
        .field("Are", &RegionBlocking::Are)
        .field("IsCanShowAd", &RegionBlocking::IsCanShowAd)
        .op("GetInfo", &RegionBlocking::GetInfo)
        .op("CheckBanCity", &RegionBlocking::CheckBanCity)
        .op("CheckProvince", &RegionBlocking::CheckProvince)
        .op("Base64Code", &RegionBlocking::Base64Code);
}

Ref<RegionBlocking> RegionBlocking::ins;

namespace {
constexpr const char* kBlockedProvince = "5bm/5Lic";

// Fills a reflected record from a JSON object by field name. Unknown keys, nulls and values
// of another type than the field's are skipped: the check uses two strings of the answer,
// and an odd field it never reads must not hide a blocked area.
void fillRecord(const json& j, const ClassInfo& cls, void* record) {
    std::vector<const FieldInfo*> fields;
    cls.allFields(fields);
    for (const FieldInfo* f : fields) {
        auto it = j.find(f->name);
        if (it == j.end() || it->is_null()) continue;
        void* p = f->ptr(record);
        switch (f->type->kind) {
            case TypeKind::String:
                if (it->is_string()) *static_cast<std::string*>(p) = it->get<std::string>();
                break;
            case TypeKind::Int:
                if (it->is_number()) {
                    const double v = it->get<double>();
                    if (v >= INT32_MIN && v <= INT32_MAX && v == std::trunc(v)) *static_cast<int*>(p) = static_cast<int>(v);
                }
                break;
            case TypeKind::Record:
                if (it->is_object()) fillRecord(*it, *f->type->record(), p);
                break;
            default:
                break;  // the answer's records hold nothing else
        }
    }
}

// Why a request gave nothing to check, in the words of the one log line it gets.
std::string failureReason(const net::HttpRequest& r) {
    const std::string& e = r.error();
    if (e == "timeout") return "timeout";
    if (e == "response too large") return "malformed answer (larger than the limit)";
    if (e.find("not supported or disabled") != std::string::npos)
        return "refused (a redirect to another scheme: " + e + ")";
    if (r.status() >= 300) return "refused (HTTP " + std::to_string(r.status()) + ")";
    if (e.find("refused") != std::string::npos || e.find("Couldn't connect") != std::string::npos)
        return "refused (" + e + ")";
    return "no answer (" + e + ")";
}

// Base64 of UTF-8 text back to the text; empty when either layer is broken.
std::optional<std::string> decodeName(std::string_view stored) {
    auto bytes = net::base64Decode(stored);
    if (!bytes || !net::isValidUtf8(*bytes)) return std::nullopt;
    return bytes;
}

bool consentGiven() { return GameEntry::Setting && GameEntry::Setting->GetBool("Agree", false); }
}  // namespace

bool ResponseRootData::read(std::string_view body, ResponseRootData& out) {
    const json j = json::parse(body, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return false;
    auto data = j.find("data");
    if (data == j.end() || !data->is_object()) return false;
    ResponseRootData r;
    fillRecord(j, staticClass(), &r);
    out = std::move(r);
    return true;
}

std::vector<std::string> RegionBlocking::storedCities() {
    return {"5bm/5bee", "5Y6m6Zeo", "5YyX5Lqs", "6KW/5a6J", "6KW/5rex5Zyz", "6IuP5bee", "6ZW/5rKZ", "5Y2X5Lqs",
            "5Lic6I6e", "5p2t5bee", "6YeN5bqG", "5oiQ6YO9", "5q2m5rGJ", "56aP5bee", "5LiK5rW3"};
}

void RegionBlocking::onCreate() {
    // 1. This run's check; it lives as long as the run.
    ins = this;
    sceneObject().world().dontDestroyOnLoad(sceneObject());
    service_ = PublisherSettings::regionService();
    // 2. Only after the cut-off date.
    if (IsExpired(2024, 10, 24, 23, 59, 59)) startRoutine(GetInfo());
    // 3. The blocked cities (the request cannot answer before the next frame).
    Are = storedCities();
}

bool RegionBlocking::IsExpired(int year, int mouth, int date, int hour, int minute, int second) const {
    return LocalClock::isLaterThan(year, mouth, date, hour, minute, second);
}

Routine RegionBlocking::GetInfo() {
    // Nothing leaves the device before the player agreed, nor without a configured service.
    if (!consentGiven()) {
        log::info("Region check: the player has not agreed yet, no request sent");
        co_return;
    }
    const std::string url = PublisherSettings::regionUrl(service_.host);
    if (url.empty()) {
        log::info("Region check: no region service host set, no request sent");
        co_return;
    }
    if (url.rfind("http://", 0) == 0 && url.rfind("http://127.0.0.1", 0) != 0 && url.rfind("http://localhost", 0) != 0)
        log::warning("Region check: the service is reached over plain HTTP; set an https:// host");
    net::HttpOptions options;
    options.timeoutSeconds = service_.timeoutSeconds;
    options.maxResponseBytes = service_.maxResponseBytes;
    options.verifyTls = true;
    options.redirectsKeepScheme = true;
    std::shared_ptr<net::HttpRequest> request = net::get(url, options);
    // A check destroyed while waiting takes its transfer with it.
    struct CancelOnExit {
        std::shared_ptr<net::HttpRequest> request;
        ~CancelOnExit() { request->cancel(); }
    } cancelOnExit{request};

    // 1. Send the GET and wait for it, advancing the transfer once per frame. The condition
    // is a named local: GCC 12 frees the captures of a lambda temporary inside co_await twice.
    auto finished = [request] {
        net::poll();
        return request->done();
    };
    co_await until(finished);
    // 2. No answer or an HTTP failure: the flag stays as it is.
    if (!request->ok()) {
        log::warning("Region check: " + failureReason(*request) + "; the box screen stays as it is");
        co_return;
    }
    // 3. Read the answer.
    ResponseRootData answer;
    if (!ResponseRootData::read(request->body(), answer)) {
        log::warning("Region check: malformed answer (not a JSON object with an object \"data\"); the box screen "
                     "stays as it is");
        co_return;
    }
    provinceName = answer.data.province;
    cityName = answer.data.city;
    // 4. Blocked cities.
    CheckBanCity(cityName);
    // 5. Blocked province.
    CheckProvince(provinceName);
}

void RegionBlocking::CheckBanCity(std::string city) {
    for (const std::string& stored : Are) {
        auto name = decodeName(stored);
        if (!name) {
            log::warning("Region check: blocked city entry \"" + stored + "\" is not Base64 of UTF-8 text");
            continue;
        }
        if (*name == city) IsCanShowAd = false;
    }
}

void RegionBlocking::CheckProvince(std::string province) {
    auto name = decodeName(kBlockedProvince);
    if (name && *name == province) {
        IsCanShowAd = false;
        log::info("在屏蔽区域");
    }
}

void RegionBlocking::Base64Code(std::string text) {
    const std::string encoded = net::base64Encode(text);
    log::info("Base64加密：" + encoded);
    log::info("Base64解密：" + net::base64Decode(encoded).value_or(std::string{}));
}
