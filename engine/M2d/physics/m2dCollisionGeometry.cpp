#include "M2d/physics/m2dCollisionGeometry.h"

#include "M2d/physics/m2dPhysics.h"

#include <algorithm>

namespace
{
/// Vertices within this of the lowest along a normal count as one flat side.
constexpr F32 FlatSideTolerance = 0.001f;

/// The outward normal of the edge from `previous` to `vertex`, not normalised.
m2dVector edgeNormal(const m2dVector& previous, const m2dVector& vertex, F32 outwardSign)
{
   const m2dVector edge = previous - vertex;
   return m2dVector(-edge.y, edge.x) * outwardSign;
}
} // namespace

bool m2dSolveQuadratic(F32 a, F32 b, F32 c, F32 tmax, F32& root)
{
   const F32 discriminant = b * b - 4.0f * a * c;
   if (discriminant < 0.0f)
      return false;
   const F32 q = -0.5f * (b + (b < 0.0f ? -1.0f : 1.0f) * std::sqrt(discriminant));
   F32 r1 = q / a;
   F32 r2 = c / q;
   if (r1 > r2)
      std::swap(r1, r2);
   if (r1 >= 0.0f && r1 <= tmax)
      root = r1;
   else if (r2 >= 0.0f && r2 <= tmax)
      root = r2;
   else
      return false;
   return true;
}

bool m2dUnitCircleOverlapPoly(const m2dVector* vertices, U32 count, F32 outwardSign, const m2dVector& centre,
                              m2dUnitCircleContact& contact)
{
   // Outside the polygon the nearest boundary point decides, and the circle is pushed
   // away from it (along the edge's normal at an edge, straight out from a vertex).
   // A centre inside lies behind every edge: the edge it lies least deep behind is the
   // way out, and the circle must cross it whole.
   F32 nearest = 1.0f;
   bool near = false;
   m2dVector nearNormal, nearPoint;
   bool inside = count >= 3;
   bool behindAnEdge = false;
   F32 shallowest = 0.0f;
   m2dVector insideNormal;
   for (U32 i = 0, previous = count - 1; i < count; previous = i++)
   {
      const m2dVector& vertex = vertices[i];
      const m2dVector edge = vertices[previous] - vertex;
      const F32 edgeLengthSquared = edge.lenSquared();
      // An edge without length has no side for the circle to lie against.
      if (edgeLengthSquared == 0.0f)
         continue;
      m2dVector outward = edgeNormal(vertices[previous], vertex, outwardSign);
      outward.normalise();
      const F32 height = (centre - vertex).dot(outward);
      if (height >= 0.0f)
         inside = false;
      else if (inside && (!behindAnEdge || height > shallowest))
      {
         behindAnEdge = true;
         shallowest = height;
         insideNormal = outward;
      }
      const F32 k = (centre - vertex).dot(edge);
      const m2dVector closest = k <= 0.0f                ? vertex
                                : k >= edgeLengthSquared ? vertices[previous]
                                                         : vertex + edge * (k / edgeLengthSquared);
      const F32 distanceSquared = (closest - centre).lenSquared();
      if (distanceSquared < nearest && m2dIsNotZero(nearest - distanceSquared))
      {
         nearest = distanceSquared;
         nearPoint = closest;
         nearNormal = centre - closest;
         // A centre on the boundary takes the edge's own normal.
         if (!(nearNormal.normalise() > 0.0f))
            nearNormal = outward;
         near = true;
      }
   }
   if (inside && behindAnEdge)
   {
      contact.normal = insideNormal;
      contact.polygonPoint = centre - insideNormal * shallowest;
   }
   else if (near)
   {
      contact.normal = nearNormal;
      contact.polygonPoint = nearPoint;
   }
   else
      return false;
   contact.circlePoint = centre - contact.normal;
   contact.fraction = -1.0f;
   return true;
}

