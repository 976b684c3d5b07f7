#include "pool/balls/m2dSphereCache.h"

#include "platformSDL/glBinding.h"
#include "platformSDL/glStateCache.h"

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
} // namespace

bool m2dSphereDraw::sameAs(const m2dSphereDraw& other) const
{
   return sameBits(tableView, other.tableView) && sameBits(translation, other.translation) &&
          sameBits(scale, other.scale) && sameBits(turned, other.turned) && sameBits(nudge, other.nudge) &&
          sameBits(drawFactor, other.drawFactor) && skin == other.skin &&
          sameBits(rampConstant, other.rampConstant) && sameBits(blendAlpha, other.blendAlpha) &&
          debugRamp == other.debugRamp && canvasSize == other.canvasSize && box == other.box;
}

m2dSphereCache::~m2dSphereCache()
{
   if (mTexture && mContext == GLStateCache::contextCount())
      glDeleteTextures(1, &mTexture);
}

bool m2dSphereCache::drawResting(const m2dSphereDraw& draw, const std::function<void()>& drawSphere)
{
   // A new context has none of the old one's textures.
   if (mContext != GLStateCache::contextCount())
   {
      mContext = GLStateCache::contextCount();
      mTexture = 0;
      mKept = false;
   }
   const bool resting = mHaveLast && mLast.sameAs(draw);
   mLast = draw;
   mHaveLast = true;
   // The debugging ramp draws untextured; a picture needs texturing.
   if (!resting || draw.debugRamp || !gGLCaps.framebufferObject || !gGLCaps.framebufferFlipY ||
       draw.box.extent.x <= 0 || draw.box.extent.y <= 0)
   {
      mKept = false;
      return false;
   }
   if (!mKept)
   {
      if (!keep(draw, drawSphere))
         return false;
      mKept = true;
   }
   drawPicture(draw);
   return true;
}

bool m2dSphereCache::keep(const m2dSphereDraw& draw, const std::function<void()>& drawSphere)
{
   const Scratch* scratch = scratchFor(draw.canvasSize);
   if (!scratch)
      return false;
   const RectI& box = draw.box;
   if (!mTexture || !(mTextureSize == box.extent))
   {
      if (!mTexture)
         glGenTextures(1, &mTexture);
      makeTexture(mTexture, box.extent);
      mTextureSize = box.extent;
   }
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
   glBindTexture(GL_TEXTURE_2D, mTexture);
   glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, box.point.x, row, box.extent.x, box.extent.y);
   glDisable(GL_SCISSOR_TEST);
   glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
   return true;
}

void m2dSphereCache::drawPicture(const m2dSphereDraw& draw) const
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
   glLoadIdentity();
   glDisable(GL_CULL_FACE);
   glBindTexture(GL_TEXTURE_2D, mTexture);
   // The colour the sphere's draw would have left current.
   GLfloat colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
   glGetFloatv(GL_CURRENT_COLOR, colour);
   glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
   // A quarter texel on: a pixel's centre, or its corner where the driver samples there,
   // falls well inside its texel whatever the rounding of the corners.
   const F32 s0 = 0.25f / F32(box.extent.x);
   const F32 t0 = 0.25f / F32(box.extent.y);
   glBegin(GL_QUADS);
   glTexCoord2f(s0, t0);
   glVertex2f(left, bottom);
   glTexCoord2f(1.0f + s0, t0);
   glVertex2f(right, bottom);
   glTexCoord2f(1.0f + s0, 1.0f + t0);
   glVertex2f(right, top);
   glTexCoord2f(s0, 1.0f + t0);
   glVertex2f(left, top);
   glEnd();
   glColor4fv(colour);
   glEnable(GL_CULL_FACE);
}
