#pragma once
// The publisher layer's settings, from assets/publisher.json:
//   {"regionService": {"host": "https://geo.example.net", "timeoutSeconds": 5, "maxResponseBytes": 16384},
//    "sdkLogOverlay": false}
// No host (the shipped default) means the region check sends nothing at all. The environment
// variable NIGHTLAB_REGION_HOST, when set, replaces the file's host (desktop test runs).
#include <cstddef>
#include <optional>
#include <string>

struct RegionServiceSettings {
    // "name[:port]" (HTTPS is assumed) or a full "https://..." / "http://..." origin; empty: no request.
    std::string host;
    double timeoutSeconds = 5;              // whole request, connect included
    std::size_t maxResponseBytes = 16 * 1024;  // the answer is a few hundred bytes
};

class PublisherSettings {
public:
    // The file's settings; a missing file gives the defaults, a bad field logs one error
    // naming the file and the field and keeps that field's default.
    static RegionServiceSettings regionService();
    // Replaces what regionService() returns (tests; nullopt: the file again).
    static void overrideRegionService(std::optional<RegionServiceSettings> settings);
    // Whether the SDK's on-screen log (a diagnostic) is drawn; off unless the file says so.
    static bool sdkLogOverlay();
    // The request URL for a host setting, or empty when there is nothing to ask.
    static std::string regionUrl(const std::string& host);
};
