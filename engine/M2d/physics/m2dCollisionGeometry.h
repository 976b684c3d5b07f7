#pragma once
// The geometric pieces of the collision tests: the unit circle against a convex
// polygon (standing overlap and sweep), polygon projections and their intervals along
// an axis, and the contact points of two touching polygons.
#include "M2d/physics/m2dCollisionStatus.h"
#include "M2d/scene/m2dVector.h"

/// The smallest root of a·t² + b·t + c in [0, tmax].
bool m2dSolveQuadratic(F32 a, F32 b, F32 c, F32 tmax, F32& root);

/// Where a unit circle meets a polygon. The normal points out of the polygon: an edge's
/// own normal at an edge, from the vertex to the circle's centre at a vertex; fraction
/// is −1 for an overlap at the start, else the part of the sweep (0..1) at first contact.
struct m2dUnitCircleContact
{
   m2dVector normal;
   m2dVector circlePoint;
   m2dVector polygonPoint;
   F32 fraction = 0.0f;
};

/// The unit circle at `centre` overlapping the polygon: the boundary point nearest to
/// the centre wins; a centre inside the polygon leaves by the nearest edge, its circle
/// point the one deepest behind that edge. `outwardSign` turns the edge normals out of
/// the polygon (m2dPhysics).
bool m2dUnitCircleOverlapPoly(const m2dVector* vertices, U32 count, F32 outwardSign, const m2dVector& centre,
                              m2dUnitCircleContact& contact);
/// The first touch of the unit circle moving from `centre` by `direction` (t in 0..1),
/// closing on the polygon from outside; a touch at the start counts at t = 0.
bool m2dUnitCircleSweepPoly(const m2dVector* vertices, U32 count, F32 outwardSign, const m2dVector& centre,
                            const m2dVector& direction, m2dUnitCircleContact& contact);

/// The range of vertex · axis.
void m2dPolyProject(const m2dVector* vertices, U32 count, const m2dVector& axis, F32& min, F32& max);

/// One axis of the polygon test, in the target's frame: A's vertices are turned by
/// `orientation` and offset by `offset`, and move by `velocity` per second against B's.
/// False when this axis keeps the polygons apart for the whole of [0, tmax]; else the
/// value is, for projections that overlap now, the larger gap (a negative depth), and
/// for projections apart, the time they meet.
bool m2dIntervalIntersect(const m2dVector* verticesA, U32 countA, const m2dVector* verticesB, U32 countB,
                          const m2dVector& axis, const m2dVector& offset, const m2dVector& velocity,
                          const m2dRotationMatrix& orientation, F32 tmax, F32& value);

/// The vertices of a body lying flattest against the normal (within 0.001 of the lowest
/// along it), in the world at time t (t > 0 moves them by velocity × t); at most the two
/// outermost across the normal. Returns how many.
U32 m2dFindSupportPoints(const m2dVector* vertices, U32 count, const m2dVector& position, const m2dVector& velocity,
                         const m2dRotationMatrix& rotation, const m2dVector& normal, F32 time, m2dVector points[2]);
/// The contacts of the status's polygons at its normal and time: one, or two where two
/// flat sides meet. False when the touching features do not face each other.
bool m2dFindContacts(m2dCollisionStatus& status);
/// The point of segment a-b nearest to the point (a for a segment without length).
m2dVector m2dClosestPointOnSegment(const m2dVector& point, const m2dVector& a, const m2dVector& b);
