// The narrow phase: whether a moving source body meets a target within a step, when,
// along which normal and at which points; and segment casts against one body's shape.
#include "M2d/physics/m2dCollisionGeometry.h"
#include "M2d/physics/m2dPhysics.h"
#include "M2d/physics/m2dPhysicsOwner.h"
#include "console/console.h"

#include <algorithm>

namespace
{
/// Every candidate axis of two polygons: the relative motion, each polygon's edges,
/// and the direction of a two-vertex polygon.
constexpr U32 MaxAxes = 1 + 2 * m2dPhysics::MaxPolygonVertices + 2;

bool isUsableRadius(F32 radius)
{
   return std::isfinite(radius) && radius > 0.0f;
}

/// The space in which a body's collision ellipse is the unit circle: world directions
/// turned back by the body's rotation, then divided by the ellipse's radii.
class UnitCircleSpace
{
public:
   explicit UnitCircleSpace(const m2dPhysics& body)
      : mInverse(body.getInverseRotationMatrix()), mRadii(body.getCollisionEllipseRadii())
   {
   }
   bool isUsable() const { return isUsableRadius(mRadii.x) && isUsableRadius(mRadii.y); }
   m2dVector map(const m2dVector& p) const
   {
      const m2dVector turned = p.rotate(mInverse);
      return m2dVector(turned.x / mRadii.x, turned.y / mRadii.y);
   }
   m2dVector unmap(const m2dVector& p) const { return m2dVector(p.x * mRadii.x, p.y * mRadii.y).rotateInverse(mInverse); }
   /// A normal of this space as a unit world direction (by the map's transpose).
   m2dVector normalToWorld(const m2dVector& n) const
   {
      m2dVector world = m2dVector(n.x / mRadii.x, n.y / mRadii.y).rotateInverse(mInverse);
      world.normalise();
      return world;
   }

private:
   m2dRotationMatrix mInverse;
   m2dVector mRadii;
};

/// Starts a test: nothing found yet.
void beginTest(m2dCollisionStatus& status, F32 elapsed)
{
   status.collided = false;
   status.elapsed = elapsed;
   status.time = elapsed;
   status.targetContactsAdvanced = false;
}

void setSingleContact(m2dCollisionStatus& status, const m2dVector& normal, const m2dVector& sourceContact,
                      const m2dVector& targetContact, F32 time)
{
   status.normal = normal;
   status.sourceContacts[0] = sourceContact;
   status.targetContacts[0] = targetContact;
   status.contactCount = 1;
   status.time = time;
   status.collided = true;
}

/// One ellipse-against-polygon result in world terms: the normal points from the
/// polygon towards the ellipse.
struct EllipseContact
{
   m2dVector normal;
   m2dVector ellipsePoint;
   m2dVector polygonPoint;
   F32 time = 0.0f;
};

/// The collision ellipse of `ellipse`, moving by `displacement` over the step, against
/// the polygon of `polygon` where it stands.
bool sweepEllipseAgainstPolygon(const m2dPhysics& ellipse, const m2dPhysics& polygon, const m2dVector& displacement,
                                F32 elapsed, EllipseContact& result)
{
   const UnitCircleSpace space(ellipse);
   if (!space.isUsable())
      return false;
   const Vector<m2dVector>& local = polygon.getCollisionPolyLocal();
   const U32 count = local.size();
   m2dVector mapped[m2dPhysics::MaxPolygonVertices];
   for (U32 i = 0; i < count; ++i)
      mapped[i] = space.map(local.address()[i].rotate(polygon.getRotationMatrix()) + polygon.getPosition());
   const m2dVector centre = space.map(ellipse.getPosition());
   const F32 outward = polygon.getCollisionPolyOutwardSign();

   m2dUnitCircleContact contact;
   if (!m2dUnitCircleOverlapPoly(mapped, count, outward, centre, contact) &&
       !m2dUnitCircleSweepPoly(mapped, count, outward, centre, space.map(displacement), contact))
      return false;
   result.normal = space.normalToWorld(contact.normal);
   result.ellipsePoint = space.unmap(contact.circlePoint);
   result.polygonPoint = space.unmap(contact.polygonPoint);
   result.normal.zeroSmall();
   result.ellipsePoint.zeroSmall();
   result.polygonPoint.zeroSmall();
   result.time = contact.fraction * elapsed;
   return true;
}

/// A polygon source against the ellipse of a target: the target's ellipse is swept
/// against the source's polygon by minus the source's displacement, and the result
/// turned back into the source's view.
bool testPolyEllipse(F32 elapsed, m2dCollisionStatus& status)
{
   beginTest(status, elapsed);
   const m2dPhysics& source = *status.sourcePhysics;
   EllipseContact hit;
   const m2dVector displacement = source.getLinearVelocity() * elapsed;
   if (!sweepEllipseAgainstPolygon(*status.targetPhysics, source, -displacement, elapsed, hit))
      return false;
   // The target stood still; the source stands where it meets it.
   const m2dVector moved = hit.time > 0.0f ? source.getLinearVelocity() * hit.time : m2dVector::zero;
   setSingleContact(status, -hit.normal, hit.polygonPoint + moved, hit.ellipsePoint + moved, hit.time);
   return true;
}

/// The rotation that turns the first body's frame into the second's: rows of a
/// against rows of b.
m2dRotationMatrix relativeOrientation(const m2dRotationMatrix& a, const m2dRotationMatrix& b)
{
   return {a.m0 * b.m0 + a.m1 * b.m1, a.m0 * b.m2 + a.m1 * b.m3, a.m2 * b.m0 + a.m3 * b.m1,
           a.m2 * b.m2 + a.m3 * b.m3};
}

/// The perpendicular of a polygon's edge from `previous` to `vertex`.
m2dVector edgeAxis(const m2dVector& previous, const m2dVector& vertex)
{
   return m2dVector(-(vertex.y - previous.y), vertex.x - previous.x);
}
} // namespace

