/*
 * Draws 2D shapes, bitmaps and text through fixed-function GL, sharing one file-wide state of
 * colours and rectangles. Outlines and fills set up GL through beginSolid, and the bitmap calls
 * all end in vgxDrawBitmapStretchSR, which tints by the modulation colour. Text runs through
 * walkGlyphs, which decodes the string, follows colour codes and hands each glyph's quad to a
 * callback; drawing adds the quads to a batch, measuring only collects their box. Colour codes
 * write the shared modulation, so a text's last colour also tints what is drawn next. Whoever
 * passes a batch of their own must finish with vgxEndText.
 */
#include "vgx/vgx.h"

#include "core/frameAllocator.h"
#include "core/unicode.h"
#include "math/mMathFn.h"
#include "platform/platform.h"
#include "platformSDL/glBinding.h"
#include "platformSDL/windowCreation.h"
#include "vgx/gBitmap.h"
#include "vgx/gFont.h"
#include "vgx/gFontSheet.h"
#include "vgx/vgxQuadBatch.h"

#include <algorithm>
#include <cstring>
#include <cmath>

namespace
{
struct DrawState
{
   ColorI bitmapModulation{255, 255, 255, 255};
   ColorI textAnchorColor{255, 255, 255, 255};
   // Written by text code 16 and read back by code 17. It outlives the call, so one text can
   // restore a colour that an earlier one stored.
   ColorI storedTextColor{255, 255, 255, 255};
   RectI clipRect;
   RectI viewport;
};
DrawState gDraw;

ColorI clampedColor(const ColorF& color)
{
   // Clamped before the conversion to bytes: 1.5 becomes 1 and -0.2 becomes 0.
   auto unit = [](F32 v) { return v < 0 ? 0.0f : (v > 1 ? 1.0f : v); };
   return ColorF(unit(color.red), unit(color.green), unit(color.blue), unit(color.alpha)).toColorI();
}

void setGLViewport(const RectI& r)
{
   // GL counts viewport rows up from the bottom of the window, so y is turned over: in a window
   // 600 high, a rectangle at y 100 and 200 high starts at 600 - 100 - 200 = 300.
   const S32 windowHeight = Platform::getWindowSize().y;
   glViewport(r.point.x, windowHeight - r.point.y - r.extent.y, r.extent.x, r.extent.y);
}

void beginSolid(const ColorI& color)
{
   glEnable(GL_BLEND);
   glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
   // With texturing left on, the bound texture would tint the solid colour.
   glDisable(GL_TEXTURE_2D);
   glColor4ub(color.red, color.green, color.blue, color.alpha);
}

/// Text colour code (UTF-16 unit) to colour-table index; -1 for other units.
S32 colorCodeIndex(U16 unit)
{
   // The gaps are tab (9), line feed (10) and carriage return (13), with 8 unused too, so 11, 12
   // and 14 carry on at indices 7, 8 and 9. Codes 15 to 17 give -1 here, as walkGlyphs handles
   // them itself.
   switch (unit)
   {
   case 1: case 2: case 3: case 4: case 5: case 6: case 7: return S32(unit) - 1;
   case 11: return 7;
   case 12: return 8;
   case 14: return 9;
   default: return -1;
   }
}

/// Texturing and blending as glyphs are drawn, with the sheet's texture bound.
void beginGlyphSheet(GFont* font, S32 sheet)
{
   glDisable(GL_LIGHTING);
   glEnable(GL_TEXTURE_2D);
   glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
   glEnable(GL_BLEND);
   glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
   TextureHandle texture = font->getTextureHandle(sheet);
   texture.setFilterNearest();
   glBindTexture(GL_TEXTURE_2D, texture.getGLName());
}

/// The batch state beginGlyphSheet sets up.
VgxQuadState glyphSheetState(GFont* font, S32 sheet)
{
   // Must agree with what beginGlyphSheet sets: the batch is told this state while GL is given the
   // other.
   VgxQuadState state;
   state.texture = font->getTextureHandle(sheet).getGLName();
   state.blend = true;
   state.sourceFactor = GL_SRC_ALPHA;
   state.destinationFactor = GL_ONE_MINUS_SRC_ALPHA;
   return state;
}
} // namespace

