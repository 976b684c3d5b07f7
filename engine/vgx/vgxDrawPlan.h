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
         for (U32 i = group.firstDraw, end = groupEndOf(g); i < end; ++i)
            // A draw in the earliest pass already would leave it as it is: only later ones
            // need the (costly) finer test.
            if (mDraws[i].pass > earliest && mDraws[i].box.meets(box, std::max(mDraws[i].margin, margin)) &&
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

   /// Moves each draw, the last placed first, into the last pass of its kind no later
   /// than the later draws of its group and every later draw it meets (by their boxes,
   /// then `meets(i, j)` of the i-th and j-th draws placed); then drops the passes left
   /// empty. A draw placed early cannot know the draws placed after it: moved on, it
   /// often shares a pass that a later draw of its kind opened. Draws that meet, and
   /// the draws of a group, keep their order, as the earlier one stays in a pass no
   /// later than the other's, and a pass draws its draws in the order they were placed.
   template <class FinerTest>
   void settle(FinerTest&& meets)
   {
      for (U32 g = U32(mGroups.size()); g-- > 0;)
      {
         const U32 groupEnd = groupEndOf(g);
         for (U32 i = groupEnd; i-- > mGroups[g].firstDraw;)
         {
            Draw& draw = mDraws[i];
            const U32 kind = mPassKinds[draw.pass];
            if (kind == AloneKind)
               continue;
            U32 latest = U32(mPassKinds.size()) - 1;
            for (U32 j = i + 1; j < groupEnd; ++j)
               latest = std::min(latest, mDraws[j].pass);
            for (U32 h = g + 1; h < mGroups.size() && latest > draw.pass; ++h)
            {
               if (!mGroups[h].box.meets(draw.box, std::max(mGroups[h].margin, draw.margin)))
                  continue;
               for (U32 j = mGroups[h].firstDraw; j < groupEndOf(h); ++j)
               {
                  const Draw& later = mDraws[j];
                  if (later.pass < latest && later.box.meets(draw.box, std::max(later.margin, draw.margin)) &&
                      meets(i, j))
                     latest = later.pass;
               }
            }
            while (latest > draw.pass && mPassKinds[latest] != kind)
               --latest;
            draw.pass = std::max(latest, draw.pass);
         }
      }
      dropEmptyPasses();
   }
   /// The pass of the i-th draw placed.
   U32 passOf(U32 draw) const { return mDraws[draw].pass; }

   U32 passCount() const { return U32(mPassKinds.size()); }
   U32 passKind(U32 pass) const { return mPassKinds[pass]; }
   /// Forgets every draw and pass.
   void clear();

 private:
   U32 placeFrom(U32 kind, const VgxDrawBox& box, F32 margin, U32 earliest);
   /// One past the group's last draw.
   U32 groupEndOf(U32 group) const
   {
      return group + 1 < mGroups.size() ? mGroups[group + 1].firstDraw : U32(mDraws.size());
   }
   void dropEmptyPasses();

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
