/*
 * Lays out child controls in a grid given by two offset lists, whose entries are the left edges of
 * columns and the top edges of rows; each divider lies just before its offset. Layout may first
 * change the offsets, to spread them evenly or to respect minimum sizes, and then gives each
 * control the next frame. A mouse press stores the divider it hits, drags move that divider's
 * offsets within limits and lay out again, and the release forgets it. The frame settings are
 * matched to children by index, so code that changes the child list must keep both lists in step.
 */
#include "gui/containers/guiFrameSetCtrl.h"

#include "console/consoleTypes.h"
#include "gui/containers/guiScrollCtrl.h"
#include "vgx/vgx.h"

#include <algorithm>

IMPLEMENT_CONOBJECT(GuiFrameSetCtrl);

namespace
{
// The bar-policy values the border fields take; alwaysOn and dynamic act alike here.
constexpr S32 BorderAlwaysOff = ScrollBarAlwaysOff;
constexpr S32 BorderDynamic = ScrollBarDynamic;

/// Children beyond the frames are parked at the far corner, this big.
constexpr S32 ParkedSize = 20;
} // namespace

GuiFrameSetCtrl::GuiFrameSetCtrl()
   : mBorderWidth(4), mBorderColor(0, 0, 0, 255), mBorderEnable(BorderDynamic), mBorderMovable(BorderDynamic),
     mAutoBalance(false), mFudgeFactor(0), mCurHitRegion(NoDivider), mLocOnDivider(0, 0), mCurVerticalHit(-1),
     mCurHorizontalHit(-1)
{
   // One column and one row at offset 0 let the first child fill the whole control. Entry 0 of
   // either list has no divider, which is why the divider loops start at 1.
   mColumnOffsets.push_back(0);
   mRowOffsets.push_back(0);
}

void GuiFrameSetCtrl::initPersistFields()
{
   Parent::initPersistFields();
   addField("columns", TypeS32Vector, Offset(mColumnOffsets, GuiFrameSetCtrl));
   addField("rows", TypeS32Vector, Offset(mRowOffsets, GuiFrameSetCtrl));
   addField("borderWidth", TypeS32, Offset(mBorderWidth, GuiFrameSetCtrl));
   addField("borderColor", TypeColorI, Offset(mBorderColor, GuiFrameSetCtrl));
   addField("borderEnable", TypeEnum, Offset(mBorderEnable, GuiFrameSetCtrl), 1, &GuiScrollCtrl::barPolicyTable());
   addField("borderMovable", TypeEnum, Offset(mBorderMovable, GuiFrameSetCtrl), 1, &GuiScrollCtrl::barPolicyTable());
   addField("autoBalance", TypeBool, Offset(mAutoBalance, GuiFrameSetCtrl));
   addField("fudgeFactor", TypeS32, Offset(mFudgeFactor, GuiFrameSetCtrl));
}

//------------------------------------------------------------------------------
// Children and their settings

void GuiFrameSetCtrl::addObject(SimObject* object)
{
   // The setting goes in first: a child whose wake fails is removed (with its setting)
   // before the add returns.
   GuiControl* child = dynamic_cast<GuiControl*>(object);
   // A child already in this group has its setting, so adding it again must not push a second one
   // and shift the settings of later children.
   if (child && child->getGroup() != this)
      mFrameSettings.push_back({BorderDynamic, BorderDynamic, child->getMinExtent()});
   Parent::addObject(object);
   if (mAwake)
      layoutFrames(false);
}

void GuiFrameSetCtrl::removeObject(SimObject* object)
{
   // The setting is erased while the object is still in the child list, because its index there is
   // what finds the setting.
   for (U32 i = 0; i < size(); ++i)
   {
      if (at(i) != object)
         continue;
      if (i < mFrameSettings.size())
         mFrameSettings.erase(i);
      break;
   }
   Parent::removeObject(object);
}

