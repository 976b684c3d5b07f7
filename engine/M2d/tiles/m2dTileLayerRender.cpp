// Drawing a tile layer: on an unturned layer only the cells the view sees, clipped to
// the layer's rectangle; on a turned one every cell along its edges that meets the
// view. Each tile draws its content with its own flips and fires its script the first
// time it is drawn; grid lines and the shapes of receiving tiles come on top.
#include "M2d/tiles/m2dActiveTile.h"
#include "M2d/sprites/m2dAnimationController.h"
#include "M2d/sprites/m2dImageMapDatablock.h"
#include "M2d/scene/m2dSceneGraph.h"
#include "M2d/scene/m2dSceneWindow.h"
#include "M2d/tiles/m2dTileLayer.h"
#include "console/console.h"
#include "console/objects/simDeferredDelete.h"
#include "platformSDL/glBinding.h"
#include "vgx/vgx.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
constexpr U32 DebugCollisionBounds = 0x20;

// The quad's corners must run around the tile from top left through top right and bottom right to
// bottom left, since s and t are paired with them in that order. A flip exchanges texture edges
// and leaves the corners alone: a region from 0.25 to 0.5 flipped in x starts at 0.5 on the left,
// and the tile stays in place.
void drawTexturedQuad(const m2dVector quad[4], const m2dImageMapRegion& region, bool flipX, bool flipY)
{
   F32 s0 = region.minX;
   F32 s1 = region.maxX;
   F32 t0 = region.minY;
   F32 t1 = region.maxY;
   if (flipX)
      std::swap(s0, s1);
   if (flipY)
      std::swap(t0, t1);
   const F32 s[4] = {s0, s1, s1, s0};
   const F32 t[4] = {t0, t0, t1, t1};
   glBegin(GL_QUADS);
   for (U32 i = 0; i < 4; ++i)
   {
      glTexCoord2f(s[i], t[i]);
      glVertex2f(quad[i].x, quad[i].y);
   }
   glEnd();
}

/// The window's pixel rectangle, in canvas coordinates, that both the layer and the
/// covered part of the view take, within the viewport; empty when they do not meet.
RectI clipPixels(const m2dSceneWindow& window, const m2dVector& layerMin, const m2dVector& layerMax,
                 const RectF& covered, const RectI& viewport)
{
   const m2dVector a = window.worldToWindowPoint(layerMin);
   const m2dVector b = window.worldToWindowPoint(layerMax);
   const m2dVector c = window.worldToWindowPoint(m2dVector(covered.point.x, covered.point.y));
   const m2dVector d = window.worldToWindowPoint(
      m2dVector(covered.point.x + covered.extent.x, covered.point.y + covered.extent.y));
   // The overlap runs from the later start to the earlier end: a layer over 100 to 500 and a view
   // over 0 to 400 leave 100 to 400. Fractions are dropped, so the result is whole pixels.
   const Point2I topLeft = window.localToGlobalCoord(Point2I(S32(std::max(a.x, c.x)), S32(std::max(a.y, c.y))));
   const Point2I bottomRight =
      window.localToGlobalCoord(Point2I(S32(std::min(b.x, d.x)), S32(std::min(b.y, d.y))));
   const S32 left = std::max(topLeft.x, viewport.point.x);
   const S32 top = std::max(topLeft.y, viewport.point.y);
   const S32 right = std::min(bottomRight.x, viewport.point.x + viewport.extent.x);
   const S32 bottom = std::min(bottomRight.y, viewport.point.y + viewport.extent.y);
   // Rectangles that miss each other give a right edge before the left one, say 200 and 300; the
   // width is then 0 instead of -100.
   return RectI(left, top, std::max(0, right - left), std::max(0, bottom - top));
}
} // namespace

