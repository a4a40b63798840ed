/*
 * Turns the argument list into an Options value in one left-to-right pass. Options that take a
 * value consume the next argument, and numeric ones are converted and range-checked before the
 * pass goes on. The first bad argument stops the parse with a message, leaving earlier settings in
 * place, so the result is usable only after success. Defaults that depend on several options are
 * settled after the loop.
 */
#include "Options.h"

#include <charconv>

namespace {
// The whole string must be one number: "12x", "" and " 12" all fail, and so does a value too large
// for T. For floating types from_chars also accepts "nan" and "inf", so callers have to check the
// range themselves.
template <class T>
bool number(const std::string& s, T& out) {
    const char* end = s.data() + s.size();
    auto r = std::from_chars(s.data(), end, out);
    return r.ec == std::errc() && r.ptr == end;
}
}  // namespace

const char* usage() {
    // Adjacent literals join into a single static string, so the caller has nothing to free.
    return "usage: nightlab [options]\n"
           "  --scene NAME        start in this scene (default: the first of the build list)\n"
           "  --headless          no window and no sound card (tests and CI play this way)\n"
           "  --seconds S         stop after S seconds\n"
           "  --frames N          stop after N frames\n"
           "  --fixed-dt S        every frame lasts S seconds (a simulated, reproducible clock)\n"
           "  --seed N            seed the random numbers (same seed, script and step: same run)\n"
           "  --script FILE       play timed events (operations by name, keys, pointer, buttons)\n"
           "  --record FILE       write the input of this run as a script that replays it\n"
           "  --screenshot FILE   write a PNG of the last frame\n"
           "  --data-dir DIR      keep settings and progress here (default: $XDG_DATA_HOME/nightlab)\n"
           "  --assets DIR|ZIP    read the game data from DIR, or from a packed archive of it\n"
           "  --log FILE          also write the log to FILE (emptied first)\n"
           "  --log-overlay       draw the publisher SDK's on-screen log (a diagnostic)\n"
           "  --size WxH          window size (default 1280x720)\n"
           "  --fullscreen        start in full screen\n"
           "  --bench             play on the real clock with no frame cap, then print frame times\n"
           "  --quality NAME      start at this quality level (Low, Medium, High, Ultra)\n"
           "  --phone             the phone build: OpenGL ES 3.0, 2400x1080 with a camera cut-out on the\n"
           "                      left, touch only (the mouse is one finger), touch interface always shown\n"
           "  --watch PATH.FIELD[,...]  log these fields once per second of game time\n"
           "                      (Player.position, Player/PlayerStats.health)\n"
           "  --watch-every S     log the watched fields every S seconds instead\n"
           "  --check             validate every shipped scene and template, then exit\n"
           "  --help              this text\n";
}

bool parseOptions(const std::vector<std::string>& args, Options& o, std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Advances the loop index so the value isn't parsed again as an option. It takes whatever
        // comes next, even with leading dashes: "--scene --headless" sets the scene name to
        // "--headless".
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") o.headless = true;
        else if (a == "--check") o.check = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--fullscreen") o.fullscreen = true;
        else if (a == "--log-overlay") o.logOverlay = true;
        else if (a == "--bench") o.bench = true;
        else if (a == "--quality") {
            if (!value(o.quality)) return false;
        }
        else if (a == "--phone") o.phone = true;
        else if (a == "--scene") {
            if (!value(o.scene)) return false;
        } else if (a == "--script") {
            if (!value(o.script)) return false;
        } else if (a == "--record") {
            if (!value(o.record)) return false;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return false;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return false;
        } else if (a == "--assets") {
            if (!value(o.assetsDir)) return false;
        } else if (a == "--log") {
            if (!value(o.logFile)) return false;
        } else if (a == "--watch") {
            if (!value(o.watch)) return false;
            // The comma operator stores the message and then yields false as the return value; the
            // numeric options below use the same form.
            if (o.watch.empty()) return error = "--watch needs PATH.FIELD[,PATH.FIELD...]", false;
        } else if (a == "--watch-every") {
            float s;
            if (!value(v)) return false;
            // Written as !(s > 0) rather than s <= 0 because comparisons with NaN are false, so
            // "nan" is rejected too.
            if (!number(v, s) || !(s > 0)) return error = "--watch-every needs seconds > 0, not \"" + v + "\"", false;
            o.watchEvery = s;
        } else if (a == "--seconds") {
            double s;
            if (!value(v)) return false;
            // Zero is allowed and makes the main loop stop before its first frame.
            if (!number(v, s) || !(s >= 0)) return error = "--seconds needs a number of seconds >= 0, not \"" + v + "\"", false;
            o.seconds = s;
        } else if (a == "--frames") {
            long n;
            if (!value(v)) return false;
            if (!number(v, n) || n < 0) return error = "--frames needs a whole number >= 0, not \"" + v + "\"", false;
            o.frames = n;
        } else if (a == "--fixed-dt") {
            float dt;
            if (!value(v)) return false;
            // The upper bound of 1 also shuts out "inf", and the negated comparison shuts out
            // "nan".
            if (!number(v, dt) || !(dt > 0) || dt > 1) return error = "--fixed-dt needs seconds in (0, 1], not \"" + v + "\"", false;
            o.fixedDt = dt;
        } else if (a == "--seed") {
            std::uint32_t s;
            if (!value(v)) return false;
            // An unsigned target makes "-1" fail instead of wrapping, and 4294967296 fails because
            // it doesn't fit in 32 bits.
            if (!number(v, s)) return error = "--seed needs a whole number, not \"" + v + "\"", false;
            o.seed = s;
            // Lets an explicit --seed 0 be told apart from no seed at all; main looks at this
            // flag, not at the value.
            o.seedGiven = true;
        } else if (a == "--size") {
            if (!value(v)) return false;
            auto x = v.find('x');
            // "1920x1080" splits at index 4 into "1920" and "1080". A second x, as in
            // "1920x1080x2", fails because the height part no longer reads as a whole number.
            if (x == std::string::npos || !number(v.substr(0, x), o.width) || !number(v.substr(x + 1), o.height) ||
                o.width < 160 || o.height < 120)
                return error = "--size needs WIDTHxHEIGHT (at least 160x120), not \"" + v + "\"", false;
            o.sizeGiven = true;
        } else {
            error = "unknown option \"" + a + "\"";
            return false;
        }
    }
    // Done after the loop so that --phone and --size work in either order, with an explicit size
    // winning.
    if (o.phone && !o.sizeGiven) o.width = 2400, o.height = 1080;
    return true;
}
