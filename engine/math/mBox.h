/*
 * Holds a box as two corner points, never sorted or checked here, and derives its centre and full
 * edge lengths.
 */
#pragma once
// Axis-aligned boxes.
#include "math/mPoint.h"

struct Box3F
{
   Point3F min;
   Point3F max;

   constexpr Box3F() = default;
   constexpr Box3F(const Point3F& inMin, const Point3F& inMax) : min(inMin), max(inMax) {}

   Point3F getCenter() const
   {
      return Point3F((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f, (min.z + max.z) * 0.5f);
   }
   Point3F getExtents() const { return max - min; }
};
