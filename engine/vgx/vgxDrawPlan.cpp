/*
 * Keeps the bookkeeping behind the plan: boxes grow as points are included, each placed draw is
 * recorded with its pass and widens the last group, and settling ends by renumbering the passes
 * still in use. Draws stay in the order placed, which groups rely on for their ranges.
 */
#include "vgx/vgxDrawPlan.h"

#include <algorithm>

void VgxDrawBox::include(F32 x, F32 y, F32 reach)
{
   minX = std::min(minX, x - reach);
   minY = std::min(minY, y - reach);
   maxX = std::max(maxX, x + reach);
   maxY = std::max(maxY, y + reach);
}

void VgxDrawBox::include(const VgxDrawBox& other)
{
   include(other.minX, other.minY);
   include(other.maxX, other.maxY);
}

VgxDrawBox VgxDrawBox::movedBy(F32 x, F32 y) const
{
   if (minX > maxX)
      return *this;
   VgxDrawBox moved;
   moved.minX = minX + x;
   moved.minY = minY + y;
   moved.maxX = maxX + x;
   moved.maxY = maxY + y;
   return moved;
}

U32 VgxDrawPlan::placeFrom(U32 kind, const VgxDrawBox& box, F32 margin, U32 earliest)
{
   // A pass of another kind at `earliest` holds a draw this one meets: it goes after.
   U32 pass = earliest;
   // A lone draw matches no pass, so it runs to the end and opens its own.
   while (pass < mPassKinds.size() && (kind == AloneKind || mPassKinds[pass] != kind))
      ++pass;
   if (pass == mPassKinds.size())
      mPassKinds.push_back(kind);
   if (mGroups.empty())
      startGroup();
   Group& group = mGroups.back();
   group.box.include(box);
   group.margin = std::max(group.margin, margin);
   mDraws.push_back({box, margin, pass});
   return pass;
}

void VgxDrawPlan::dropEmptyPasses()
{
   std::vector<U32> drawsIn(mPassKinds.size(), 0);
   for (const Draw& draw : mDraws)
      ++drawsIn[draw.pass];
   std::vector<U32> kept(mPassKinds.size(), 0);
   U32 count = 0;
   for (U32 pass = 0; pass < mPassKinds.size(); ++pass)
      if (drawsIn[pass] > 0)
      {
         // Packing in place works as count never passes pass: draw counts 2, 0, 1 turn pass 2 into
         // 1.
         mPassKinds[count] = mPassKinds[pass];
         kept[pass] = count++;
      }
   mPassKinds.resize(count);
   for (Draw& draw : mDraws)
      draw.pass = kept[draw.pass];
}

void VgxDrawPlan::startGroup()
{
   // A last group without draws is reused, so repeated calls add no empty groups.
   if (mGroups.empty() || mGroups.back().firstDraw < mDraws.size())
      mGroups.push_back({U32(mDraws.size()), VgxDrawBox(), 0.0f});
}

void VgxDrawPlan::clear()
{
   mDraws.clear();
   mGroups.clear();
   mPassKinds.clear();
}
