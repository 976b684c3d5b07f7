// The drawing handles shared by the display devices.
#include "platformSDL/drawingContext.h"

GLDeviceContext* gDeviceContext = nullptr;
GLRenderContext* gRenderContext = nullptr;