// ---- Colours -----------------------------------------------------------------------------------

void vgxSetBitmapModulation(const ColorF& color)
{
   gDraw.bitmapModulation = clampedColor(color);
   // The anchor follows, so text code 15 returns to this colour until vgxSetTextAnchorColor picks
   // another.
   gDraw.textAnchorColor = gDraw.bitmapModulation;
}

void vgxSetTextAnchorColor(const ColorF& color)
{
   gDraw.textAnchorColor = clampedColor(color);
}

void vgxClearBitmapModulation()
{
   gDraw.bitmapModulation = ColorI(255, 255, 255, 255);
}

void vgxGetBitmapModulation(ColorI* out)
{
   *out = gDraw.bitmapModulation;
}

// ---- Projection and viewport ---------------------------------------------------------------------

void vgxSetClipRect(const RectI& r)
{
   glMatrixMode(GL_PROJECTION);
   glLoadIdentity();
   // The translation below acts on vertices before this projection. For a rectangle at y 20 and 50
   // high, y 20 becomes 0, the top edge, and y 70 becomes 50, the bottom edge.
   glOrtho(r.point.x, r.point.x + r.extent.x, r.extent.y, 0, 0, 1);
   glTranslatef(0, F32(-r.point.y), 0);
   // Leaves the modelview matrix current and reset, so a transform set earlier is lost and later
   // matrix calls act here.
   glMatrixMode(GL_MODELVIEW);
   glLoadIdentity();
   setGLViewport(r);
   gDraw.clipRect = r;
}

const RectI& vgxGetClipRect()
{
   return gDraw.clipRect;
}

void vgxSetViewport(const RectI& r)
{
   gDraw.viewport = r;
   setGLViewport(r);
}

void vgxGetViewport(RectI* out)
{
   *out = gDraw.viewport;
}

void vgxMultMatrix(MatrixF* m)
{
   // Transposed in place and then back, so the caller's matrix must be writable but ends up
   // unchanged.
   m->transpose();
   glMultMatrixf(m->m);
   m->transpose();
}

// ---- Solid lines and rectangles -------------------------------------------------------------------

void vgxDrawLine(S32 x1, S32 y1, S32 x2, S32 y2, const ColorI& color)
{
   beginSolid(color);
   glBegin(GL_LINES);
   // Half a pixel moves the ends onto pixel centres.
   glVertex2f(x1 + 0.5f, y1 + 0.5f);
   glVertex2f(x2 + 0.5f, y2 + 0.5f);
   glEnd();
   // GL leaves out the last pixel of a line, so a point lights it; a line of no length still shows
   // one pixel.
   glBegin(GL_POINTS);
   glVertex2f(x2 + 0.5f, y2 + 0.5f);
   glEnd();
}

void vgxDrawLinePoints(const Point2I& a, const Point2I& b, const ColorI& color)
{
   vgxDrawLine(a.x, a.y, b.x, b.y, color);
}

void vgxDrawRectCorners(const Point2I& upperLeft, const Point2I& lowerRight, const ColorI& color)
{
   // Four spans of whole pixels: a line loop through the pixel centres leaves out a
   // corner on some rasterisers, and spans never light a pixel twice.
   const S32 left = std::min(upperLeft.x, lowerRight.x);
   // One past the last pixel, as glRecti leaves out its far edge. Corners (2, 2) and (5, 4) give
   // left 2, right 6, top 2 and bottom 5: full rows at 2 and 4, with the sides filling only row 3.
   const S32 right = std::max(upperLeft.x, lowerRight.x) + 1;
   const S32 top = std::min(upperLeft.y, lowerRight.y);
   const S32 bottom = std::max(upperLeft.y, lowerRight.y) + 1;
   beginSolid(color);
   glRecti(left, top, right, top + 1);
   // A single row is already drawn; a second pass would darken a translucent colour.
   if (bottom - top > 1)
      glRecti(left, bottom - 1, right, bottom);
   if (bottom - top > 2)
   {
      glRecti(left, top + 1, left + 1, bottom - 1);
      if (right - left > 1)
         glRecti(right - 1, top + 1, right, bottom - 1);
   }
}

