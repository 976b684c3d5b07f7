#pragma once
// Rectangles given by their top-left point and their extent.
#include "math/mPoint.h"

struct RectI
{
   Point2I point;
   Point2I extent;

   constexpr RectI() = default;
   constexpr RectI(const Point2I& inPoint, const Point2I& inExtent) : point(inPoint), extent(inExtent) {}
   constexpr RectI(S32 x, S32 y, S32 w, S32 h) : point(x, y), extent(w, h) {}
   void set(S32 x, S32 y, S32 w, S32 h) { point.set(x, y); extent.set(w, h); }

   bool operator==(const RectI& o) const { return point == o.point && extent == o.extent; }
   bool operator!=(const RectI& o) const { return !(*this == o); }

   /// True when left <= p.x < left + width and top <= p.y < top + height.
   bool contains(const Point2I& p) const;

   /// Clips this rectangle to `other`, edges taken inclusively (position +
   /// extent - 1). The rectangle is changed even when nothing remains; true
   /// when the result is at least 1 by 1.
   bool intersect(const RectI& other);

   bool isValidRect() const { return extent.x > 0 && extent.y > 0; }
};

struct RectF
{
   Point2F point;
   Point2F extent;

   constexpr RectF() = default;
   constexpr RectF(const Point2F& inPoint, const Point2F& inExtent) : point(inPoint), extent(inExtent) {}
   constexpr RectF(F32 x, F32 y, F32 w, F32 h) : point(x, y), extent(w, h) {}
   void set(F32 x, F32 y, F32 w, F32 h) { point.set(x, y); extent.set(w, h); }

   bool operator==(const RectF& o) const { return point == o.point && extent == o.extent; }
   bool operator!=(const RectF& o) const { return !(*this == o); }

   /// True when left <= p.x < left + width and top <= p.y < top + height.
   bool contains(const Point2F& p) const
   {
      return p.x >= point.x && p.x < point.x + extent.x && p.y >= point.y && p.y < point.y + extent.y;
   }

   /// Clips this rectangle to `other` (the rectangle changes also when nothing
   /// remains); true when the overlap is wider and higher than 0.
   bool intersect(const RectF& other)
   {
      const F32 left = point.x > other.point.x ? point.x : other.point.x;
      const F32 top = point.y > other.point.y ? point.y : other.point.y;
      const F32 right = point.x + extent.x < other.point.x + other.extent.x ? point.x + extent.x
                                                                            : other.point.x + other.extent.x;
      const F32 bottom = point.y + extent.y < other.point.y + other.extent.y ? point.y + extent.y
                                                                             : other.point.y + other.extent.y;
      set(left, top, right - left, bottom - top);
      return extent.x > 0.0f && extent.y > 0.0f;
   }
   /// Whether the two overlap by more than nothing, as intersect answers, without
   /// changing either.
   bool overlaps(const RectF& other) const
   {
      RectF clipped = *this;
      return clipped.intersect(other);
   }
};