//------------------------------------------------------------------------------

bool m2dPhysics::processCollision(F32 elapsed, m2dCollisionStatus& status)
{
   status.handled = false;
   status.collided = false;
   status.sourceAdvanced = false;
   if (elapsed < 0.0f)
   {
      Con::warnf("m2dPhysics::processCollision - Cannot process negative elapsed time! (%f)", elapsed);
      return false;
   }
   const m2dPhysics& source = *status.sourcePhysics;
   const m2dPhysics& target = *status.targetPhysics;
   if (!source.mInitialised || !target.mInitialised)
   {
      Con::warnf("m2dPhysics::processCollision - Cannot proceed without initialisation!");
      return false;
   }
   if (source.isStatic() && target.isStatic())
      return false;

   using Detection = m2dCollisionDetection;
   const Detection targetMode = target.mCollisionDetection;
   switch (source.mCollisionDetection)
   {
   case Detection::Full:
   case Detection::Ellipse:
      switch (targetMode)
      {
      case Detection::Full: return testCircles(elapsed, status) && testEllipsePoly(elapsed, status);
      case Detection::Ellipse: return testCircles(elapsed, status);
      case Detection::Polygon:
         if (source.mCollisionDetection == Detection::Ellipse)
            return testEllipsePoly(elapsed, status);
         return testEllipsePoly(elapsed, status) && testPolys(elapsed, status);
      default: return false;
      }
   case Detection::Polygon:
      switch (targetMode)
      {
      case Detection::Full: return testPolyEllipse(elapsed, status) && testPolys(elapsed, status);
      case Detection::Ellipse: return testPolyEllipse(elapsed, status);
      case Detection::Polygon: return testPolys(elapsed, status);
      default: return false;
      }
   case Detection::Custom:
   {
      m2dPhysicsOwner* owner = source.findOwner();
      return owner && owner->customCollisionDetection(elapsed, status);
   }
   default: return false;
   }
}