void vgxDrawRect(const RectI& r, const ColorI& color)
{
   // The corner version sorts its corners, so a width of 0 at x 5 would come out as pixels 4 and 5
   // instead of nothing.
   if (r.extent.x <= 0 || r.extent.y <= 0)
      return;
   vgxDrawRectCorners(r.point, Point2I(r.point.x + r.extent.x - 1, r.point.y + r.extent.y - 1), color);
}

void vgxDrawRectFillCorners(const Point2I& upperLeft, const Point2I& lowerRight, const ColorI& color)
{
   beginSolid(color);
   glRecti(upperLeft.x, upperLeft.y, lowerRight.x, lowerRight.y);
}

void vgxDrawRectFill(const RectI& r, const ColorI& color)
{
   // No 1 is taken off here, unlike the outline: the far corner is exclusive for a fill.
   vgxDrawRectFillCorners(r.point, Point2I(r.point.x + r.extent.x, r.point.y + r.extent.y), color);
}

// ---- Textured rectangles ---------------------------------------------------------------------------

void vgxDrawBitmapStretchSR(const TextureHandle& texture, const RectI& d, const RectI& s, U32 flip)
{
   // Returns before any GL state is touched.
   if (d.extent.x <= 0 || d.extent.y <= 0 || !texture.isValid())
      return;
   glDisable(GL_LIGHTING);
   glEnable(GL_TEXTURE_2D);
   glBindTexture(GL_TEXTURE_2D, texture.getGLName());
   glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
   glEnable(GL_BLEND);
   glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

   // Divides by the texture's size, not the bitmap's, as the two may differ: a bitmap 100 wide in
   // a texture 128 wide ends at 0.78125.
   const F32 texWidth = F32(texture.getWidth());
   const F32 texHeight = F32(texture.getHeight());
   F32 s0 = F32(s.point.x) / texWidth;
   F32 s1 = F32(s.point.x + s.extent.x) / texWidth;
   F32 t0 = F32(s.point.y) / texHeight;
   F32 t1 = F32(s.point.y + s.extent.y) / texHeight;
   // Only the texture edges swap; the rectangle and its vertex order stay the same.
   if (flip & VgxFlipX)
      std::swap(s0, s1);
   if (flip & VgxFlipY)
      std::swap(t0, t1);

   const ColorI& color = gDraw.bitmapModulation;
   glColor4ub(color.red, color.green, color.blue, color.alpha);
   const F32 left = F32(d.point.x);
   const F32 top = F32(d.point.y);
   const F32 right = F32(d.point.x + d.extent.x);
   const F32 bottom = F32(d.point.y + d.extent.y);
   glBegin(GL_TRIANGLE_FAN);
   glTexCoord2f(s0, t0);
   glVertex2f(left, top);
   glTexCoord2f(s1, t0);
   glVertex2f(right, top);
   glTexCoord2f(s1, t1);
   glVertex2f(right, bottom);
   glTexCoord2f(s0, t1);
   glVertex2f(left, bottom);
   glEnd();

   // Blending and texturing go off again, but lighting stays off and the texture stays bound.
   glDisable(GL_BLEND);
   glDisable(GL_TEXTURE_2D);
}

void vgxDrawBitmap(const TextureHandle& texture, const Point2I& at, U32 flip)
{
   const Point2I size(S32(texture.getBitmapWidth()), S32(texture.getBitmapHeight()));
   vgxDrawBitmapStretchSR(texture, RectI(at, size), RectI(Point2I(0, 0), size), flip);
}

void vgxDrawBitmapStretch(const TextureHandle& texture, const RectI& destination, U32 flip)
{
   // The whole bitmap is the source, so only the destination sets the scale.
   const Point2I size(S32(texture.getBitmapWidth()), S32(texture.getBitmapHeight()));
   vgxDrawBitmapStretchSR(texture, destination, RectI(Point2I(0, 0), size), flip);
}

