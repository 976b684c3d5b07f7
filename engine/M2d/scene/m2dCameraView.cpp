/*
 * Turns a camera's area and zoom into the view really shown, and blends two cameras for a move.
 * The view is worked out in a fixed order: zoom about the centre, fallback size, limits, then the
 * scale, which needs the final edges. Blending writes only area and zoom, so the view fields of
 * its result stay stale until m2dCalculateCameraView runs on it.
 */
#include "M2d/scene/m2dCameraView.h"

#include "platform/platform.h"

#include <algorithm>
#include <cmath>

namespace
{
/// One axis of the limits: centred on them when they are narrower than the view,
/// else shifted back inside.
void limitAxis(F32 limitMin, F32 limitMax, F32& viewMin, F32& viewMax)
{
   const F32 limitSize = limitMax - limitMin;
   const F32 viewSize = viewMax - viewMin;
   if (limitSize < viewSize)
   {
      viewMin = limitMin + limitSize * 0.5f - viewSize * 0.5f;
      viewMax = limitMin + limitSize * 0.5f + viewSize * 0.5f;
      return;
   }
   // At most one term is non-zero here, as the view fits within the limits. With limits 0 to 100,
   // a view from 80 to 130 shifts by −30 to 50 to 100.
   const F32 shift = std::max(0.0f, limitMin - viewMin) + std::min(0.0f, limitMax - viewMax);
   viewMin += shift;
   viewMax += shift;
}

F32 interpolateLinear(F32 start, F32 target, F32 p)
{
   if (p <= 0.0f)
      return start;
   if (p >= 1.0f)
      return target;
   return (1.0f - p) * start + p * target;
}

F32 interpolateSlerp(F32 start, F32 target, F32 p)
{
   constexpr F32 e = 2.7182819843292236f;
   const F32 c = std::clamp(2.0f * p - 1.0f, -1.0f, 1.0f);
   // A logistic curve: p = 0.5 gives w = 0.5, p = 0.25 only about 0.0006. At p = 0 and 1 the
   // weight stays about 3e-7 short of the ends, unlike the linear blend, which returns them
   // exactly.
   const F32 w = std::clamp(1.0f / (std::pow(e, -15.0f * c) + 1.0f), 0.0f, 1.0f);
   return (1.0f - w) * start + w * target;
}
} // namespace

void m2dCalculateCameraView(m2dCameraView& camera, const m2dViewLimits& limits, const Point2I& extent)
{
   // Width 100 at zoom 2 gives a gap of 25 on each side and a view 50 wide. A zoom of zero or less
   // is passed on unchanged, so a positive area gets no positive view size and takes the fallback
   // below.
   const F32 f = camera.zoom > 0.0f ? 1.0f / camera.zoom : camera.zoom;
   const F32 gapX = (camera.width - camera.width * f) * 0.5f;
   const F32 gapY = (camera.height - camera.height * f) * 0.5f;
   camera.viewX = camera.x + gapX;
   camera.viewY = camera.y + gapY;
   camera.viewWidth = camera.width - 2.0f * gapX;
   camera.viewHeight = camera.height - 2.0f * gapY;
   // Written as negated tests so that a NaN size is caught too.
   if (!(camera.viewWidth > 0.0f) || !(camera.viewHeight > 0.0f))
   {
      camera.viewWidth = 1.0f;
      camera.viewHeight = 1.0f;
   }
   camera.viewMinX = camera.viewX;
   camera.viewMinY = camera.viewY;
   camera.viewMaxX = camera.viewX + camera.viewWidth;
   camera.viewMaxY = camera.viewY + camera.viewHeight;
   if (limits.on)
   {
      limitAxis(limits.minX, limits.maxX, camera.viewMinX, camera.viewMaxX);
      limitAxis(limits.minY, limits.maxY, camera.viewMinY, camera.viewMaxY);
      // The limits moved only the edges; corner and size must follow them.
      camera.viewX = camera.viewMinX;
      camera.viewY = camera.viewMinY;
      camera.viewWidth = camera.viewMaxX - camera.viewMinX;
      camera.viewHeight = camera.viewMaxY - camera.viewMinY;
   }
   camera.scaleX = (camera.viewMaxX - camera.viewMinX) / F32(std::max(extent.x, 1));
   camera.scaleY = (camera.viewMaxY - camera.viewMinY) / F32(std::max(extent.y, 1));
}

m2dCameraInterpolation m2dCameraInterpolationFromName(const char* name)
{
   return Platform::stricmp(name, "LINEAR") == 0 ? m2dCameraInterpolation::Linear : m2dCameraInterpolation::Slerp;
}

void m2dInterpolateCamera(m2dCameraInterpolation mode, const m2dCameraView& start, const m2dCameraView& target,
                          F32 progress, m2dCameraView& out)
{
   F32 (*blend)(F32, F32, F32) = mode == m2dCameraInterpolation::Linear ? interpolateLinear : interpolateSlerp;
   out.x = blend(start.x, target.x, progress);
   out.y = blend(start.y, target.y, progress);
   out.width = blend(start.width, target.width, progress);
   out.height = blend(start.height, target.height, progress);
   out.zoom = blend(start.zoom, target.zoom, progress);
}
