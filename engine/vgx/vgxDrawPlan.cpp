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
   while (pass < mPassKinds.size() && (kind == AloneKind || mPassKinds[pass] != kind))
      ++pass;
   if (pass == mPassKinds.size())
      mPassKinds.push_back(kind);
   mDraws.push_back({box, margin, pass});
   return pass;
}

void VgxDrawPlan::clear()
{
   mDraws.clear();
   mPassKinds.clear();
}