void vgxDrawBitmapSR(const TextureHandle& texture, const Point2I& at, const RectI& source, U32 flip)
{
   vgxDrawBitmapStretchSR(texture, RectI(at, source.extent), source, flip);
}

void vgxDrawRotatedSquare(const Point2F& centre, F32 size, F32 angle)
{
   MatrixF rotation;
   rotation.set(Point3F(0, 0, angle));
   const F32 half = size * 0.5f;
   // Paired by index with the texture coordinates below. The corners run the opposite way round
   // from vgxDrawBitmapStretchSR, which matters if face culling is on.
   const F32 corners[4][2] = {{-half, -half}, {-half, half}, {half, half}, {half, -half}};
   const F32 texCoords[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
   glBegin(GL_TRIANGLE_FAN);
   for (U32 i = 0; i < 4; i++)
   {
      // Elements 0, 1, 4 and 5 are the x and y part of the row-major matrix.
      const F32 x = rotation[0] * corners[i][0] + rotation[1] * corners[i][1];
      const F32 y = rotation[4] * corners[i][0] + rotation[5] * corners[i][1];
      glTexCoord2f(texCoords[i][0], texCoords[i][1]);
      glVertex2f(x + centre.x, y + centre.y);
   }
   glEnd();
}

// ---- Text ----------------------------------------------------------------------------------------

namespace
{
/// Walks the text's glyphs as they are drawn at `at`, handing `glyphQuad` each one's
/// sheet, corners in draw order, texture coordinates and colour; follows the colour codes
/// in the drawing colours. The pen's advance.
template <class GlyphQuad>
U32 walkGlyphs(GFont* font, const Point2I& at, const char* utf8, U32 n, const ColorI* colorTable, U32 maxColorIndex,
               F32 rotationDegrees, GlyphQuad&& glyphQuad)
{
   if (n == 0 || !font || !utf8)
      return 0;
   MatrixF rotation;
   rotation.set(Point3F(0, 0, mDegToRad(rotationDegrees)));
   const F32 originX = F32(at.x);
   const F32 originY = F32(at.y);
   ColorI current = gDraw.bitmapModulation;

   FrameAllocatorMarker marker;
   // A unit takes at least one byte, so the byte length bounds the units.
   const U32 length = U32(strnlen(utf8, n));
   UTF16* units = static_cast<UTF16*>(marker.alloc((length + 1) * sizeof(UTF16)));
   // The limit n reaches the converter only through the size of the buffer, which has one unit
   // more for the terminator.
   const U32 unitCount = convertUTF8toUTF16(reinterpret_cast<const U8*>(utf8), units, length + 1);

   S32 penX = 0;
   for (U32 i = 0; i < unitCount && units[i]; i++)
   {
      const U16 unit = units[i];
      const S32 colorIndex = colorCodeIndex(unit);
      if (colorIndex >= 0)
      {
         // A code without a table, or past the highest index, is still swallowed without a glyph
         // and keeps the colour: code 11 is index 7, so a maximum of 6 ignores it.
         if (colorTable && U32(colorIndex) <= maxColorIndex)
            current = gDraw.bitmapModulation = colorTable[colorIndex];
         continue;
      }
      switch (unit)
      {
      // Both the local colour and the shared one change, so the colour holds for the glyphs that
      // follow and for later draws.
      case 15: current = gDraw.bitmapModulation = gDraw.textAnchorColor; continue;
      case 16: gDraw.storedTextColor = gDraw.bitmapModulation; continue;
      case 17: current = gDraw.bitmapModulation = gDraw.storedTextColor; continue;
      case '\t':
         // A tab is three spaces wide, or nothing when the font has no space glyph.
         if (const CharInfo* space = font->findGlyph(U16(' ')))
            penX += 3 * space->xIncrement;
         continue;
      default: break;
      }
      const CharInfo* glyph = font->findGlyph(unit);
      if (!glyph)
         continue;
      if (glyph->bitmapIndex == CharInfo::NoSheet)
      {
         penX += glyph->xOrigin + glyph->xIncrement;
         continue;
      }
      GFontSheet* sheet = font->getSheet(glyph->bitmapIndex);
      // Checked before the sheet's bitmap is used below; a glyph with no area still moves the pen.
      if (!sheet || !glyph->width || !glyph->height)
      {
         penX += glyph->xIncrement;
         continue;
      }
      // Widened to a signed type so that a glyph may start above the text's origin: baseline 12
      // and yOrigin 14 give -2.
      const F32 top = F32(S64(font->getBaseline()) - glyph->yOrigin);
      // Moves to the glyph's left edge, and the end of the loop takes it off again. From pen 20
      // with origin 1 and increment 8, the quad starts at 21 and the next pen is 28.
      penX += glyph->xOrigin;
      const F32 left = F32(penX);
      const F32 right = left + glyph->width;
      const F32 bottom = top + glyph->height;
      const GBitmap* sheetBitmap = sheet->getBitmap();
      const F32 sheetWidth = F32(sheetBitmap->getWidth());
      const F32 sheetHeight = F32(sheetBitmap->getHeight());
      const F32 s0 = glyph->xOffset / sheetWidth;
      const F32 s1 = (glyph->xOffset + glyph->width) / sheetWidth;
      const F32 t0 = glyph->yOffset / sheetHeight;
      const F32 t1 = (glyph->yOffset + glyph->height) / sheetHeight;
      const Point2F unrotated[4] = {{left, bottom}, {right, bottom}, {right, top}, {left, top}};
      const Point2F texCoords[4] = {{s0, t1}, {s1, t1}, {s1, t0}, {s0, t0}};
      Point2F corners[4];
      for (U32 c = 0; c < 4; c++)
      {
         const F32 x = unrotated[c].x;
         const F32 y = unrotated[c].y;
         // Turned about the text's origin before being moved to `at`, so the line rotates as a
         // whole while the pen stays unrotated.
         corners[c] = Point2F(rotation[0] * x + rotation[1] * y + originX, rotation[4] * x + rotation[5] * y + originY);
      }
      glyphQuad(S32(glyph->bitmapIndex), corners, texCoords, current);
      penX += glyph->xIncrement - glyph->xOrigin;
   }
   return U32(penX);
}
} // namespace

U32 vgxDrawTextN(VgxQuadBatch& batch, GFont* font, const Point2I& at, const char* utf8, U32 n,
                 const ColorI* colorTable, U32 maxColorIndex, F32 rotationDegrees)
{
   // The batch stays under the sheet's state until a glyph of another sheet comes.
   S32 sheetInUse = -1;
   return walkGlyphs(font, at, utf8, n, colorTable, maxColorIndex, rotationDegrees,
                     [&](S32 sheet, const Point2F corners[4], const Point2F texCoords[4], const ColorI& colour) {
                        if (sheet != sheetInUse)
                        {
                           // The state must be in place before the quad is added; GL is set up
                           // only when the batch asks for it.
                           if (batch.useState(glyphSheetState(font, sheet)))
                              beginGlyphSheet(font, sheet);
                           sheetInUse = sheet;
                        }
                        batch.addQuad(corners, texCoords, colour);
                     });
}

VgxTextCover vgxTextCover(GFont* font, const Point2I& at, const char* utf8, U32 n, F32 rotationDegrees)
{
   VgxTextCover cover;
   if (n == 0 || !font || !utf8)
      return cover;
   // Only the drawing follows the colour codes.
   const DrawState colours = gDraw;
   bool first = true;
   // Without a table the codes for table colours change nothing, but codes 15 to 17 still write
   // the shared colours, hence the copy put back afterwards.
   walkGlyphs(font, at, utf8, n, nullptr, 0, rotationDegrees,
              [&](S32 sheet, const Point2F corners[4], const Point2F*, const ColorI&) {
                 const U32 texture = font->getTextureHandle(sheet).getGLName();
                 // Once two textures differ this stays 0: textures 5, 6, 6 give 5, 0, 0.
                 cover.texture = first || texture == cover.texture ? texture : 0;
                 first = false;
                 for (U32 c = 0; c < 4; c++)
                    cover.box.include(corners[c].x, corners[c].y);
              });
   gDraw = colours;
   return cover;
}

U32 vgxDrawTextN(GFont* font, const Point2I& at, const char* utf8, U32 n, const ColorI* colorTable,
                 U32 maxColorIndex, F32 rotationDegrees)
{
   // An empty text returns here and leaves GL as it was, without the switching off in vgxEndText.
   if (n == 0 || !font || !utf8)
      return 0;
   VgxQuadBatch batch;
   const U32 advance = vgxDrawTextN(batch, font, at, utf8, n, colorTable, maxColorIndex, rotationDegrees);
   vgxEndText(batch);
   return advance;
}

void vgxEndText(VgxQuadBatch& batch)
{
   // Must come first, as the waiting quads still need texturing and blending.
   batch.flush();
   glDisable(GL_BLEND);
   glDisable(GL_TEXTURE_2D);
}

U32 vgxDrawText(GFont* font, const Point2I& at, const char* utf8, const ColorI* colorTable, U32 maxColorIndex,
                F32 rotationDegrees)
{
   if (!utf8)
      return 0;
   return vgxDrawTextN(font, at, utf8, U32(Platform::strlen(utf8)), colorTable, maxColorIndex, rotationDegrees);
}

// ---- Mesh ----------------------------------------------------------------------------------------

void vgxBuildSphereMesh(F32 cx, F32 cy, F32 cz, F32 radius, U32 segments, Vector<Point3F>* positions,
                        Vector<Point2F>* texCoords, Vector<Point3F>* normals, Vector<U16>* indices)
{
   positions->clear();
   indices->clear();
   if (texCoords)
      texCoords->clear();
   if (normals)
      normals->clear();
   if (segments == 0)
      return;

   // Eight segments give steps of 45 degrees and 4 rings from pole to pole. The count should be
   // even, as an odd one stops short of the pole at +y.
   const F32 step = 2.0f * M_PI_F / F32(segments);
   const U32 rings = segments / 2;
   for (U32 i = 0; i < rings; i++)
   {
      const F32 latitudes[2] = {F32(i + 1) * step - M_PI_F / 2.0f, F32(i) * step - M_PI_F / 2.0f};
      // The last column repeats the first one's position, which closes the ring.
      for (U32 j = 0; j <= segments; j++)
      {
         const F32 longitude = F32(j) * step;
         for (F32 latitude : latitudes)
         {
            const Point3F normal(std::cos(latitude) * std::cos(longitude), std::sin(latitude), std::cos(latitude) * std::sin(longitude));
            const Point3F position(cx + radius * normal.x, cy + radius * normal.y, cz + radius * normal.z);
            // A flat projection along y, not a wrap round the sphere. It includes the centre, so a
            // cx of one radius shifts u by a half; the radius must not be 0.
            F32 u = (position.x / radius + 1.0f) * 0.5f;
            const F32 v = (position.z / radius + 1.0f) * 0.5f;
            // The rings below the equator are mirrored in u.
            if (i < segments / 4)
               u = 1.0f - u;
            // Taken before the push, so the size is the new vertex's index. U16 limits the mesh:
            // 254 segments make 64770 vertices, but 256 would make 65792.
            indices->push_back(U16(positions->size()));
            positions->push_back(position);
            if (normals)
               normals->push_back(normal);
            if (texCoords)
               texCoords->push_back(Point2F(u, v));
         }
      }
      if (i + 1 < rings)
      {
         // The next ring's first vertex will have this index, though it is not pushed yet, so the
         // last ring adds no join. With 8 segments the first join is 16, 17, 17, 18: triangles
         // without area, and an even number of indices, which keeps the winding of the next ring.
         const U32 count = positions->size();
         indices->push_back(U16(count - 2));
         indices->push_back(U16(count - 1));
         indices->push_back(U16(count - 1));
         indices->push_back(U16(count));
      }
   }
}
