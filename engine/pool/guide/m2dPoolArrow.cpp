#include "pool/guide/m2dPoolArrow.h"

#include "M2d/scene/m2dVector.h"

#include <cmath>

namespace
{
/// Below this dot product a bend is rounded; at or below its negative it is a near
/// reversal, drawn plain.
constexpr F32 RoundedBendDot = 0.9f;
constexpr F32 ReversedBendDot = 0.99f;
/// An arc midpoint this close (squared) to the centre is not normalised.
constexpr F32 ArcMidpointMinSquared = 0.001f;


/// The left normal of a direction.
m2dVector normalOf(const m2dVector& u)
{
   return m2dVector(-u.y, u.x);
}

/// Where the line through a along u meets the line through b along v; a itself when
/// they do not cross (parallel, or a direction of zero).
m2dVector intersect(const m2dVector& a, const m2dVector& u, const m2dVector& b, const m2dVector& v)
{
   const F32 denominator = u.cross(v);
   if (std::fabs(denominator) < 1e-12f)
      return a;
   const F32 s = (b - a).cross(v) / denominator;
   return a + u * s;
}

/// The vertices appended so far; refuses whatever would not fit.
class ArrowWriter
{
public:
   explicit ArrowWriter(m2dPoolPath& path) : mPath(path) { mPath.vertexCount = 0; }

   void add(const m2dVector& v) { mPath.vertices[mPath.vertexCount++] = v; }
   /// False, and nothing written, once the pair would not fit.
   bool addPair(const m2dVector& left, const m2dVector& right)
   {
      if (mPath.vertexCount + 2 > m2dPoolPath::MaxVertices)
         return false;
      add(left);
      add(right);
      return true;
   }

private:
   m2dPoolPath& mPath;
};

/// Nine points on the circle of radius h about centre from `from` to `to` (both on it):
/// the ends and three levels of midpoints pushed out onto the circle.
void arcPoints(const m2dVector& centre, F32 h, const m2dVector& from, const m2dVector& to,
               m2dVector arc[m2dPoolArrowArcPointCount])
{
   arc[0] = from;
   arc[m2dPoolArrowArcPointCount - 1] = to;
   for (S32 step = (m2dPoolArrowArcPointCount - 1) / 2; step >= 1; step /= 2)
      for (S32 i = step; i < m2dPoolArrowArcPointCount - 1; i += 2 * step)
      {
         const m2dVector offset = (arc[i - step] + arc[i + step]) * 0.5f - centre;
         arc[i] = centre + (offset.lenSquared() > ArcMidpointMinSquared ? offset.unit() : offset) * h;
      }
}

/// The strip vertices of path point j (the shaft walks back from the head).
bool addJoint(ArrowWriter& writer, const m2dPoolPath& path, S32 j, F32 h)
{
   const m2dVector point = path.points[j];
   const m2dVector out = (m2dVector(path.points[j + 1]) - point).unit();
   const m2dVector outNormal = normalOf(out) * h;
   if (j == 0)
      return writer.addPair(point + outNormal, point - outNormal);
   const m2dVector previous = path.points[j - 1];
   const m2dVector in = (point - previous).unit();
   const m2dVector inNormal = normalOf(in) * h;
   const F32 dot = out.dot(in);
   if (!(dot < RoundedBendDot && std::fabs(dot) < ReversedBendDot))
      return writer.addPair(point + outNormal, point - outNormal);

   // The inner side of the bend is one point where its two edges meet; the outer side
   // is an arc about the point.
   const F32 side = normalOf(out).dot(point - previous);
   m2dVector left[m2dPoolArrowArcPointCount];
   m2dVector right[m2dPoolArrowArcPointCount];
   S32 leftCount = 1;
   S32 rightCount = 1;
   if (side > 0.0f)
   {
      arcPoints(point, h, point + outNormal, point + inNormal, left);
      leftCount = m2dPoolArrowArcPointCount;
   }
   else
      left[0] = intersect(point + outNormal, out, point + inNormal, in);
   if (side < 0.0f)
   {
      arcPoints(point, h, point - outNormal, point - inNormal, right);
      rightCount = m2dPoolArrowArcPointCount;
   }
   else
      right[0] = intersect(point - outNormal, out, point - inNormal, in);

   const S32 pairs = leftCount > rightCount ? leftCount : rightCount;
   for (S32 i = 0; i < pairs; ++i)
      if (!writer.addPair(left[leftCount > 1 ? i : 0], right[rightCount > 1 ? i : 0]))
         return false;
   return true;
}
} // namespace

bool m2dBuildPoolArrow(m2dPoolPath& path, const m2dPoolArrowShape& shape)
{
   ArrowWriter writer(path);
   const S32 count = path.count;
   if (count < 2)
      return false;

   // The head's base: headLength back along the path from the tip.
   F32 walked = 0.0f;
   S32 k = count - 1;
   for (; k >= 1; --k)
   {
      walked += (m2dVector(path.points[k]) - m2dVector(path.points[k - 1])).len();
      if (walked > shape.headLength)
         break;
   }
   if (k < 1)
      return false;
   const m2dVector tip = path.points[count - 1];
   const m2dVector segmentStart = path.points[k - 1];
   const m2dVector direction = (m2dVector(path.points[k]) - segmentStart).unit();
   const F32 excess = walked - shape.headLength;
   m2dVector base;
   S32 next;
   if (std::fabs(excess) < shape.headTolerance)
   {
      base = segmentStart;
      next = k - 2;
   }
   else
   {
      base = segmentStart + direction * excess;
      next = k - 1;
   }

   const m2dVector normal = normalOf(direction);
   writer.add(tip);
   writer.add(base + normal * shape.headHalfThickness);
   writer.add(base + normal * shape.halfThickness);
   writer.add(base - normal * shape.halfThickness);
   writer.add(base - normal * shape.headHalfThickness);
   writer.addPair(base + normal * shape.halfThickness, base - normal * shape.halfThickness);
   for (S32 j = next; j >= 0; --j)
      if (!addJoint(writer, path, j, shape.halfThickness))
         break;
   return true;
}
