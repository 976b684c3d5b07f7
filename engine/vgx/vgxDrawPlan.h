#pragma once
// Draws put in passes so that those of one kind (one texture, say) go together while the
// picture stays that of drawing them in the order they came. Two draws that share no
// pixel may be drawn in either order; draws that may share one keep their order. A
// software renderer spends far more on each change of texture than on the quads drawn
// under it, so grouping the draws of a kind saves most of what changing costs.
//
// Each draw gives where it may lay pixels down as a box, and, where a box says too much,
// a finer test of its own; both in one space shared by every draw of the plan.
#include "platform/types.h"

#include <algorithm>
#include <vector>

/// A box, empty until something is included.
struct VgxDrawBox
{
   F32 minX = F32_MAX;
   F32 minY = F32_MAX;
   F32 maxX = -F32_MAX;
   F32 maxY = -F32_MAX;

   /// The point, or the square `reach` round it.
   void include(F32 x, F32 y, F32 reach = 0.0f);
   void include(const VgxDrawBox& other);
   /// The box moved by (x, y); an empty box stays empty.
   VgxDrawBox movedBy(F32 x, F32 y) const;
   /// Touching, or nearer than the margin, counts.
   bool meets(const VgxDrawBox& other, F32 margin) const
   {
      return minX <= other.maxX + margin && other.minX <= maxX + margin && minY <= other.maxY + margin &&
             other.minY <= maxY + margin;
   }
};

class VgxDrawPlan
{
 public:
   /// A kind whose draws never share a pass.
   static constexpr U32 AloneKind = 0;

   /// Places a draw of `kind` that may lay pixels down within `box`, drawn no earlier than
   /// pass `notBefore`; returns its pass. It goes in the first pass of its kind after
   /// every draw placed before it that it meets (boxes nearer than the larger of the two
   /// draws' margins meet), or in a new pass at the end. `meets(i)`, asked of the i-th draw placed when their boxes
   /// meet, may answer that the draws themselves do not.
   template <class FinerTest>
   U32 place(U32 kind, const VgxDrawBox& box, F32 margin, U32 notBefore, FinerTest&& meets)
   {
      U32 earliest = notBefore;
      for (U32 g = 0; g < mGroups.size(); ++g)
      {
         const Group& group = mGroups[g];
         if (!group.box.meets(box, std::max(group.margin, margin)))
            continue;
         const U32 end = g + 1 < mGroups.size() ? mGroups[g + 1].firstDraw : U32(mDraws.size());
         for (U32 i = group.firstDraw; i < end; ++i)
            if (mDraws[i].pass >= earliest && mDraws[i].box.meets(box, std::max(mDraws[i].margin, margin)) &&
                meets(i))
               earliest = mDraws[i].pass;
      }
      return placeFrom(kind, box, margin, earliest);
   }
   /// The same with the boxes alone.
   U32 place(U32 kind, const VgxDrawBox& box, F32 margin = 0.0f, U32 notBefore = 0)
   {
      return place(kind, box, margin, notBefore, [](U32) { return true; });
   }

   /// The draws placed from now on, up to the next call, are a group: a draw that meets
   /// none of them by the box round them all is not tested against each. Draws that lie
   /// together (the parts of one object) are best grouped.
   void startGroup();

   U32 passCount() const { return U32(mPassKinds.size()); }
   U32 passKind(U32 pass) const { return mPassKinds[pass]; }
   /// Forgets every draw and pass.
   void clear();

 private:
   U32 placeFrom(U32 kind, const VgxDrawBox& box, F32 margin, U32 earliest);

   struct Draw
   {
      VgxDrawBox box;
      F32 margin;
      U32 pass;
   };
   /// Draws from firstDraw up to the next group's first, and the box and margin round
   /// them all.
   struct Group
   {
      U32 firstDraw;
      VgxDrawBox box;
      F32 margin;
   };
   std::vector<Draw> mDraws;
   std::vector<Group> mGroups;
   std::vector<U32> mPassKinds;
};