bool GuiFrameSetCtrl::getFrameSetting(S32 index, GuiControl*& control, FrameSetting*& setting)
{
   // Both lists are checked because they can differ in length. On false the outputs may be unset,
   // so callers must test the result first. The returned setting points into the list and should
   // not be kept while children are added or removed.
   if (index < 0 || index >= S32(size()) || index >= S32(mFrameSettings.size()))
      return false;
   control = dynamic_cast<GuiControl*>(at(U32(index)));
   if (!control)
      return false;
   setting = &mFrameSettings[U32(index)];
   return true;
}

bool GuiFrameSetCtrl::findFrameCursors()
{
   return findGuiCursors({
      {"MoveCursor", &mMoveCursor},
      {"UpDownCursor", &mUpDownCursor},
      {"LeftRightCursor", &mLeftRightCursor},
      {"DefaultCursor", &mDefaultCursor},
   });
}

//------------------------------------------------------------------------------
// Layout

template <class Visit>
void GuiFrameSetCtrl::forEachFrame(Visit visit)
{
   const S32 columns = S32(mColumnOffsets.size());
   const S32 rows = S32(mRowOffsets.size());
   if (columns == 0 || rows == 0)
      return;
   // With 2 columns and 2 rows, five controls are visited at (0,0), (1,0), (0,1) and (1,1); the
   // fifth reaches row 2 and ends the walk.
   S32 c = 0, r = 0;
   for (U32 i = 0; i < size(); ++i)
   {
      // Other objects take no frame, but they still count in the index given to visit, which
      // therefore fits at().
      if (!dynamic_cast<GuiControl*>(at(i)))
         continue;
      if (c == columns)
      {
         c = 0;
         ++r;
      }
      if (r >= rows)
         return;
      visit(S32(i), c, r);
      ++c;
   }
}

void GuiFrameSetCtrl::layoutFrames(bool balance)
{
   const S32 columns = S32(mColumnOffsets.size());
   const S32 rows = S32(mRowOffsets.size());
   const S32 b = mBorderWidth;
   const Point2I extent = getExtent();

   if (balance && columns >= 1 && rows >= 1)
   {
      // The borders come off before the space is shared: 310 wide with 3 columns and a border of 5
      // gives 100 per column and offsets 0, 105 and 210. Each offset is computed from its index
      // and only then truncated, so rounding errors do not add up.
      const F32 width = F32(extent.x - b * (columns - 1)) / F32(columns);
      const F32 height = F32(extent.y - b * (rows - 1)) / F32(rows);
      for (S32 i = 0; i < columns; ++i)
         mColumnOffsets[i] = S32(F32(i) * (F32(b) + width));
      for (S32 j = 0; j < rows; ++j)
         mRowOffsets[j] = S32(F32(j) * (height + F32(b)));
   }
   else if (!balance && S32(mFrameSettings.size()) == columns * rows)
   {
      // Minimum sizes, pushed from the right and from the bottom.
      if (columns > 1)
      {
         // This part runs only with exactly one setting per frame, which keeps the setting indices
         // in range. Column minimums come from the first row's frames. With width 200, offsets 0
         // and 150 and a last minimum of 80, d is 30 and the offset moves to 120; the next d is
         // how far the column before it, at its minimum, would reach past 120. The walk ends at
         // the first column that fits.
         S32 j = columns - 1;
         S32 d = mFrameSettings[j].minExtent.x + mColumnOffsets[j] - extent.x;
         while (d > 0)
         {
            mColumnOffsets[j] -= d;
            if (j == 0)
               break;
            d = mFrameSettings[j - 1].minExtent.x + mColumnOffsets[j - 1] - mColumnOffsets[j];
            --j;
         }
      }
      if (rows > 1)
      {
         // Rows work like columns, with the minimum height taken from the first frame of each row,
         // at setting columns * i.
         S32 i = rows - 1;
         S32 d = mRowOffsets[i] + mFrameSettings[columns * i].minExtent.y - extent.y;
         while (d >= 1)
         {
            mRowOffsets[i] -= d;
            if (i == 0)
               break;
            d = mFrameSettings[columns * (i - 1)].minExtent.y + mRowOffsets[i - 1] - mRowOffsets[i];
            --i;
         }
      }
   }

   // Every child starts parked; those in a frame are placed over it.
   Vector<bool> placed;
   placed.setSize(size());
   for (U32 i = 0; i < size(); ++i)
      placed[i] = false;
   forEachFrame([&](S32 index, S32 c, S32 r) {
      // A frame ends one border before the next offset, and the last one runs to the control's
      // edge. With offsets 0 and 104, a border of 4 and a width of 200, the frames are 100 and 96
      // wide.
      const S32 right = c + 1 < columns ? mColumnOffsets[c + 1] - b : extent.x;
      const S32 bottom = r + 1 < rows ? mRowOffsets[r + 1] - b : extent.y;
      static_cast<GuiControl*>(at(U32(index)))
         ->resize(Point2I(mColumnOffsets[c], mRowOffsets[r]),
                  Point2I(right - mColumnOffsets[c], bottom - mRowOffsets[r]));
      placed[U32(index)] = true;
   });
   // Controls that got no frame go to the point just past the bottom right corner, at a fixed
   // small size.
   for (U32 i = 0; i < size(); ++i)
   {
      GuiControl* child = dynamic_cast<GuiControl*>(at(i));
      if (child && !placed[i])
         child->resize(extent, Point2I(ParkedSize, ParkedSize));
   }
}