bool m2dPhysics::testCircles(F32 elapsed, m2dCollisionStatus& status)
{
   beginTest(status, elapsed);
   const m2dPhysics& a = *status.sourcePhysics;
   const m2dPhysics& b = *status.targetPhysics;
   const F32 radiusA = a.getCollisionCircleRadius();
   const F32 radiusB = b.getCollisionCircleRadius();
   if (!isUsableRadius(radiusA) || !isUsableRadius(radiusB))
      return false;

   const m2dVector apart = b.mPosition - a.mPosition;
   const F32 reach = radiusA + radiusB;
   const F32 c = apart.lenSquared() - reach * reach;
   // Circles that only touch (to rounding) are met by the sweep below at time 0 when
   // they close, and not at all when they part: only a real overlap is one.
   if (c < -m2dTolerance * reach * reach)
   {
      m2dVector normal = -apart;
      normal.normalise();
      setSingleContact(status, normal, a.mPosition - normal * radiusA, b.mPosition + normal * radiusB, -elapsed);
      return true;
   }

   // Only the source moves: its centre at t (0..1) is a + d·t.
   const m2dVector displacement = a.mLinearVelocity * elapsed;
   const m2dVector closing = -displacement;
   const F32 qa = closing.lenSquared();
   if (qa < m2dTolerance)
      return false;
   const F32 qb = closing.dot(apart);
   if (qb >= 0.0f)
      return false;
   const F32 discriminant = qb * qb - qa * c;
   if (discriminant < 0.0f)
      return false;
   const F32 t = std::max((-qb - std::sqrt(discriminant)) / qa, 0.0f);
   if (t > 1.0f)
      return false;
   const m2dVector centre = a.mPosition + displacement * t;
   m2dVector normal = centre - b.mPosition;
   normal.normalise();
   setSingleContact(status, normal, centre - normal * radiusA, b.mPosition + normal * radiusB, t * elapsed);
   return true;
}

bool m2dPhysics::testEllipsePoly(F32 elapsed, m2dCollisionStatus& status)
{
   beginTest(status, elapsed);
   const m2dPhysics& source = *status.sourcePhysics;
   EllipseContact hit;
   if (!sweepEllipseAgainstPolygon(source, *status.targetPhysics, source.mLinearVelocity * elapsed, elapsed, hit))
      return false;
   setSingleContact(status, hit.normal, hit.ellipsePoint, hit.polygonPoint, hit.time);
   return true;
}

bool m2dPhysics::testPolys(F32 elapsed, m2dCollisionStatus& status)
{
   beginTest(status, elapsed);
   // The polygon test moves both bodies, so its contacts lie where both are at the time.
   status.targetContactsAdvanced = true;
   const m2dPhysics& a = *status.sourcePhysics;
   const m2dPhysics& b = *status.targetPhysics;
   const U32 countA = a.mCollisionPolyLocal.size();
   const U32 countB = b.mCollisionPolyLocal.size();
   if (!countA || !countB)
      return false;
   const m2dVector* verticesA = a.mCollisionPolyLocal.address();
   const m2dVector* verticesB = b.mCollisionPolyLocal.address();

   // Everything in the target's frame.
   const m2dRotationMatrix orientation = relativeOrientation(a.mRotationMatrix, b.mRotationMatrix);
   const m2dVector offset = (a.mPosition - b.mPosition).rotateInverse(b.mRotationMatrix);
   const m2dVector velocity = (a.mLinearVelocity - b.mLinearVelocity).rotateInverse(b.mRotationMatrix);

   // Shared storage: the test runs for every candidate pair of every step.
   static m2dVector axes[MaxAxes];
   static F32 values[MaxAxes];
   U32 axisCount = 0;
   auto separates = [&](const m2dVector& axis) {
      // An edge without length has no direction to separate along.
      if (axis.lenSquared() == 0.0f)
         return false;
      if (!m2dIntervalIntersect(verticesA, countA, verticesB, countB, axis, offset, velocity, orientation, elapsed,
                                values[axisCount]))
         return true;
      axes[axisCount++] = axis;
      return false;
   };

   if (velocity.lenSquared() > m2dTolerance && separates(m2dVector(-velocity.y, velocity.x)))
      return false;
   if (countA > 1)
      for (U32 i = 0, previous = countA - 1; i < countA; previous = i++)
         if (separates(edgeAxis(verticesA[previous], verticesA[i]).rotate(orientation)))
            return false;
   if (countB > 1)
      for (U32 i = 0, previous = countB - 1; i < countB; previous = i++)
         if (separates(edgeAxis(verticesB[previous], verticesB[i])))
            return false;
   if (countB == 2 && separates(verticesB[1] - verticesB[0]))
      return false;
   if (countA == 2 && separates((verticesA[1] - verticesA[0]).rotate(orientation)))
      return false;

   m2dVector normal;
   F32 time;
   if (!findMinimumSeperation(axes, values, axisCount, normal, time))
      return false;
   if (normal.dot(offset) < 0.0f)
      normal = -normal;
   status.normal = normal.rotate(b.mRotationMatrix);
   status.time = time;
   if (!m2dFindContacts(status))
      return false;
   status.collided = true;
   return true;
}

