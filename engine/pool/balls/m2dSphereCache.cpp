#include "pool/balls/m2dSphereCache.h"

#include "platformSDL/glBinding.h"
#include "platformSDL/glStateCache.h"

#include <algorithm>
#include <cstring>

namespace
{
template <class T>
bool sameBits(const T& a, const T& b)
{
   return std::memcmp(&a, &b, sizeof(T)) == 0;
}

/// A canvas-sized texture to draw into, shared by every ball: a sphere is laid down
/// there at its own place, with its own viewport, and copied out of it.
struct Scratch
{
   GLuint framebuffer = 0;
   GLuint texture = 0;
   Point2I size;
   U32 context = 0;
   bool complete = false;
};
Scratch gScratch;

void makeTexture(GLuint texture, const Point2I& size)
{
   glBindTexture(GL_TEXTURE_2D, texture);
   glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
   glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
   glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
   glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
   glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
}

/// The scratch framebuffer for this context and canvas size, made when missing; null
/// when the driver cannot draw into it.
const Scratch* scratchFor(const Point2I& canvasSize)
{
   Scratch& scratch = gScratch;
   const U32 context = GLStateCache::contextCount();
   if (scratch.framebuffer && scratch.context == context && scratch.size == canvasSize)
      return scratch.complete ? &scratch : nullptr;
   if (scratch.framebuffer && scratch.context == context)
   {
      glDeleteFramebuffersEXT(1, &scratch.framebuffer);
      glDeleteTextures(1, &scratch.texture);
   }
   scratch = Scratch();
   scratch.context = context;
   scratch.size = canvasSize;
   glGenTextures(1, &scratch.texture);
   makeTexture(scratch.texture, canvasSize);
   glGenFramebuffersEXT(1, &scratch.framebuffer);
   glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, scratch.framebuffer);
   glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, scratch.texture, 0);
   // Rows from the top down, as the window's: the sphere lands on the same pixels with
   // the same colours as there.
   glFramebufferParameteri(GL_FRAMEBUFFER_EXT, GL_FRAMEBUFFER_FLIP_Y_MESA, GL_TRUE);
   scratch.complete = glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT) == GL_FRAMEBUFFER_COMPLETE_EXT;
   glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
   return scratch.complete ? &scratch : nullptr;
}
/// The pictures' texture: a square of cells, one for each kept picture, as big as the
/// largest picture asked for so far.
constexpr S32 CellsPerRow = 8;
constexpr S32 SmallestCell = 32;
/// Beyond this the texture would take more memory than drawing the spheres saves.
constexpr S32 LargestCell = 256;

struct Pictures
{
   GLuint texture = 0;
   S32 cell = 0;
   U32 context = 0;
   /// Counts the texture's contents: a picture laid down in an earlier one is gone.
   U32 contents = 0;
   bool taken[CellsPerRow * CellsPerRow] = {};
};
Pictures gPictures;

/// The pictures' texture for this context with cells of at least `extent`, made (and
/// every picture in it dropped) when missing or too small, which only happens while no
/// picture waits to be drawn from it; null when it cannot hold the picture now.
const Pictures* picturesFor(const Point2I& extent, const m2dSpherePictures& waiting)
{
   Pictures& pictures = gPictures;
   const S32 needed = std::max(extent.x, extent.y);
   const U32 context = GLStateCache::contextCount();
   const bool current = pictures.texture && pictures.context == context;
   if (current && needed <= pictures.cell)
      return &pictures;
   if (needed > LargestCell || !waiting.empty())
      return nullptr;
   S32 cell = current ? pictures.cell : SmallestCell;
   while (cell < needed)
      cell *= 2;
   if (current)
      glDeleteTextures(1, &pictures.texture);
   glGenTextures(1, &pictures.texture);
   makeTexture(pictures.texture, Point2I(cell * CellsPerRow, cell * CellsPerRow));
   pictures.cell = cell;
   pictures.context = context;
   ++pictures.contents;
   return &pictures;
}

S32 takeCell()
{
   bool* const free = std::find(std::begin(gPictures.taken), std::end(gPictures.taken), false);
   if (free == std::end(gPictures.taken))
      return -1;
   *free = true;
   return S32(free - std::begin(gPictures.taken));
}

/// A cell's first texel.
Point2I cellOrigin(S32 index)
{
   return Point2I(index % CellsPerRow * gPictures.cell, index / CellsPerRow * gPictures.cell);
}
} // namespace

bool m2dSphereDraw::sameAs(const m2dSphereDraw& other) const
{
   return sameBits(tableView, other.tableView) && sameBits(translation, other.translation) &&
          sameBits(scale, other.scale) && sameBits(turned, other.turned) && sameBits(nudge, other.nudge) &&
          sameBits(drawFactor, other.drawFactor) && skin == other.skin &&
          sameBits(rampConstant, other.rampConstant) && sameBits(blendAlpha, other.blendAlpha) &&
          debugRamp == other.debugRamp && canvasSize == other.canvasSize && box == other.box;
}

