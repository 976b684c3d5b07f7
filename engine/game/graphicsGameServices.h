#pragma once
// Connects the graphics library to the canvas above it: screenshots read back a frame
// the canvas draws again.

namespace GameServices
{
void installGraphics();
} // namespace GameServices
