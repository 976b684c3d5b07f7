#pragma once
// Connects the canvas to the application object's services: the GUI console types at
// start-up, and the canvas's share of input, mouse-move, refresh and frame events.

namespace GameServices
{
void installGui();
} // namespace GameServices
