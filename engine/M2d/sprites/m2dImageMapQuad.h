#pragma once
// Quads textured with frames of image maps, drawn from client arrays: the pool ball's
// overlays and the aiming guide's pulses.
#include "M2d/scene/m2dVector.h"
#include "core/color.h"
#include "vgx/vgxQuadBatch.h"

class m2dImageMapAtlas;
class m2dImageMapDatablock;
struct m2dImageMapRegion;

/// Texturing (modulated by the current colour), alpha blending and the vertex and
/// texture-coordinate arrays on, for image map quads.
void m2dBeginImageMapQuads();
/// Texturing, blending and the two arrays off.
void m2dEndImageMapQuads();

/// Binds the image map's texture and draws the quad (GL_QUADS) with the frame's
/// corners (min x, min y), (max x, min y), (max x, max y), (min x, max y) on corners
/// 0 to 3, between m2dBeginImageMapQuads and m2dEndImageMapQuads.
void m2dDrawImageMapQuad(const m2dImageMapDatablock& image, S32 frame, const m2dVector corners[4]);

/// Image map quads gathered in the order they come and drawn with one bind and one draw
/// for each run of quads on the same texture (an atlas counting as one), each in its own colour (VgxQuadBatch); the
/// texture clamped to its edges, as the frames' inked regions count on.
/// Used between m2dBeginImageMapQuads and m2dEndImageMapQuads; the current colour is
/// left as the last quad's, as drawing them one by one would leave it.
class m2dImageMapQuadList
{
 public:
   /// The quad as m2dDrawImageMapQuad draws it, modulated by `colour`; draws what waits
   /// first when it is on another texture.
   void add(const m2dImageMapDatablock& image, S32 frame, const m2dVector corners[4], const ColorF& colour);
   /// The same quad drawn from the image map's frame on the atlas (which it is on, its
   /// texture ready).
   void add(const m2dImageMapAtlas& atlas, const m2dImageMapDatablock& image, S32 frame, const m2dVector corners[4],
            const ColorF& colour);
   /// Draws what waits.
   void flush() { mBatch.flush(); }

 private:
   /// Whether the texture has to be bound for quads on it: it differs from the waiting
   /// quads' (which are drawn first).
   bool useTexture(U32 glName);
   void addRegion(const m2dImageMapRegion& region, const m2dVector corners[4], const ColorF& colour);

   VgxQuadBatch mBatch;
};
