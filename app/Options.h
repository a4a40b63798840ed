#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct Options {
    std::string scene;              // empty: build index 0
    bool headless = false;
    std::optional<double> seconds;  // stop after this much run time
    std::optional<long> frames;     // or after this many frames
    std::optional<float> fixedDt;   // simulated clock: every frame lasts this long
    std::uint32_t seed = 0;         // 0: seeded from the clock
    bool seedGiven = false;
    std::string script;
    std::string record;             // write what the player did as a script
    std::string screenshot;
    std::string dataDir;
    std::string logFile;            // written afresh each run
    bool logOverlay = false;        // draw the publisher SDK's on-screen log
    std::string assetsDir;
    std::string watch;              // PATH.FIELD[,...] to log once per period of game time
    float watchEvery = 1;           // that period, seconds
    bool check = false;
    bool help = false;
    int width = 1280, height = 720;
    bool sizeGiven = false;
    bool fullscreen = false;
    bool bench = false;             // real clock, no frame cap, frame times printed at the end
    std::string quality;            // a quality level by name (empty: the game's own choice)
    bool phone = false;             // the phone build's defaults (2400x1080 unless --size)
};

// Parses the command line; false with `error` set on a bad flag or value.
bool parseOptions(const std::vector<std::string>& args, Options& out, std::string& error);
const char* usage();
