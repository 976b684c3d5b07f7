#pragma once
// A resting ball's sphere drawn from a picture of it. The sphere is hundreds of small
// triangles whose setup costs the driver more than anything else on the table; a ball
// that has not moved or turned hands GL the very same draw frame after frame. Its
// sphere is laid down once, unblended, into a texture (colour and coverage as the
// blending would take them), and from then on that texture is drawn on the same pixels
// with the same blending, which lays down the very pixels the sphere's own draw would.
// That holds only where the texture's framebuffer runs its rows from the top down, as
// the window's does: the driver then places the triangles and works out their colours
// with the same arithmetic. Counted from the bottom, a few pixels a frame come out one
// step of colour apart (the edges and colours round a hair differently), so without
// such a framebuffer every sphere is drawn itself. The pictures share one texture, a
// cell each, so the resting balls of a pass are drawn by one draw in all.
#include "core/color.h"
#include "math/mMatrix.h"
#include "math/mPoint.h"
#include "math/mRect.h"
#include "platformSDL/glTypes.h"
#include "vgx/vgxQuadBatch.h"

#include <functional>

/// Everything a sphere draw hands GL; two draws with the same values, bit for bit, lay
/// down the same pixels.
struct m2dSphereDraw
{
   MatrixF tableView;
   Point3F translation;
   Point3F scale;
   MatrixF turned;
   Point3F nudge;
   F32 drawFactor = 0.0f;
   U32 skin = 0;
   F32 rampConstant = 0.0f;
   F32 blendAlpha = 0.0f;
   bool debugRamp = false;
   Point2I canvasSize;
   /// The canvas pixels the sphere may touch (rows from the top).
   RectI box;

   bool sameAs(const m2dSphereDraw& other) const;
};

/// The kept pictures of the balls of one pass, drawn together in the balls' order.
class m2dSpherePictures
{
 public:
   /// Draws what waits, in the same place as m2dSphereCache::drawResting is used.
   void draw();
   bool empty() const { return mQuads.empty(); }

 private:
   friend class m2dSphereCache;
   GLuint mTexture = 0;
   VgxQuadBatch mQuads;
};

class m2dSphereCache
{
 public:
   m2dSphereCache() = default;
   m2dSphereCache(const m2dSphereCache&) = delete;
   m2dSphereCache& operator=(const m2dSphereCache&) = delete;
   ~m2dSphereCache();

   /// When `draw` is the same as the last frame's, adds the kept picture to `pictures`
   /// (laying the sphere down into it with `drawSphere` first when it is not kept yet)
   /// and answers true; otherwise answers false and the caller draws the sphere itself.
   /// Used where the sphere is drawn: the whole canvas as viewport, an identity
   /// projection, the modelview free to load, texturing on, the vertex, texture
   /// coordinate and colour arrays on.
   bool drawResting(const m2dSphereDraw& draw, const std::function<void()>& drawSphere,
                    m2dSpherePictures& pictures);

 private:
   bool keep(const m2dSphereDraw& draw, const std::function<void()>& drawSphere);
   void addPicture(const m2dSphereDraw& draw, m2dSpherePictures& pictures) const;

   m2dSphereDraw mLast;
   bool mHaveLast = false;
   /// The picture's cell in the shared texture (-1 before the first), and the contents
   /// of that texture it was laid down in (0 when it is not kept).
   S32 mCell = -1;
   U32 mKeptIn = 0;
};
