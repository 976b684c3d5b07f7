// What the base scene object draws: debug overlays chosen by its own debug mask and
// its scene's, and the blend set-up that derived objects use before drawing images.
#include "M2d/scene/m2dSceneGraph.h"
#include "M2d/scene/m2dSceneObject.h"
#include "platformSDL/glBinding.h"

#include <algorithm>

namespace
{
// Turns the bits of a merged mask into immediate-mode GL lines. hasDebugOverlays answers from the
// same bits without drawing, while renderObject tests them one by one and adds conditions on the
// object's state. The two run functions walk an array in its given order, so later objects draw
// over earlier ones. The blend functions leave GL state behind for whatever is drawn next.
enum DebugOverlay : U32
{
   DebugBoundingBox = 0x02,
   DebugLinkPoints = 0x04,
   DebugMount = 0x08,
   DebugWorldLimits = 0x10,
   DebugCollisionBounds = 0x20,
   // Together 0x3E. A new overlay bit has to join this union too, or hasDebugOverlays answers
   // false for a mask that holds nothing else.
   DebugOverlays = DebugBoundingBox | DebugLinkPoints | DebugMount | DebugWorldLimits | DebugCollisionBounds,
};

void setColour(U8 red, U8 green, U8 blue)
{
   glColor4ub(red, green, blue, 255);
}

void vertex(const m2dVector& point)
{
   glVertex2f(point.x, point.y);
}

/// From the top-left corner clockwise (y grows downwards).
void drawRectangle(F32 minX, F32 minY, F32 maxX, F32 maxY)
{
   glBegin(GL_LINE_LOOP);
   glVertex2f(minX, minY);
   glVertex2f(maxX, minY);
   glVertex2f(maxX, maxY);
   glVertex2f(minX, maxY);
   glEnd();
}

void drawLine(const m2dVector& from, const m2dVector& to)
{
   glBegin(GL_LINES);
   vertex(from);
   vertex(to);
   glEnd();
}
} // namespace

bool m2dSceneObject::hasDebugOverlays() const
{
   return mSceneGraph && ((mDebugMask | mSceneGraph->getDebugMask()) & DebugOverlays);
}

// clips runs parallel to objects, so it needs at least count entries; the view is shared by the
// whole run.
void m2dSceneObject::renderObjectRun(m2dSceneObject* const* objects, const RectF* clips, U32 count,
                                     const RectF& view)
{
   for (U32 i = 0; i < count; ++i)
      objects[i]->renderObject(view, clips[i]);
}

void m2dSceneObject::renderUnderlayRun(m2dSceneObject* const* objects, U32 count)
{
   for (U32 i = 0; i < count; ++i)
      objects[i]->renderUnderlay();
}

void m2dSceneObject::renderObject(const RectF&, const RectF&)
{
   // Without a scene even the object's own mask draws nothing, in agreement with hasDebugOverlays.
   if (!mSceneGraph)
      return;
   const U32 mask = mDebugMask | mSceneGraph->getDebugMask();
   if (mask & DebugBoundingBox)
   {
      setColour(0, 255, 255);
      glBegin(GL_LINE_LOOP);
      // The corners turn with the body; the darker rectangle below is the upright box around them.
      for (const m2dVector& corner : mWorldCorners)
         vertex(corner);
      glEnd();
      setColour(0, 128, 128);
      const RectF& clip = mState.worldClipRect;
      drawRectangle(clip.point.x, clip.point.y, clip.point.x + clip.extent.x, clip.point.y + clip.extent.y);
   }
   if ((mask & DebugCollisionBounds) && (mState.collisionActiveSend || mCollisionActiveReceive) &&
       !mState.collisionSuppress)
   {
      setColour(0, 255, 0);
      mPhysics.renderCollisionBounds();
   }
   if (mask & DebugLinkPoints)
   {
      setColour(255, 255, 0);
      const m2dVector& size = mPhysics.getSize();
      // A fifth of the shorter side: a size of 10 by 4 gives 0.8, so each cross is 1.6 wide and
      // high.
      const F32 half = std::min(0.2f * size.x, 0.2f * size.y);
      for (const m2dLinkPoint& point : mLinkPoints)
      {
         if (!point.references)
            continue;
         drawLine(point.world - m2dVector(half, 0.0f), point.world + m2dVector(half, 0.0f));
         drawLine(point.world - m2dVector(0.0f, half), point.world + m2dVector(0.0f, half));
      }
   }
   // isMounted comes first because the parent is dereferenced next; the size test keeps the node
   // index in range.
   if ((mask & DebugMount) && isMounted() && mMountNode < mMountParent->mLinkPoints.size())
   {
      const m2dVector& node = mMountParent->mLinkPoints[mMountNode].world;
      setColour(255, 0, 0);
      drawLine(getPosition(), node);
      setColour(255, 0, 128);
      drawLine(mMountParent->getPosition(), node);
   }
   if ((mask & DebugWorldLimits) && mWorldLimitMode != m2dWorldLimitMode::Off)
   {
      setColour(255, 255, 255);
      drawRectangle(mWorldLimitMin.x, mWorldLimitMin.y, mWorldLimitMax.x, mWorldLimitMax.y);
   }
}

void m2dSceneObject::setBlendOptions()
{
   if (!mBlending)
   {
      resetBlendOptions();
      return;
   }
   glEnable(GL_BLEND);
   glBlendFunc(GLenum(mSrcBlendFactor), GLenum(mDstBlendFactor));
   glColor4f(mBlendColour.red, mBlendColour.green, mBlendColour.blue, mBlendColour.alpha);
}

void m2dSceneObject::resetBlendOptions()
{
   glDisable(GL_BLEND);
   // Current colour outlives the draw call, so white is restored along with the blend switch.
   glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}
