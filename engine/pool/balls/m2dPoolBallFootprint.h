#pragma once
// Where one of a pool ball's draws may lay pixels down, in world units: a disc (the
// sphere), or the part of an overlay's quad where its image is not transparent, held
// both as a parallelogram and as a disc round it. Two draws whose footprints do not meet
// share no pixel, so they may be drawn in either order and the picture stays the same.
#include "M2d/scene/m2dVector.h"
#include "platform/types.h"
#include "vgx/vgxDrawPlan.h"

struct m2dImageMapOval;
struct m2dImageMapRegion;

struct m2dDrawFootprint
{
   static m2dDrawFootprint ofDisc(const m2dVector& centre, F32 radius);
   /// The part of a quad drawn with `region` where its inked part lands: inside both the
   /// rectangle `inked` and the ellipse `oval` (within `region`). The quad's corners
   /// carry the region's corners (min x, min y), (max x, min y), (max x, max y), (min x,
   /// max y), spread evenly over a parallelogram.
   static m2dDrawFootprint ofInk(const m2dVector quad[4], const m2dImageMapRegion& region,
                                 const m2dImageMapRegion& inked, const m2dImageMapOval& oval);

   /// Whether the two may lay down a pixel both: touching, or nearer than the margin,
   /// counts.
   bool meets(const m2dDrawFootprint& other, F32 margin) const;
   const VgxDrawBox& getBox() const { return mBox; }

 private:
   /// A convex shape holding the footprint: a disc or a parallelogram.
   struct Outline
   {
      m2dVector corners[4];
      m2dVector centre;
      F32 radius = 0.0f;
      bool disc = false;

      bool meets(const Outline& other, F32 margin) const;
      /// Its extent along a unit axis.
      void project(const m2dVector& axis, F32& low, F32& high) const;
      /// The point of it nearest to `point` among its corners, or its centre.
      m2dVector nearestTo(const m2dVector& point) const;
   };

   /// The footprint lies in each of them.
   Outline mOutlines[2];
   U32 mOutlineCount = 0;
   VgxDrawBox mBox;
};
