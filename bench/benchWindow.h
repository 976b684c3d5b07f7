#pragma once
// What the drawing benchmarks share: an 800 x 600 OpenGL window on the display, the
// timing of one side of a frame, and the counters that hold it against plain GL.
#include "console/console.h"
#include "platformSDL/gameWindowHandle.h"
#include "platformSDL/videoManager.h"
#include "platformSDL/windowCreation.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace benchWindow
{
constexpr S32 Width = 800;
constexpr S32 Height = 600;

/// Opens the window on the OpenGL device, windowed; false when it did not come up.
inline bool open(const char* title)
{
   Con::setVariable("$pref::Video::displayDevice", "OpenGL");
   Con::setBoolVariable("$pref::Video::allowOpenGL", true);
   Con::setVariable("$pref::Video::resolution", "800 600 32");
   Con::setBoolVariable("$pref::Video::fullScreen", false);
   Con::setBoolVariable("$DisableSystemProfiling", true);
   Platform::initWindow(Point2I(Width, Height), title);
   return Platform::getWindowSize() == Point2I(Width, Height);
}

inline void close()
{
   Video::destroy();
   GameWindow::close();
}

inline double seconds(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to)
{
   return std::chrono::duration<double>(to - from).count();
}

/// frames_per_second, plain_gl_frames_per_second and ratio_to_plain_gl (1 = as fast)
/// from the total seconds each side took.
inline void reportAgainstPlainGL(benchmark::State& state, double ourSeconds, double plainSeconds)
{
   state.counters["frames_per_second"] = ourSeconds > 0 ? double(state.iterations()) / ourSeconds : 0;
   state.counters["plain_gl_frames_per_second"] = plainSeconds > 0 ? double(state.iterations()) / plainSeconds : 0;
   state.counters["ratio_to_plain_gl"] = ourSeconds > 0 ? plainSeconds / ourSeconds : 0;
}
} // namespace benchWindow