// False means the layer was removed while the script ran and the caller must stop; a tile with
// nothing to fire answers true. The layer can still be asked afterwards because renderObject holds
// a deferred-delete scope.
bool m2dTileLayer::fireTileScript(m2dTile& tile, U32 column, U32 row)
{
   if (!*tile.script || tile.scriptTriggered || !mTileMap)
      return true;
   // Marked before the call: the callback may cause another draw or replace the tile, and a later
   // mark could let the script fire twice or touch a tile that is gone.
   tile.scriptTriggered = true;
   char cell[32];
   std::snprintf(cell, sizeof(cell), "%u %u", column, row);
   // The text may be replaced by the callback: keep the interned entry, not the tile.
   const char* script = tile.script;
   Con::executef(mTileMap, 4, "onTileScript", getIdString(), cell, script);
   return !isRemoved();
}

void m2dTileLayer::renderTile(m2dTile& tile, U32 column, U32 row, const m2dVector quad[4], const RectF& view,
                              const RectF& clip, bool debug, bool rotated)
{
   switch (tile.node->kind)
   {
   case m2dTileMap::StaticKind:
   {
      const auto* node = static_cast<const m2dTileMap::cStaticTileNode*>(tile.node);
      // A missing image skips just the drawing; break leaves the switch, so the script and the
      // debug shape still get their turn.
      if (!node->imageMap)
         break;
      node->imageMap->bindTexture(true, true);
      drawTexturedQuad(quad, node->imageMap->getImageMapRegion(S32(node->frame)), tile.flipX, tile.flipY);
      break;
   }
   case m2dTileMap::AnimationKind:
   {
      const m2dAnimationController& controller =
         *static_cast<const m2dTileMap::cAnimationTileNode*>(tile.node)->controller;
      glBindTexture(GL_TEXTURE_2D, controller.getTexture().getGLName());
      drawTexturedQuad(quad, controller.getFrameRegion(), tile.flipX, tile.flipY);
      break;
   }
   default:
      if (m2dActiveTile* active = static_cast<const m2dTileMap::cActiveTileNode*>(tile.node)->tile)
         active->renderTile(view, clip, quad);
      break;
   }
   // A hook or the script may change the grid: the tile is looked up again after each.
   if (!getTile(S32(column), S32(row)) || !fireTileScript(*getTile(S32(column), S32(row)), column, row))
      return;
   m2dTile* shown = getTile(S32(column), S32(row));
   if (shown && shown->receiveCollision && debug)
   {
      // Placed here because no collision query need have reached this tile in the current step;
      // placeShape does nothing if one has. The shape is only listed now, since drawing it would
      // turn texturing off for the tiles that follow.
      placeShape(*shown, quad, rotated);
      mDebugCollisionList.push_back(&shown->shape);
   }
}

void m2dTileLayer::renderGrid(const m2dTilePlan& plan) const
{
   glDisable(GL_TEXTURE_2D);
   glDisable(GL_BLEND);
   glColor4f(0.0f, 0.0f, 0.5f, 1.0f);
   glBegin(GL_LINES);
   // Steps are vectors, so the same sums serve turned layers. With 4 rows and a row step of (0,
   // 32), down is (0, 128), the full length of each column line.
   const m2dVector down = plan.rowStep * F32(plan.rows);
   const m2dVector across = plan.columnStep * F32(plan.columns);
   for (U32 column = 0; column < plan.columns; ++column)
   {
      const m2dVector start = plan.origin + plan.columnStep * F32(column);
      glVertex2f(start.x, start.y);
      glVertex2f(start.x + down.x, start.y + down.y);
   }
   for (U32 row = 0; row < plan.rows; ++row)
   {
      const m2dVector start = plan.origin + plan.rowStep * F32(row);
      glVertex2f(start.x, start.y);
      glVertex2f(start.x + across.x, start.y + across.y);
   }
   glEnd();
}

void m2dTileLayer::renderDebugShapes()
{
   glDisable(GL_TEXTURE_2D);
   glDisable(GL_BLEND);
   glColor4f(0.0f, 1.0f, 0.0f, 1.0f);
   for (m2dPhysics* shape : mDebugCollisionList)
      shape->renderCollisionBounds();
   mDebugCollisionList.clear();
}

