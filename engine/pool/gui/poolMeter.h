#pragma once
// What the shot power bar and the mojo meter share: a value inside a range, shown as
// the filled share of the control over a frame picture, the fill cut from a colour
// picture while the control is active and a grey one while it is not.
#include "math/mPoint.h"
#include "math/mRect.h"
#include "vgx/gTexManager.h"

struct PoolMeter
{
   enum class Fill
   {
      FromLeft,
      FromBottom,
   };

   PoolMeter();

   /// Registers the script fields (range, ticks, value, colorMeter, greyMeter,
   /// colorFrame, in the group "Misc") of a meter that lies at meterOffset in its control.
   static void addFields(dsize_t meterOffset);

   /// Loads the named pictures; an empty name loads nothing.
   void loadTextures();
   void releaseTextures();

   /// Above the range gives its top, at or below its bottom gives the bottom.
   F32 clamped(F32 number) const;
   /// The value's share of the range, 0 to 1.
   F32 filledShare() const;

   /// The frame stretched over bounds, then the filled share.
   void render(const RectI& bounds, bool active, Fill fill) const;

   const char* frameName;
   const char* colourName;
   const char* greyName;
   TextureHandle frame;
   TextureHandle colour;
   TextureHandle grey;
   Point2F range;
   S32 ticks;
   F32 value;
};
