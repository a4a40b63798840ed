#pragma once
// What `--bench` prints: the frame times of a run on the real clock with no frame cap.
#include <string>
#include <vector>

class FrameStats {
public:
    // Wall time and process CPU time (every thread, the software rasteriser's too) of one frame.
    void add(double wallMs, double cpuMs);
    std::size_t frames() const { return wall_.size(); }
    // One line: frames, median, 95th and 99th percentile frame time, CPU per frame, and the
    // first frame on its own (the one a load can spoil).
    std::string line(const std::string& scene, int width, int height, const std::string& quality) const;

private:
    std::vector<double> wall_, cpu_;
};

// CPU time of the whole process so far, in milliseconds.
double processCpuMs();
