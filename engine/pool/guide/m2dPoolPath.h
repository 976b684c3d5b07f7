#pragma once
// m2dPoolPath: one predicted path of the aiming guide. The guide records the points a
// ball passes and the simulated time at each; the drawing turns them into arrow
// geometry kept beside them. Both arrays are fixed so a frame never allocates; a path
// that would grow past its room keeps its first points.
#include "math/mPoint.h"
#include "platform/types.h"

#include <cmath>

struct m2dPoolPath
{
   static constexpr S32 MaxPoints = 1024;
   static constexpr S32 MaxVertices = 2051;

   S32 count = 0;
   Point2F points[MaxPoints];
   F32 times[MaxPoints] = {};
   /// Simulated time carried along while the path is recorded.
   F32 runningTime = 0.0f;

   S32 vertexCount = 0;
   Point2F vertices[MaxVertices];

   void clear()
   {
      count = 0;
      runningTime = 0.0f;
      vertexCount = 0;
   }

   /// False, and nothing stored, once the path is full.
   bool add(const Point2F& point, F32 time)
   {
      if (count >= MaxPoints)
         return false;
      points[count] = point;
      times[count] = time;
      ++count;
      return true;
   }

   /// Adds a point at the running time, unless it repeats the last point (within
   /// 0.00001 on both axes).
   void record(const Point2F& point)
   {
      constexpr F32 Same = 0.00001f;
      if (count > 0 && std::fabs(point.x - points[count - 1].x) <= Same &&
          std::fabs(point.y - points[count - 1].y) <= Same)
         return;
      add(point, runningTime);
   }

   /// Time of the last point; 0 for an empty path.
   F32 endTime() const { return count > 0 ? times[count - 1] : 0.0f; }
};
