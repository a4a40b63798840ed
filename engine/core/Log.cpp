/*
 * Fans a log line out to stderr, an append-only file and the registered sinks, in that order. The
 * level helpers all funnel into write, which reads the settings, file and sink map from one shared
 * State. Capture is itself a sink: it registers on construction and unregisters on destruction.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <fstream>
#include <map>

namespace engine::log {
namespace {
struct State {
    std::map<int, Sink> sinks;
    int nextId = 1;
    bool echo = true;
    std::ofstream file;
};
// Built on first use, so code that logs during static initialisation finds it ready.
State& state() {
    static State s;
    return s;
}
const char* prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Warning: return "warning: ";
        case LogLevel::Error: return "error: ";
        default: return "";
    }
}
}  // namespace

void write(LogLevel level, std::string_view text) {
    State& s = state();
    LogLine line{level, std::string(text)};
    if (s.echo) std::fprintf(stderr, "%s%s\n", prefix(level), line.text.c_str());
    // Flushed per line, so lines already written survive an abort.
    if (s.file.is_open()) s.file << prefix(level) << line.text << '\n' << std::flush;
    // Copy so a sink may remove itself while being called.
    auto sinks = s.sinks;
    // A sink added during this loop first sees the next line.
    for (auto& [id, sink] : sinks) sink(line);
}

void info(std::string_view text) { write(LogLevel::Info, text); }
void warning(std::string_view text) { write(LogLevel::Warning, text); }
void error(std::string_view text) { write(LogLevel::Error, text); }

int addSink(Sink sink) {
    State& s = state();
    int id = s.nextId++;
    s.sinks.emplace(id, std::move(sink));
    return id;
}
void removeSink(int id) { state().sinks.erase(id); }
void setEchoToStderr(bool on) { state().echo = on; }
bool openFile(const std::string& path) {
    State& s = state();
    // Closing first matters: opening a stream that is already open fails.
    s.file.close();
    s.file.open(path, std::ios::out | std::ios::app);
    return s.file.is_open();
}
void closeFile() { state().file.close(); }

Capture::Capture() {
    id_ = addSink([this](const LogLine& l) { lines_.push_back(l); });
}
Capture::~Capture() { removeSink(id_); }
bool Capture::contains(std::string_view text) const { return count(text) > 0; }
int Capture::count(std::string_view text) const {
    int n = 0;
    for (auto& l : lines_)
        if (l.text.find(text) != std::string::npos) ++n;
    return n;
}

}  // namespace engine::log
