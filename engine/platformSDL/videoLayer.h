#pragma once
// Connects the video manager to the platform shell (its shutdown) and to
// the window procedure (activation and deactivation of the application).
namespace VideoLayer
{
void install();
} // namespace VideoLayer
