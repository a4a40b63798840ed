#pragma once
// A progress bar over a dark frame while a scene loads, shown only once the load has taken
// longer than 0.2 s (quick loads never flash it). Loading code reports progress; without a
// display every call does nothing.
#include <string_view>

namespace engine::loading {

void begin(std::string_view what);
// 0..1; draws and presents a frame at most 30 times a second once 0.2 s have passed.
void progress(float fraction);
void end();
bool active();
// Seconds since begin() (0 when not loading).
float elapsed();

}  // namespace engine::loading