void GuiFrameSetCtrl::resize(const Point2I& newPosition, const Point2I& newExtent)
{
   Parent::resize(newPosition, newExtent);
   // With auto-balance on, every resize spreads the offsets evenly again and so discards positions
   // set by dragging or script. With it off, the offsets keep their pixel values unless a minimum
   // size pushes them.
   layoutFrames(mAutoBalance);
}

bool GuiFrameSetCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   // Adding a child lays out the frames only while the control is awake, so children added earlier
   // get their places here.
   layoutFrames(false);
   return true;
}

//------------------------------------------------------------------------------
// Dividers

GuiFrameSetCtrl::Hit GuiFrameSetCtrl::findDividerAt(const Point2I& point, S32& column, S32& row) const
{
   const S32 b = mBorderWidth;
   const Point2I& extent = getExtent();
   column = -1;
   row = -1;
   if (point.y >= 0 && point.y < extent.y)
   {
      // The divider's band is half open: offset 104 with a border of 4 covers x from 100 to 103.
      // Columns and rows are searched separately, so a point inside a band of each is reported as
      // a crossing.
      for (S32 c = 1; c < S32(mColumnOffsets.size()); ++c)
      {
         if (mColumnOffsets[c] - b <= point.x && point.x < mColumnOffsets[c])
         {
            column = c;
            break;
         }
      }
   }
   if (point.x >= 0 && point.x < extent.x)
   {
      for (S32 r = 1; r < S32(mRowOffsets.size()); ++r)
      {
         if (mRowOffsets[r] - b <= point.y && point.y < mRowOffsets[r])
         {
            row = r;
            break;
         }
      }
   }
   if (column >= 0 && row >= 0)
      return DividerCrossing;
   if (column >= 0)
      return VerticalDivider;
   return row >= 0 ? HorizontalDivider : NoDivider;
}

bool GuiFrameSetCtrl::dividersLocked() const
{
   // Either setting at always off locks the dividers of the whole control, whatever the single
   // frames allow.
   return mBorderEnable == BorderAlwaysOff || mBorderMovable == BorderAlwaysOff;
}

