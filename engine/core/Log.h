#pragma once
// The engine's log: one line per event, three levels. Tests capture lines through a sink;
// the runner mirrors them to stderr and, with --log, to a file.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

namespace log {

void info(std::string_view text);
void warning(std::string_view text);
void error(std::string_view text);
void write(LogLevel level, std::string_view text);

// A sink sees every line after it is added; returns an id for removeSink.
using Sink = std::function<void(const LogLine&)>;
int addSink(Sink sink);
void removeSink(int id);

// Mirror lines to stderr (on by default) and optionally append them to a file.
void setEchoToStderr(bool on);
bool openFile(const std::string& path);
void closeFile();

// Collects lines while alive; used by tests and by the runner's --check report.
class Capture {
public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;
    const std::vector<LogLine>& lines() const { return lines_; }
    bool contains(std::string_view text) const;  // any line containing text
    int count(std::string_view text) const;      // lines containing text
    void clear() { lines_.clear(); }
private:
    std::vector<LogLine> lines_;
    int id_;
};

}  // namespace log
}  // namespace engine
