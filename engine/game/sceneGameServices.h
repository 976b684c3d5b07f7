#pragma once
// Connects the scene engine to the application object: the scene ticker is made once
// the object model runs, and every frame advances it by the frame's scaled time.

namespace GameServices
{
void installScenes();
} // namespace GameServices
