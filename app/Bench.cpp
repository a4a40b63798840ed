/*
 * Keeps a wall time and a CPU time for each measured frame and condenses them into one report
 * line. Samples stay in arrival order so the first frame can be shown separately, while the
 * percentiles come from a sorted copy.
 */
#include "Bench.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <numeric>

void FrameStats::add(double wallMs, double cpuMs) {
    wall_.push_back(wallMs);
    cpu_.push_back(cpuMs);
}

namespace {
// Nearest-rank percentile of a sorted list.
double percentile(const std::vector<double>& sorted, double p) {
    if (sorted.empty()) return 0;
    // Ranks count from 1: ten samples give rank 5 (index 4) for p50, and 9.5 rounds up to rank 10
    // (index 9) for p95. The clamp keeps p = 0 from producing index -1.
    auto rank = static_cast<std::size_t>(std::ceil(p / 100.0 * static_cast<double>(sorted.size())));
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}
}  // namespace

std::string FrameStats::line(const std::string& scene, int width, int height, const std::string& quality) const {
    std::vector<double> sorted = wall_;
    std::sort(sorted.begin(), sorted.end());
    double cpu = cpu_.empty() ? 0 : std::accumulate(cpu_.begin(), cpu_.end(), 0.0) / static_cast<double>(cpu_.size());
    double median = percentile(sorted, 50);
    char buf[512];
    std::snprintf(buf, sizeof buf,
                  "bench: %s %dx%d %s frames %zu median %.2f ms p95 %.2f ms p99 %.2f ms cpu %.2f ms/frame "
                  "fps %.1f first %.2f ms",
                  scene.c_str(), width, height, quality.c_str(), wall_.size(), median, percentile(sorted, 95),
                  percentile(sorted, 99), cpu, median > 0 ? 1000.0 / median : 0.0, wall_.empty() ? 0.0 : wall_.front());
    return buf;
}

double processCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}
