/*
 * Holds a gauge's value, range and pictures, and draws it as a frame with a partly filled picture
 * over it. The owning control registers the fields through addFields, loads the textures before
 * drawing and lets them go when it sleeps. render turns the value into a share of 0 to 1 through
 * filledShare, and that share sets both the size of the quad and the part of the picture it shows.
 */
#include "pool/gui/poolMeter.h"
#include "pool/gui/poolPicture.h"

#include "console/consoleObject.h"
#include "console/consoleTypes.h"
#include "core/stringTable.h"
#include "platform/scriptConversions.h"
#include "platformSDL/glBinding.h"
#include "vgx/vgx.h"

namespace
{
/// One corner of the fill quad as the GL vertex arrays read it.
struct FillVertex
{
   // Position and texture coordinates are interleaved; both GL pointers below step through them
   // with the size of this struct.
   F32 x, y;
   F32 u, v;
};
} // namespace

PoolMeter::PoolMeter()
   : frameName(StringTable->insert("")), colourName(StringTable->insert("")), greyName(StringTable->insert("")),
     range(0.0f, 1.0f), ticks(10), value(0.5f)
{
}

// meterOffset is where the meter lies inside its control; adding a member's own offset gives the
// field's place in the whole object.
void PoolMeter::addFields(dsize_t meterOffset)
{
   ConsoleObject::addGroup("Misc");
   ConsoleObject::addField("range", TypePoint2F, meterOffset + Offset(range, PoolMeter));
   ConsoleObject::addField("ticks", TypeS32, meterOffset + Offset(ticks, PoolMeter));
   ConsoleObject::addField("value", TypeF32, meterOffset + Offset(value, PoolMeter));
   ConsoleObject::addField("colorMeter", TypeFilename, meterOffset + Offset(colourName, PoolMeter));
   ConsoleObject::addField("greyMeter", TypeFilename, meterOffset + Offset(greyName, PoolMeter));
   ConsoleObject::addField("colorFrame", TypeFilename, meterOffset + Offset(frameName, PoolMeter));
   ConsoleObject::endGroup("Misc");
}

void PoolMeter::loadTextures()
{
   frame = loadPoolPicture(frameName);
   colour = loadPoolPicture(colourName);
   grey = loadPoolPicture(greyName);
}

void PoolMeter::releaseTextures()
{
   frame = colour = grey = TextureHandle();
}

F32 PoolMeter::clamped(F32 number) const
{
   if (number > range.y)
      return range.y;
   if (number <= range.x)
      return range.x;
   return number;
}

F32 PoolMeter::filledShare() const
{
   // Also keeps an empty or reversed range, and what it does to the division, inside 0..1.
   const F32 share = (value - range.x) / (range.y - range.x);
   if (share > 1.0f)
      return 1.0f;
   // An empty range with the value on it divides 0 by 0; the NaN fails both comparisons and comes
   // out as 0.
   return share > 0.0f ? share : 0.0f;
}

void PoolMeter::render(const RectI& bounds, bool active, Fill fill) const
{
   vgxClearBitmapModulation();
   if (frame.isValid())
      vgxDrawBitmapStretch(frame, bounds);
   const F32 f = filledShare();
   if (f <= 0.0001f)
      return;

   const F32 x = F32(bounds.point.x), y = F32(bounds.point.y);
   const F32 w = F32(bounds.extent.x), h = F32(bounds.extent.y);
   FillVertex quad[4];
   if (fill == Fill::FromLeft)
   {
      // The width is cut to whole pixels and u ends at f, so the picture is uncovered, not
      // squeezed: a share of 0.25 on a bar 200 wide draws 50 pixels with the picture's first
      // quarter.
      const F32 s = F32(scriptFloatToS32(f * w));
      quad[0] = {x, y, 0.0f, 0.0f};
      quad[1] = {x + s, y, f, 0.0f};
      quad[2] = {x + s, y + h, f, 1.0f};
      quad[3] = {x, y + h, 0.0f, 1.0f};
   }
   else
   {
      // Here the bottom edge is fixed: a share of 0.25 at height 200 starts 150 pixels down, at v
      // 0.75.
      const F32 t = F32(scriptFloatToS32(f * h));
      quad[0] = {x, y + h - t, 0.0f, 1.0f - f};
      quad[1] = {x + w, y + h - t, 1.0f, 1.0f - f};
      quad[2] = {x + w, y + h, 1.0f, 1.0f};
      quad[3] = {x, y + h, 0.0f, 1.0f};
   }

   const TextureHandle* picture = nullptr;
   // Both pictures must be loaded for either to be used; otherwise the fill is a plain quad in the
   // modulation colour.
   if (colour.isValid() && grey.isValid())
      picture = active ? &colour : &grey;
   if (picture)
   {
      // The picture fills the top left of a texture that may be larger.
      const F32 uScale = F32(picture->getBitmapWidth()) / F32(picture->getWidth());
      // A picture 100 high in a texture 128 high scales v by about 0.78, which keeps the unused
      // part of the texture out of the fill.
      const F32 vScale = F32(picture->getBitmapHeight()) / F32(picture->getHeight());
      for (FillVertex& corner : quad)
      {
         corner.u *= uScale;
         corner.v *= vScale;
      }
      glEnable(GL_TEXTURE_2D);
      glBindTexture(GL_TEXTURE_2D, picture->getGLName());
      glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
      glEnableClientState(GL_TEXTURE_COORD_ARRAY);
   }
   else
      glDisable(GL_TEXTURE_2D);

   glEnable(GL_BLEND);
   glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
   ColorI modulation;
   vgxGetBitmapModulation(&modulation);
   glColor4ub(modulation.red, modulation.green, modulation.blue, modulation.alpha);
   glEnableClientState(GL_VERTEX_ARRAY);
   // The pointers refer to the local quad, so the draw call has to happen before this function
   // returns.
   glVertexPointer(2, GL_FLOAT, sizeof(FillVertex), &quad[0].x);
   glTexCoordPointer(2, GL_FLOAT, sizeof(FillVertex), &quad[0].u);
   glDrawArrays(GL_TRIANGLE_FAN, 0, 4);

   // Switches off the arrays, blending and texturing used here, so that they do not carry over
   // into later drawing.
   glDisableClientState(GL_VERTEX_ARRAY);
   glDisableClientState(GL_TEXTURE_COORD_ARRAY);
   glDisable(GL_BLEND);
   glDisable(GL_TEXTURE_2D);
}
