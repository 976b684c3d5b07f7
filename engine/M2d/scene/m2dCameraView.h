#pragma once
// The camera of a scene window: an area of the world with a zoom factor, and the view
// derived from it (what is really shown once zoom and view limits apply, and how many
// world units one pixel of the window covers). Moves between two cameras follow a
// straight or an S-shaped curve.
#include "math/mPoint.h"
#include "platform/types.h"

struct m2dCameraView
{
   // The camera: the area's top-left corner and size in world units, and the zoom.
   F32 x = 0.0f;
   F32 y = 0.0f;
   F32 width = 0.0f;
   F32 height = 0.0f;
   F32 zoom = 1.0f;
   // Derived by m2dCalculateCameraView.
   F32 viewX = 0.0f;
   F32 viewY = 0.0f;
   F32 viewWidth = 0.0f;
   F32 viewHeight = 0.0f;
   F32 viewMinX = 0.0f;
   F32 viewMinY = 0.0f;
   F32 viewMaxX = 0.0f;
   F32 viewMaxY = 0.0f;
   F32 scaleX = 0.0f; ///< world units per pixel of the window
   F32 scaleY = 0.0f;

   /// The same area and zoom.
   bool sameCamera(const m2dCameraView& other) const
   {
      return x == other.x && y == other.y && width == other.width && height == other.height && zoom == other.zoom;
   }
};

/// The edges the view must stay inside while `on`.
struct m2dViewLimits
{
   bool on = false;
   F32 minX = 0.0f;
   F32 minY = 0.0f;
   F32 maxX = 0.0f;
   F32 maxY = 0.0f;
};

/// Derives the view of the camera: width / zoom wide about the area's centre (1 × 1
/// when that is not positive), kept inside the limits (centred on them when it is
/// larger), and the scale for a window of `extent` pixels (0 pixels count as 1).
void m2dCalculateCameraView(m2dCameraView& camera, const m2dViewLimits& limits, const Point2I& extent);

enum class m2dCameraInterpolation : U32
{
   Linear = 0,
   Slerp = 1,
};

/// "LINEAR" or "SLERP" in any letter case; Slerp for anything else.
m2dCameraInterpolation m2dCameraInterpolationFromName(const char* name);

/// The camera between start and target at progress p: area and zoom along a straight
/// line, or an S-curve (slow start, fast middle, slow end) for Slerp.
void m2dInterpolateCamera(m2dCameraInterpolation mode, const m2dCameraView& start, const m2dCameraView& target,
                          F32 progress, m2dCameraView& out);
