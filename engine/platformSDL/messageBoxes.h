#pragma once
// The platform's alerts as the window system's message boxes.

namespace MessageBoxes
{
/// An information box with OK, or Retry and Cancel; true for Retry. Installed as
/// the platform's alert function.
bool show(const char* title, const char* message, bool retry);
} // namespace MessageBoxes