bool m2dUnitCircleSweepPoly(const m2dVector* vertices, U32 count, F32 outwardSign, const m2dVector& centre,
                            const m2dVector& direction, m2dUnitCircleContact& contact)
{
   // Only a circle closing on an edge or a vertex meets it: one already touching and
   // moving away, or one that would have to pass through first, does not.
   F32 best = 1.0f;
   bool found = false;
   const F32 travelSquared = direction.lenSquared();
   if (travelSquared == 0.0f)
      return false;
   for (U32 i = 0, previous = count - 1; i < count; previous = i++)
   {
      const m2dVector& vertex = vertices[i];
      const m2dVector edge = vertices[previous] - vertex;

      // The circle's centre reaching distance 1 from the vertex, from outside.
      const m2dVector offset = vertex - centre;
      const F32 closing = offset.dot(direction);
      const F32 gapSquared = offset.lenSquared() - 1.0f;
      if (closing > 0.0f)
      {
         F32 t = -1.0f;
         if (!m2dIsNotZero(gapSquared) || gapSquared < 0.0f)
            t = 0.0f;
         else
         {
            const F32 discriminant = closing * closing - travelSquared * gapSquared;
            if (discriminant >= 0.0f)
               t = gapSquared / (closing + std::sqrt(discriminant));
         }
         if (t >= 0.0f && t <= best)
         {
            best = t;
            contact.normal = centre + direction * t - vertex;
            contact.normal.normalise();
            contact.polygonPoint = vertex;
            found = true;
         }
      }

      // ... and distance 1 in front of the edge, between its ends.
      const F32 edgeLengthSquared = edge.lenSquared();
      if (edgeLengthSquared == 0.0f)
         continue;
      m2dVector outward = edgeNormal(vertices[previous], vertex, outwardSign);
      outward.normalise();
      const F32 rate = direction.dot(outward);
      if (!(rate < 0.0f))
         continue;
      const F32 height = (centre - vertex).dot(outward) - 1.0f;
      // Deeper than the overlap test lets pass: behind the edge already.
      if (height < -m2dTolerance)
         continue;
      const F32 t = height > 0.0f ? height / -rate : 0.0f;
      if (t > best)
         continue;
      const m2dVector touch = centre + direction * t - outward;
      const F32 u = (touch - vertex).dot(edge);
      if (u >= 0.0f && u <= edgeLengthSquared)
      {
         best = t;
         contact.normal = outward;
         contact.polygonPoint = touch;
         found = true;
      }
   }
   if (!found)
      return false;
   contact.circlePoint = contact.polygonPoint;
   contact.fraction = best;
   return true;
}

void m2dPolyProject(const m2dVector* vertices, U32 count, const m2dVector& axis, F32& min, F32& max)
{
   min = max = vertices[0].dot(axis);
   for (U32 i = 1; i < count; ++i)
   {
      const F32 value = vertices[i].dot(axis);
      min = std::min(min, value);
      max = std::max(max, value);
   }
}

bool m2dIntervalIntersect(const m2dVector* verticesA, U32 countA, const m2dVector* verticesB, U32 countB,
                          const m2dVector& axis, const m2dVector& offset, const m2dVector& velocity,
                          const m2dRotationMatrix& orientation, F32 tmax, F32& value)
{
   F32 minA, maxA, minB, maxB;
   m2dPolyProject(verticesA, countA, axis.rotateInverse(orientation), minA, maxA);
   m2dPolyProject(verticesB, countB, axis, minB, maxB);
   const F32 shift = offset.dot(axis);
   minA += shift;
   maxA += shift;

   const F32 gapBelow = minA - maxB;
   const F32 gapAbove = minB - maxA;
   if (gapBelow <= 0.0f && gapAbove <= 0.0f)
   {
      value = std::max(gapBelow, gapAbove);
      return true;
   }
   const F32 speed = velocity.dot(axis);
   if (!m2dIsNotZero(speed))
      return false;
   F32 enter = -gapBelow / speed;
   F32 leave = gapAbove / speed;
   if (enter > leave)
      std::swap(enter, leave);
   value = enter > 0.0f ? enter : leave;
   return value >= 0.0f && value <= tmax;
}

