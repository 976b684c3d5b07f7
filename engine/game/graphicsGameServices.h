#pragma once
// Connects the graphics library (image and font resources, textures, screenshots)
// to the application object's services.

namespace GameServices
{
/// Installs the bitmap and font resource types, the texture manager's life cycle
/// around display changes, and the frame redraw that screenshots read back.
void installGraphics();
} // namespace GameServices