bool m2dPhysics::findMinimumSeperation(m2dVector* axes, F32* values, U32 count, m2dVector& normal, F32& time)
{
   if (count == 0)
   {
      Con::warnf("m2dPhysics::findMinimumSeperation() - Invalid Minimum Index!");
      return false;
   }
   // Apart on some axis: they meet when the last of those axes closes.
   S32 latest = -1;
   for (U32 i = 0; i < count; ++i)
      if (values[i] > 0.0f && (latest < 0 || values[i] > values[latest]))
         latest = S32(i);
   if (latest >= 0)
   {
      normal = axes[latest];
      normal.normalise();
      time = values[latest];
      return true;
   }
   // Overlapping on every axis: the shallowest overlap, in units along a unit axis.
   U32 shallowest = 0;
   for (U32 i = 0; i < count; ++i)
   {
      values[i] /= axes[i].normalise();
      if (values[i] > values[shallowest])
         shallowest = i;
   }
   normal = axes[shallowest];
   time = values[shallowest];
   return true;
}

//------------------------------------------------------------------------------
// Segment casts

bool m2dPhysics::castLine(const m2dVector& start, const m2dVector& end, m2dVector& normal, F32& time) const
{
   switch (mCollisionDetection)
   {
   case m2dCollisionDetection::Full:
      return castLineEllipse(start, end, normal, time) && castLinePoly(start, end, normal, time);
   case m2dCollisionDetection::Ellipse: return castLineEllipse(start, end, normal, time);
   case m2dCollisionDetection::Polygon: return castLinePoly(start, end, normal, time);
   default: return false;
   }
}

bool m2dPhysics::castLineEllipse(const m2dVector& start, const m2dVector& end, m2dVector& normal, F32& time) const
{
   const UnitCircleSpace space(*this);
   if (!space.isUsable())
      return false;
   const m2dVector from = space.map(start) - space.map(mPosition);
   const m2dVector along = space.map(end) - space.map(start);
   if (!m2dGreaterThan(from.lenSquared(), 1.0f))
   {
      time = 0.0f;
      normal = space.normalToWorld(m2dVector(-along.y, along.x));
      return true;
   }
   F32 entry;
   if (!m2dSolveQuadratic(along.lenSquared(), 2.0f * from.dot(along), from.lenSquared() - 1.0f, 1.0f, entry))
      return false;
   time = entry;
   normal = space.normalToWorld(from + along * entry);
   return true;
}

bool m2dPhysics::castLinePoly(const m2dVector& start, const m2dVector& end, m2dVector& normal, F32& time) const
{
   const m2dVector from = (start - mPosition).rotateInverse(mRotationMatrix);
   const m2dVector along = (end - start).rotateInverse(mRotationMatrix);
   const U32 count = mCollisionPolyLocal.size();
   const m2dVector* vertices = mCollisionPolyLocal.address();
   F32 enter = 0.0f;
   F32 leave = 1.0f;
   bool hasEdge = false;
   normal = m2dVector::zero;
   for (U32 i = 0, previous = count - 1; i < count; previous = i++)
   {
      const m2dVector edge = vertices[i] - vertices[previous];
      // A point polygon has no inside for a segment to reach.
      if (edge.lenSquared() == 0.0f)
         continue;
      hasEdge = true;
      const m2dVector outward = m2dVector(edge.y, -edge.x) * mCollisionPolyOutwardSign;
      const F32 distance = (vertices[previous] - from).dot(outward);
      const F32 rate = along.dot(outward);
      if (!m2dIsNotZero(rate))
      {
         if (distance < 0.0f)
            return false;
         continue;
      }
      const F32 t = distance / rate;
      if (rate >= 0.0f)
      {
         if (t < enter)
            return false;
         leave = std::min(leave, t);
      }
      else
      {
         if (t > leave)
            return false;
         if (t > enter)
         {
            enter = t;
            m2dVector entryNormal = outward;
            entryNormal.normalise();
            normal = entryNormal.rotate(mRotationMatrix);
         }
      }
   }
   if (!hasEdge || enter > 1.0f)
      return false;
   time = enter;
   return true;
}
