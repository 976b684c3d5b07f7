#pragma once
// The drawing handles every display device shares: the game window's drawing surface
// and the current GL rendering context, each null when absent. Only the display
// devices create, replace and release them; the GL binding reads the surface.
#include "platformSDL/glTypes.h"

extern GLDeviceContext* gDeviceContext;
extern GLRenderContext* gRenderContext;