void m2dTileLayer::renderObject(const RectF& view, const RectF& clip)
{
   m2dSceneGraph* graph = getSceneGraph();
   if (!graph || !hasGrid())
      return;
   // Script run by the tiles may delete this layer: it stays readable until the draw ends.
   SimDeferredDelete::Scope scope;
   const bool rotated = m2dIsNotZero(getPhysics().getRotation());
   m2dSceneWindow* window = graph->getCurrentRenderWindow();
   // The viewport is an upright rectangle that cannot follow the edges of a turned layer, so
   // clipping is kept for the unturned case.
   const bool clipped = !rotated && window;
   RectI savedViewport;
   if (clipped)
   {
      vgxGetViewport(&savedViewport);
      const m2dVector* corners = getWorldCorners();
      const RectI pixels = clipPixels(*window, corners[0], corners[2], clip, savedViewport);
      // The pixel rectangle was cut to whole pixels, so the world bounds are taken back from it
      // rather than from the layer's corners. Projection and viewport then match; otherwise the
      // tiles would be slightly stretched or shifted.
      const Point2I local = window->globalToLocalCoord(pixels.point);
      const m2dVector topLeft = window->windowToWorldPoint(m2dVector(F32(local.x), F32(local.y)));
      const m2dVector bottomRight = window->windowToWorldPoint(
         m2dVector(F32(local.x + pixels.extent.x), F32(local.y + pixels.extent.y)));
      const m2dCameraView& camera = window->getCurrentCamera();
      const m2dVector shake(window->getShakePixels().x * camera.scaleX, window->getShakePixels().y * camera.scaleY);
      vgxSetViewport(pixels);
      glMatrixMode(GL_PROJECTION);
      glPushMatrix();
      glLoadIdentity();
      // Adding the shake to both ends of an axis moves the picture without resizing it. The lower
      // edge of the rectangle is given as the bottom because window y grows downward.
      glOrtho(topLeft.x + shake.x, bottomRight.x + shake.x, bottomRight.y + shake.y, topLeft.y + shake.y, 0.0, 32.0);
      glMatrixMode(GL_MODELVIEW);
   }

   setBlendOptions();
   glEnable(GL_TEXTURE_2D);
   glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
   const bool debug = ((getDebugMask() | graph->getDebugMask()) & DebugCollisionBounds) != 0;
   mDebugCollisionList.clear();

   const m2dTilePlan plan = rotated ? planRotated() : planAxisAligned(clip);
   const m2dVector viewMin(view.point.x, view.point.y);
   const m2dVector viewMax = viewMin + m2dVector(view.extent.x, view.extent.y);
   walk(plan, [&](m2dTile& tile, U32 column, U32 row, const m2dVector* quad) {
      if (!rotated || m2dQuadMeetsBox(quad, viewMin, viewMax))
         renderTile(tile, column, row, quad, view, clip, debug, rotated);
   });
   // A tile's script may have deleted the layer during the walk; the steps below that restore the
   // GL state run regardless.
   if (!isRemoved())
   {
      if (mGridOn)
         renderGrid(plan);
      if (debug)
         renderDebugShapes();
   }
   // Needed besides the clearing in renderDebugShapes: a removed layer skips that call and would
   // keep pointers to tile shapes.
   mDebugCollisionList.clear();

   glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
   glDisable(GL_BLEND);
   glDisable(GL_TEXTURE_2D);
   if (clipped)
   {
      // Undoes the push and the viewport before the parent draws, so that the parent works in the
      // window's usual space.
      glMatrixMode(GL_PROJECTION);
      glPopMatrix();
      glMatrixMode(GL_MODELVIEW);
      vgxSetViewport(savedViewport);
   }
   if (!isRemoved())
      Parent::renderObject(view, clip);
}
