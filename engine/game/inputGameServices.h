#pragma once
// Connects the input devices and the action maps to the application object's
// services and to the platform's steps.

namespace GameServices
{
/// Installs the action maps' event handling and global map, input enabling for
/// pause and resume, and the input module's own platform and console services.
void installInput();
} // namespace GameServices
