#pragma once
// The script form of a mouse event in a scene, shared by scene windows and the objects
// under the mouse.
#include "M2d/scene/m2dVector.h"

class SimObject;
struct GuiEvent;

/// Calls the script method `callback` on the object with the event's modifier bits
/// ("%d"), the world point ("%f %f") and the click count ("%d").
void m2dExecuteMouseCallback(SimObject* object, const char* callback, const GuiEvent& event,
                             const m2dVector& worldPoint);
