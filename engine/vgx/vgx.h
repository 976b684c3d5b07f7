#pragma once
// Immediate-mode 2D drawing over the GL binding: the projection for a screen
// rectangle, solid lines and rectangles, textured rectangles tinted by the bitmap
// modulation colour, text with in-string colour codes and rotation, a rotated square,
// the viewport, matrix multiplication and the sphere mesh of the ball renderer.
// Coordinates are window pixels, origin top-left, y down. The functions set the GL
// state they need and restore none beyond what each one says.
#include "core/color.h"
#include "core/tVector.h"
#include "math/mMatrix.h"
#include "math/mPoint.h"
#include "math/mRect.h"
#include "vgx/gTexManager.h"
#include "vgx/vgxDrawPlan.h"

class GFont;
class VgxQuadBatch;

/// Flip bits of the textured rectangles.
enum VgxFlip : U32
{
   VgxFlipNone = 0,
   VgxFlipX = 1,
   VgxFlipY = 2,
};

// ---- Colours -------------------------------------------------------------------------
/// Sets the bitmap modulation and the text anchor colour (components clamped to 0..1).
void vgxSetBitmapModulation(const ColorF& color);
/// Sets the text anchor colour only.
void vgxSetTextAnchorColor(const ColorF& color);
/// Opaque white modulation; the anchor colour stays.
void vgxClearBitmapModulation();
void vgxGetBitmapModulation(ColorI* out);

// ---- Projection and viewport ------------------------------------------------------------
/// A 2D projection in which window pixels inside r map to themselves, and the
/// viewport on r.
void vgxSetClipRect(const RectI& r);
const RectI& vgxGetClipRect();
void vgxSetViewport(const RectI& r);
void vgxGetViewport(RectI* out);
/// Multiplies the current GL matrix by m (row-major, transposed for GL).
void vgxMultMatrix(MatrixF* m);

// ---- Solid lines and rectangles (blending left on) --------------------------------------
/// Lights both end pixels.
void vgxDrawLine(S32 x1, S32 y1, S32 x2, S32 y2, const ColorI& color);
void vgxDrawLinePoints(const Point2I& a, const Point2I& b, const ColorI& color);
/// Outline through the corner pixels.
void vgxDrawRectCorners(const Point2I& upperLeft, const Point2I& lowerRight, const ColorI& color);
/// Outline on the rectangle's own edge pixels.
void vgxDrawRect(const RectI& r, const ColorI& color);
/// Fills from upperLeft up to (not including) lowerRight.
void vgxDrawRectFillCorners(const Point2I& upperLeft, const Point2I& lowerRight, const ColorI& color);
/// Fills exactly width x height pixels.
void vgxDrawRectFill(const RectI& r, const ColorI& color);

// ---- Textured rectangles -------------------------------------------------------------------
void vgxDrawBitmapStretchSR(const TextureHandle& texture, const RectI& destination, const RectI& source,
                            U32 flip = VgxFlipNone);
void vgxDrawBitmap(const TextureHandle& texture, const Point2I& at, U32 flip = VgxFlipNone);
void vgxDrawBitmapStretch(const TextureHandle& texture, const RectI& destination, U32 flip = VgxFlipNone);
void vgxDrawBitmapSR(const TextureHandle& texture, const Point2I& at, const RectI& source, U32 flip = VgxFlipNone);
/// A textured square rotated by angle radians about its centre; changes no GL state
/// (the caller binds the texture and sets colour and blending).
void vgxDrawRotatedSquare(const Point2F& centre, F32 size, F32 angle);

// ---- Text ---------------------------------------------------------------------------------
/// Draws at most n UTF-16 units of the UTF-8 text; returns the pen advance (unrotated
/// pixels from at.x). Colour codes pick from colorTable (indices up to maxColorIndex)
/// and leave the last colour as the bitmap modulation.
U32 vgxDrawTextN(GFont* font, const Point2I& at, const char* utf8, U32 n, const ColorI* colorTable = nullptr,
                 U32 maxColorIndex = 9, F32 rotationDegrees = 0.0f);
U32 vgxDrawText(GFont* font, const Point2I& at, const char* utf8, const ColorI* colorTable = nullptr,
                U32 maxColorIndex = 9, F32 rotationDegrees = 0.0f);
/// The same, the glyphs added to `batch`: texts drawn one after another under the same
/// transform share their draws. vgxEndText draws them and leaves texturing and blending
/// off, as vgxDrawText does.
U32 vgxDrawTextN(VgxQuadBatch& batch, GFont* font, const Point2I& at, const char* utf8, U32 n,
                 const ColorI* colorTable = nullptr, U32 maxColorIndex = 9, F32 rotationDegrees = 0.0f);
void vgxEndText(VgxQuadBatch& batch);

/// Where vgxDrawTextN would lay the text's glyphs (their quads' box; empty without
/// glyphs) and the texture they are all on: 0 when they are on several.
struct VgxTextCover
{
   VgxDrawBox box;
   U32 texture = 0;
};
VgxTextCover vgxTextCover(GFont* font, const Point2I& at, const char* utf8, U32 n, F32 rotationDegrees = 0.0f);

// ---- Mesh ---------------------------------------------------------------------------------
/// A sphere as one triangle strip (rings joined by degenerate triangles); texCoords
/// and normals may be null.
void vgxBuildSphereMesh(F32 cx, F32 cy, F32 cz, F32 radius, U32 segments, Vector<Point3F>* positions,
                        Vector<Point2F>* texCoords, Vector<Point3F>* normals, Vector<U16>* indices);
