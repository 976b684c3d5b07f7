// Integer rectangle tests; sums are taken in 64 bits so huge rectangles cannot overflow.
#include "math/mRect.h"

#include <algorithm>

// Point test and clipping for integer rectangles; the far edge lies outside in contains, while
// intersect works with the last covered coordinate.
bool RectI::contains(const Point2I& p) const
{
   return p.x >= point.x && S64(p.x) < S64(point.x) + extent.x && p.y >= point.y &&
          S64(p.y) < S64(point.y) + extent.y;
}

bool RectI::intersect(const RectI& other)
{
   const S64 left = std::max(point.x, other.point.x);
   const S64 top = std::max(point.y, other.point.y);
   const S64 right = std::min(S64(point.x) + extent.x - 1, S64(other.point.x) + other.extent.x - 1);
   const S64 bottom = std::min(S64(point.y) + extent.y - 1, S64(other.point.y) + other.extent.y - 1);
   const S64 width = right - left + 1;
   const S64 height = bottom - top + 1;
   point.set(S32(left), S32(top));
   // Rectangles that miss each other leave a zero or negative size: x 0 width 10 against x 20
   // width 5 gives 9 - 20 + 1 = -10.
   extent.set(S32(std::clamp<S64>(width, S32_MIN, S32_MAX)), S32(std::clamp<S64>(height, S32_MIN, S32_MAX)));
   return width >= 1 && height >= 1;
}