U32 m2dFindSupportPoints(const m2dVector* vertices, U32 count, const m2dVector& position, const m2dVector& velocity,
                         const m2dRotationMatrix& rotation, const m2dVector& normal, F32 time, m2dVector points[2])
{
   if (count == 0)
      return 0;
   const m2dVector localNormal = normal.rotateInverse(rotation);
   F32 lowest = vertices[0].dot(localNormal);
   for (U32 i = 1; i < count; ++i)
      lowest = std::min(lowest, vertices[i].dot(localNormal));

   const m2dVector across(-normal.y, normal.x);
   F32 keys[2] = {0.0f, 0.0f};
   U32 found = 0;
   for (U32 i = 0; i < count; ++i)
   {
      if (!(vertices[i].dot(localNormal) < lowest + FlatSideTolerance))
         continue;
      m2dVector point = vertices[i].rotate(rotation) + position;
      if (time > 0.0f)
         point += velocity * time;
      const F32 key = point.dot(across);
      if (found < 2)
      {
         points[found] = point;
         keys[found++] = key;
         continue;
      }
      // Keep the two outermost across the normal.
      const U32 low = keys[0] <= keys[1] ? 0 : 1;
      const U32 high = 1 - low;
      if (key < keys[low])
      {
         points[low] = point;
         keys[low] = key;
      }
      else if (key > keys[high])
      {
         points[high] = point;
         keys[high] = key;
      }
   }
   return found;
}

namespace
{
/// A side's support points as a segment ordered along `across` (a single point is a
/// segment whose ends coincide).
struct SupportSegment
{
   m2dVector low, high;
   F32 lowKey, highKey;

   SupportSegment(const m2dVector* points, U32 count, const m2dVector& across)
      : low(points[0]), high(points[count - 1]), lowKey(low.dot(across)), highKey(high.dot(across))
   {
      if (highKey < lowKey)
      {
         std::swap(low, high);
         std::swap(lowKey, highKey);
      }
   }
   bool isPoint() const { return lowKey == highKey; }
   m2dVector closestTo(const m2dVector& point) const { return m2dClosestPointOnSegment(point, low, high); }
};

U32 supportOf(const m2dPhysics& body, const m2dVector& normal, F32 time, m2dVector points[2])
{
   const Vector<m2dVector>& polygon = body.getCollisionPolyLocal();
   return m2dFindSupportPoints(polygon.address(), polygon.size(), body.getPosition(), body.getLinearVelocity(),
                               body.getRotationMatrix(), normal, time, points);
}
} // namespace

bool m2dFindContacts(m2dCollisionStatus& status)
{
   m2dVector pointsA[2], pointsB[2];
   const U32 countA = supportOf(*status.sourcePhysics, status.normal, status.time, pointsA);
   const U32 countB = supportOf(*status.targetPhysics, -status.normal, status.time, pointsB);
   if (!countA || !countB)
      return false;
   status.contactCount = 0;
   if (countA == 1 && countB == 1)
   {
      status.sourceContacts[0] = pointsA[0];
      status.targetContacts[0] = pointsB[0];
      status.contactCount = 1;
      return true;
   }

   const m2dVector across(-status.normal.y, status.normal.x);
   const SupportSegment a(pointsA, countA, across);
   const SupportSegment b(pointsB, countB, across);
   if (b.highKey < a.lowKey || a.highKey < b.lowKey)
      return false;
   // A contact is an end of one side and the point of the other side nearest to it.
   auto place = [&](U32 index, bool targetEnd, bool high) {
      if (targetEnd)
      {
         status.targetContacts[index] = high ? b.high : b.low;
         status.sourceContacts[index] = a.closestTo(status.targetContacts[index]);
      }
      else
      {
         status.sourceContacts[index] = high ? a.high : a.low;
         status.targetContacts[index] = b.closestTo(status.sourceContacts[index]);
      }
   };
   place(0, a.lowKey <= b.lowKey, false);
   status.contactCount = 1;
   if (!a.isPoint() && !b.isPoint())
   {
      place(1, b.highKey <= a.highKey, true);
      status.contactCount = 2;
   }
   return true;
}

m2dVector m2dClosestPointOnSegment(const m2dVector& point, const m2dVector& a, const m2dVector& b)
{
   const m2dVector segment = b - a;
   const F32 lengthSquared = segment.lenSquared();
   if (lengthSquared == 0.0f)
      return a;
   F32 t = (point - a).dot(segment) / lengthSquared;
   if (t > 1.0f)
      t = 1.0f;
   else if (!(t > 0.0f))
      t = 0.0f;
   return a + segment * t;
}