bool GuiFrameSetCtrl::dividerMayMove()
{
   // Divider n separates columns or rows n - 1 and n along its full length, so one locked frame
   // touching it anywhere is enough to stop it. A hit index of -1 matches no frame.
   bool allowed = true;
   forEachFrame([&](S32 index, S32 c, S32 r) {
      // Frames without a setting have nothing that locks them.
      if (!allowed || index >= S32(mFrameSettings.size()) || mFrameSettings[index].borderMovable != BorderAlwaysOff)
         return;
      const bool besideColumn = c == mCurVerticalHit - 1 || c == mCurVerticalHit;
      const bool besideRow = r == mCurHorizontalHit - 1 || r == mCurHorizontalHit;
      switch (mCurHitRegion)
      {
      case VerticalDivider:
         allowed = !besideColumn;
         break;
      case HorizontalDivider:
         allowed = !besideRow;
         break;
      case DividerCrossing:
         if (besideColumn && besideRow)
            allowed = false;
         else if (besideColumn)
         {
            // The locked frame touches only the column divider, so the drag goes on with the row
            // divider alone. The change is stored in the members: it applies to the frames still
            // to be visited and lasts until the divider is dropped.
            mCurHitRegion = HorizontalDivider;
            mCurVerticalHit = -1;
         }
         else if (besideRow)
         {
            mCurHitRegion = VerticalDivider;
            mCurHorizontalHit = -1;
         }
         break;
      default:
         break;
      }
   });
   return allowed;
}

void GuiFrameSetCtrl::dropDivider()
{
   // Clearing the hit makes later drag events return at once; the unlock matches the lock taken on
   // mouse-down.
   mCurHitRegion = NoDivider;
   mCurVerticalHit = -1;
   mCurHorizontalHit = -1;
   mouseUnlock();
   setUpdate();
}

void GuiFrameSetCtrl::dragLimits(bool columns, S32 index, S32& low, S32& high)
{
   const Vector<S32>& offsets = columns ? mColumnOffsets : mRowOffsets;
   const S32 count = S32(offsets.size());
   const S32 b = mBorderWidth;
   // The neighbouring offsets give the widest range, and the frames on both sides then narrow it.
   // With offsets 0 and 104, a border of 4, a width of 300 and minimums of 50 on the left and 80
   // on the right, divider 1 may move from 54 to 220: at 54 the left frame is 50 wide, at 220 the
   // right one is 80.
   const S32 lowBase = index > 1 ? offsets[index - 1] + b : b;
   const S32 highBase = index < count - 1 ? offsets[index + 1] - b : (columns ? getExtent().x : getExtent().y);
   low = lowBase;
   high = highBase;
   forEachFrame([&](S32 child, S32 c, S32 r) {
      // A frame without a setting has no minimum and leaves the range as it is.
      if (child >= S32(mFrameSettings.size()))
         return;
      const S32 at = columns ? c : r;
      const S32 minimum = columns ? mFrameSettings[child].minExtent.x : mFrameSettings[child].minExtent.y;
      // Every frame along the divider counts here, so the largest minimum on each side decides.
      if (at == index - 1)
         low = std::max(low, lowBase + minimum);
      else if (at == index)
         high = std::min(high, highBase - minimum);
   });
}

//------------------------------------------------------------------------------
// Mouse

void GuiFrameSetCtrl::onMouseDown(const GuiEvent& event)
{
   if (dividersLocked())
      return;
   const Point2I local = globalToLocalCoord(event.mousePoint);
   mCurHitRegion = findDividerAt(local, mCurVerticalHit, mCurHorizontalHit);
   if (mCurHitRegion == NoDivider)
      return;
   // The distance from the offset to the pointer is negative, since the divider lies before its
   // offset. A press at 102 on offset 104 stores -2, and a drag to 150 then gives 152, so the
   // divider does not jump to the pointer.
   mLocOnDivider.set(mCurVerticalHit >= 0 ? local.x - mColumnOffsets[mCurVerticalHit] : 0,
                     mCurHorizontalHit >= 0 ? local.y - mRowOffsets[mCurHorizontalHit] : 0);
   mouseLock();
   becomeFirstResponder();
   setUpdate();
}