void m2dSpherePictures::draw()
{
   if (mQuads.empty())
      return;
   glLoadIdentity();
   glDisable(GL_CULL_FACE);
   glBindTexture(GL_TEXTURE_2D, mTexture);
   mQuads.flush();
   glEnable(GL_CULL_FACE);
}

m2dSphereCache::~m2dSphereCache()
{
   if (mCell >= 0)
      gPictures.taken[mCell] = false;
}

bool m2dSphereCache::drawResting(const m2dSphereDraw& draw, const std::function<void()>& drawSphere,
                                 m2dSpherePictures& pictures)
{
   const bool resting = mHaveLast && mLast.sameAs(draw);
   mLast = draw;
   mHaveLast = true;
   // The debugging ramp draws untextured; a picture needs texturing.
   if (!resting || draw.debugRamp || !gGLCaps.framebufferObject || !gGLCaps.framebufferFlipY ||
       draw.box.extent.x <= 0 || draw.box.extent.y <= 0)
   {
      mKeptIn = 0;
      return false;
   }
   const Pictures* kept = picturesFor(draw.box.extent, pictures);
   if (!kept)
      return false;
   if (mCell < 0)
      mCell = takeCell();
   if (mCell < 0)
      return false;
   if (mKeptIn != kept->contents)
   {
      if (!keep(draw, drawSphere))
         return false;
      mKeptIn = kept->contents;
   }
   addPicture(draw, pictures);
   return true;
}

bool m2dSphereCache::keep(const m2dSphereDraw& draw, const std::function<void()>& drawSphere)
{
   const Scratch* scratch = scratchFor(draw.canvasSize);
   if (!scratch)
      return false;
   const RectI& box = draw.box;
   const GLint row = draw.canvasSize.y - box.point.y - box.extent.y;
   glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, scratch->framebuffer);
   glScissor(box.point.x, row, box.extent.x, box.extent.y);
   glEnable(GL_SCISSOR_TEST);
   // Transparent black is also GL's own clear colour, which nothing else changes.
   glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
   glClear(GL_COLOR_BUFFER_BIT);
   // Unblended, the texture holds the sphere's colour and alpha as blending takes them.
   glDisable(GL_BLEND);
   drawSphere();
   glEnable(GL_BLEND);
   glBindTexture(GL_TEXTURE_2D, gPictures.texture);
   const Point2I cell = cellOrigin(mCell);
   glCopyTexSubImage2D(GL_TEXTURE_2D, 0, cell.x, cell.y, box.point.x, row, box.extent.x, box.extent.y);
   glDisable(GL_SCISSOR_TEST);
   glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
   return true;
}

void m2dSphereCache::addPicture(const m2dSphereDraw& draw, m2dSpherePictures& pictures) const
{
   // Each texel on its own pixel: the quad's corners on pixel edges, in the -1..1 space
   // of the whole-canvas viewport.
   const RectI& box = draw.box;
   const F32 width = F32(draw.canvasSize.x);
   const F32 height = F32(draw.canvasSize.y);
   const F32 left = 2.0f * F32(box.point.x) / width - 1.0f;
   const F32 right = 2.0f * F32(box.point.x + box.extent.x) / width - 1.0f;
   const F32 bottom = 2.0f * F32(draw.canvasSize.y - box.point.y - box.extent.y) / height - 1.0f;
   const F32 top = 2.0f * F32(draw.canvasSize.y - box.point.y) / height - 1.0f;
   // A quarter texel on: a pixel's centre, or its corner where the driver samples there,
   // falls well inside its texel whatever the rounding of the corners.
   const F32 side = F32(gPictures.cell * CellsPerRow);
   const Point2I cell = cellOrigin(mCell);
   const F32 s0 = (F32(cell.x) + 0.25f) / side;
   const F32 t0 = (F32(cell.y) + 0.25f) / side;
   const F32 s1 = (F32(cell.x + box.extent.x) + 0.25f) / side;
   const F32 t1 = (F32(cell.y + box.extent.y) + 0.25f) / side;
   pictures.mTexture = gPictures.texture;
   const Point2F corners[4] = {{left, bottom}, {right, bottom}, {right, top}, {left, top}};
   const Point2F texCoords[4] = {{s0, t0}, {s1, t0}, {s1, t1}, {s0, t1}};
   // White: the texture's colours as they are.
   pictures.mQuads.addQuad(corners, texCoords, ColorF(1.0f, 1.0f, 1.0f, 1.0f));
}
