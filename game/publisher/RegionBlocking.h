#pragma once
// The start-up region check: asks the geolocation service where the device is and, in a
// blocked city or province, switches the box screen off for the rest of the run.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "game/publisher/PublisherSettings.h"

// The service's answer, read by field name; other keys are ignored, missing ones stay empty.
struct ResponseData {
    NL_RECORD(ResponseData)
public:
    std::string country;
    std::string province;
    std::string city;
    std::string ip;
    std::string server_time;
};

struct ResponseRootData {
    NL_RECORD(ResponseRootData)
public:
    int code = 0;
    ResponseData data;

    // False for a body that is not a JSON object or lacks an object "data"; `out` is then
    // untouched. A field of another type than expected reads as empty.
    static bool read(std::string_view body, ResponseRootData& out);
};

class RegionBlocking : public engine::Behaviour {
    NL_CLASS(RegionBlocking, engine::Behaviour)
public:
    std::string provinceName;
    std::string cityName;
    std::vector<std::string> Are = storedCities();  // Base64 of each blocked city's UTF-8 name
    bool IsCanShowAd = true;

    static engine::Ref<RegionBlocking> ins;

    void onCreate() override;

    bool IsExpired(int year, int mouth, int date, int hour, int minute, int second) const;
    engine::Routine GetInfo();
    void CheckBanCity(std::string city);
    void CheckProvince(std::string province);
    void Base64Code(std::string text);

    static std::vector<std::string> storedCities();

private:
    RegionServiceSettings service_;
};
