// Debug drawing of a body's collision shape: the ellipse and the polygon as line loops
// in world space, turned by the body's rotation.
#include "M2d/scene/m2dMath.h"
#include "M2d/physics/m2dPhysics.h"
#include "platformSDL/glBinding.h"

namespace
{
void drawEllipse(const m2dPhysics& body)
{
   // The radii and vertices are in the body's own frame; each point is turned by the rotation and
   // then moved to the position.
   const m2dVector radii = body.getCollisionEllipseRadii();
   const m2dRotationMatrix& rotation = body.getRotationMatrix();
   const m2dVector& position = body.getPosition();
   // One degree in radians, so the ellipse is drawn as about 360 short segments.
   const F32 step = M_PI_F / 180.0f;
   glBegin(GL_LINE_LOOP);
   for (F32 angle = 0.0f; angle < 2.0f * M_PI_F; angle += step)
   {
      // Angle 0 gives (0, radii.y) and a quarter turn gives (-radii.x, 0). The radii must be
      // applied before the rotation; the other way round, the ellipse's axes would stay fixed to
      // the world.
      const m2dVector point = m2dVector(-std::sin(angle) * radii.x, std::cos(angle) * radii.y).rotate(rotation) + position;
      glVertex2f(point.x, point.y);
   }
   glEnd();
}

void drawPolygon(const m2dPhysics& body)
{
   const m2dRotationMatrix& rotation = body.getRotationMatrix();
   const m2dVector& position = body.getPosition();
   glBegin(GL_LINE_LOOP);
   for (const m2dVector& vertex : body.getCollisionPolyLocal())
   {
      const m2dVector point = vertex.rotate(rotation) + position;
      glVertex2f(point.x, point.y);
   }
   glEnd();
}
} // namespace

void m2dPhysics::renderCollisionBounds() const
{
   // A body in another detection mode draws nothing.
   switch (mCollisionDetection)
   {
   case m2dCollisionDetection::Full:
      drawEllipse(*this);
      drawPolygon(*this);
      break;
   case m2dCollisionDetection::Ellipse: drawEllipse(*this); break;
   case m2dCollisionDetection::Polygon: drawPolygon(*this); break;
   default: break;
   }
}
