#pragma once
// Connects the scene engine to the application object: the scene ticker is made once
// the object model runs and destroyed after it (the frame step advances it).

namespace GameServices
{
void installScenes();
} // namespace GameServices
