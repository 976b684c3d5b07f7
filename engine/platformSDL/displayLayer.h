#pragma once
// Puts the window layer in place: the platform's window steps (start-up state,
// message pump, locked mouse, background pacing, shutdown), message boxes, the
// clipboard and the web browser. The program calls it once before running.

namespace DisplayLayer
{
void install();
} // namespace DisplayLayer