void GuiFrameSetCtrl::onMouseDragged(const GuiEvent& event)
{
   if (mCurHitRegion == NoDivider)
      return;
   // Script may have removed the grabbed column or row since the mouse-down.
   if (mCurVerticalHit >= S32(mColumnOffsets.size()) || mCurHorizontalHit >= S32(mRowOffsets.size()) ||
       !dividerMayMove())
   {
      dropDivider();
      return;
   }
   const Point2I local = globalToLocalCoord(event.mousePoint);
   if (mCurHitRegion == VerticalDivider || mCurHitRegion == DividerCrossing)
   {
      S32 low, high;
      dragLimits(true, mCurVerticalHit, low, high);
      // The upper limit is applied last, so it wins when the minimums leave no room and low
      // exceeds high.
      mColumnOffsets[mCurVerticalHit] = std::min(std::max(local.x - mLocOnDivider.x, low), high);
   }
   if (mCurHitRegion == HorizontalDivider || mCurHitRegion == DividerCrossing)
   {
      S32 low, high;
      dragLimits(false, mCurHorizontalHit, low, high);
      mRowOffsets[mCurHorizontalHit] = std::min(std::max(local.y - mLocOnDivider.y, low), high);
   }
   // Balancing here would overwrite the offset that was just dragged.
   layoutFrames(false);
}

void GuiFrameSetCtrl::onMouseUp(const GuiEvent&)
{
   if (mCurHitRegion != NoDivider)
      dropDivider();
}

void GuiFrameSetCtrl::onMouseEnter(const GuiEvent& event)
{
   onMouseMove(event);
}

void GuiFrameSetCtrl::onMouseLeave(const GuiEvent& event)
{
   onMouseMove(event);
}

void GuiFrameSetCtrl::getCursor(GuiCursor*& cursor, bool& showCursor, const GuiEvent& lastGuiEvent)
{
   // The cursor stays null when the dividers are locked, the cursors are not found or the pointer
   // is over no divider.
   cursor = nullptr;
   showCursor = true;
   if (dividersLocked() || !findFrameCursors())
      return;
   S32 column, row;
   switch (findDividerAt(globalToLocalCoord(lastGuiEvent.mousePoint), column, row))
   {
   case VerticalDivider:
      cursor = mLeftRightCursor;
      break;
   case HorizontalDivider:
      cursor = mUpDownCursor;
      break;
   case DividerCrossing:
      cursor = mMoveCursor;
      break;
   default:
      break;
   }
}

//------------------------------------------------------------------------------
// Drawing

void GuiFrameSetCtrl::onRender(Point2I offset, const RectI& updateRect)
{
   const Point2I& extent = getExtent();
   if (mProfile->mOpaque)
      vgxDrawRectFill(RectI(offset, extent), mProfile->mFillColor);
   if (mBorderEnable != BorderAlwaysOff)
   {
      const S32 b = mBorderWidth;
      // The fudge factor shortens a divider at both ends: with 3, a column divider in a control
      // 100 high runs from 3 to 97.
      for (U32 c = 1; c < mColumnOffsets.size(); ++c)
         vgxDrawRectFill(RectI(offset.x + mColumnOffsets[c] - b, offset.y + mFudgeFactor, b,
                               extent.y - 2 * mFudgeFactor),
                         mBorderColor);
      for (U32 r = 1; r < mRowOffsets.size(); ++r)
         vgxDrawRectFill(RectI(offset.x + mFudgeFactor, offset.y + mRowOffsets[r] - b,
                               extent.x - 2 * mFudgeFactor, b),
                         mBorderColor);
   }
   if (mProfile->mBorder)
      vgxDrawRect(RectI(offset, extent), mProfile->mBorderColor);
   renderChildControls(offset, updateRect);
}
