#pragma once
// Connects the audio layer to the application object's frame step.

namespace GameServices
{
/// The frame step's periodic audio update becomes the source layer's update.
void installAudio();
} // namespace GameServices
