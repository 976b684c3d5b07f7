#pragma once
// Connects the video manager to the platform shell (shutdown, the window's life) and to
// the window procedure (activation and deactivation of the application).
namespace VideoLayer
{
void install();
} // namespace VideoLayer
