#pragma once
// Connects the audio layer to the application object's frame step and shutdown.

namespace GameServices
{
/// The frame step's periodic audio update becomes the source layer's update; the
/// libraries' shutdown closes the driver.
void installAudio();
} // namespace GameServices
