/*
 * Turns mouse presses on a window's title bar and edges into moving, resizing, closing, maximizing
 * and minimizing, and draws the frame to match. Waking measures the title height, resize bands and
 * buttons from the profile's cells, and drawing and button layout depend on those cells being
 * present. A press records the starting rectangle and sets flags, dragging works from that record,
 * and the release carries out a button's action and clears the flags. The normal rectangle is
 * stored when the window leaves its normal state, and maximized and minimized exclude each other.
 * Focus order, counted on waking, drives Ctrl+Tab.
 */
#include "gui/containers/guiWindowCtrl.h"
#include "gui/controls/guiFontColors.h"

#include "console/consoleTypes.h"
#include "core/stringTable.h"
#include "gui/core/guiCanvas.h"
#include "platform/event.h"
#include "platformSDL/keyCodes.h"
#include "vgx/vgx.h"

#include <algorithm>

IMPLEMENT_CONOBJECT(GuiWindowCtrl);

namespace
{
// Frame cells.
constexpr S32 CloseCell = 0;
// Button bases are three cells apart: the base itself is drawn at rest and base + 1 while the
// button is held with the cursor over it, so maximize uses 3 and 4.
constexpr S32 MaximizeCell = 3;
constexpr S32 RestoreCell = 6;
constexpr S32 MinimizeCell = 9;
// A title group holds the left end, the right end and the stretched middle, in that order: 12, 13
// and 14 with focus, 15, 16 and 17 without.
constexpr S32 FocusedTitleCell = 12;
constexpr S32 UnfocusedTitleCell = 15;
constexpr S32 LeftEdgeCell = 18;
constexpr S32 RightEdgeCell = 19;
constexpr S32 BottomLeftCell = 20;
constexpr S32 BottomEdgeCell = 21;
constexpr S32 BottomRightCell = 22;

// A minimized window is a title bar this wide in a parking column this wide.
constexpr S32 ParkedWidth = 98;
constexpr S32 ParkingColumnWidth = 100;
} // namespace

GuiWindowCtrl::GuiWindowCtrl()
   : mResizeWidth(true), mResizeHeight(true), mCanMove(true), mCanClose(true), mCanMinimize(true),
     mCanMaximize(true), mPressClose(false), mPressMinimize(false), mPressMaximize(false), mMinSize(50, 50),
     mCloseCommand(StringTable->insert("")), mTitleHeight(20), mResizeRightWidth(10), mResizeBottomHeight(10),
     mCloseButtonPos(-1), mMouseMovingWin(false), mMouseResizeWidth(false), mMouseResizeHeight(false),
     mMinimized(false), mMaximized(false), mMouseDownPosition(0, 0), mCloseButton(80, 2, 16, 16),
     mMinimizeButton(44, 2, 16, 16), mMaximizeButton(62, 2, 16, 16), mMinimizeIndex(-1), mFocusOrder(-1),
     mBlendColor(255, 255, 255, 255), mCells(nullptr)
{
   mBounds.extent.set(100, 200);
   mActive = true;
}

void GuiWindowCtrl::initPersistFields()
{
   Parent::initPersistFields();
   addField("resizeWidth", TypeBool, Offset(mResizeWidth, GuiWindowCtrl));
   addField("resizeHeight", TypeBool, Offset(mResizeHeight, GuiWindowCtrl));
   addField("canMove", TypeBool, Offset(mCanMove, GuiWindowCtrl));
   addField("canClose", TypeBool, Offset(mCanClose, GuiWindowCtrl));
   addField("canMinimize", TypeBool, Offset(mCanMinimize, GuiWindowCtrl));
   addField("canMaximize", TypeBool, Offset(mCanMaximize, GuiWindowCtrl));
   addField("minSize", TypePoint2I, Offset(mMinSize, GuiWindowCtrl));
   addField("closeCommand", TypeString, Offset(mCloseCommand, GuiWindowCtrl));
   addField("blendColor", TypeColorI, Offset(mBlendColor, GuiWindowCtrl));
   addField("closeBtnPos", TypeS32, Offset(mCloseButtonPos, GuiWindowCtrl));
}

//------------------------------------------------------------------------------
// Waking, profile and layout

bool GuiWindowCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   mTextureHandle = mProfile->getTexture();
   if (!mProfile->hasBitmapCells(FrameCellCount, "GuiWindowCtrl::onWake"))
      return false;
   mCells = &mProfile->getBitmapArrayRects();
   // The other measures follow from the close cell: one 16 high gives a title bar of 20 and resize
   // bands of 10. This has to come after mCells is set, since cell() reads through that pointer
   // unchecked.
   mTitleHeight = cell(CloseCell).extent.y + 4;
   mResizeRightWidth = mTitleHeight / 2;
   mResizeBottomHeight = mTitleHeight / 2;
   placeTitleButtons();

   // The order is the number of earlier sibling windows that have a focus record of their own, so
   // a window behind two such siblings gets 2. A window without a record keeps -1 and is not a
   // stop in the Ctrl+Tab cycle.
   mFocusOrder = -1;
   GuiControl* parent = getParent();
   if (parent && mFirstResponder)
   {
      S32 order = 0;
      for (SimObject* object : *parent)
      {
         if (object == this)
            break;
         GuiWindowCtrl* window = dynamic_cast<GuiWindowCtrl*>(object);
         if (window && window->getFirstResponder())
            ++order;
      }
      mFocusOrder = order;
   }
   return true;
}

void GuiWindowCtrl::onSleep()
{
   mTextureHandle = TextureHandle();
   // The cells belong to the profile, so the pointer is not kept during sleep. Until the next
   // wake, placeTitleButtons returns early and onRender draws no frame.
   mCells = nullptr;
   Parent::onSleep();
}

void GuiWindowCtrl::setControlProfile(GuiControlProfile* profile)
{
   Parent::setControlProfile(profile);
   if (!mProfile)
      return;
   mTextureHandle = mProfile->getTexture();
   // Cells of the previous profile would outlive it: a profile short of cells leaves
   // the frame undrawn instead.
   mCells = mProfile->constructBitmapArrayRects() >= FrameCellCount ? &mProfile->getBitmapArrayRects() : nullptr;
}

void GuiWindowCtrl::resize(const Point2I& newPosition, const Point2I& newExtent)
{
   Parent::resize(newPosition, newExtent);
   // The buttons may be measured from the right edge, so they are placed after the parent class
   // has taken the new extent.
   placeTitleButtons();
}

void GuiWindowCtrl::placeTitleButtons()
{
   // The buttons are measured from the frame cells, which exist from the first wake.
   if (!mCells || !mProfile)
      return;
   const S32 w = cell(CloseCell).extent.x;
   const S32 h = cell(CloseCell).extent.y;
   const S32 y = mProfile->mTextOffset.y;
   S32 closeX, minimizeX, maximizeX;
   // Left-justified text puts the buttons at the right end. With a width of 100, cells 16 wide and
   // a text offset of 4, close lies at 80, maximize at 62 and minimize at 44. A mCloseButtonPos of
   // 0 or more replaces the text offset as the right margin; a negative one leaves it in force.
   if (mProfile->mAlignment == GuiControlProfile::LeftJustify)
   {
      closeX = getExtent().x - w - (mCloseButtonPos >= 0 ? mCloseButtonPos : mProfile->mTextOffset.x);
      maximizeX = closeX - (w + 2);
      minimizeX = closeX - 2 * (w + 2);
   }
   else
   {
      // For other justifications the buttons start at the left end and mCloseButtonPos has no
      // effect. With the same numbers close lies at 4, minimize at 22 and maximize at 40: minimize
      // and maximize swap their order.
      closeX = mProfile->mTextOffset.x;
      minimizeX = closeX + (w + 2);
      maximizeX = closeX + 2 * (w + 2);
   }
   mCloseButton.set(closeX, y, w, h);
   mMaximizeButton.set(maximizeX, y, w, h);
   mMinimizeButton.set(minimizeX, y, w, h);
}

//------------------------------------------------------------------------------
// Cursors

bool GuiWindowCtrl::findFrameCursors()
{
   return findGuiCursors({
      {"UpDownCursor", &mUpDownCursor},
      {"LeftRightCursor", &mLeftRightCursor},
      {"DefaultCursor", &mDefaultCursor},
      {"NESWCursor", &mNESWCursor},
      {"NWSECursor", &mNWSECursor},
   });
}

void GuiWindowCtrl::getCursor(GuiCursor*& cursor, bool& showCursor, const GuiEvent& lastGuiEvent)
{
   // The cursor stays null when one of the five cursors can't be found or the point lies in no
   // band that may be resized.
   cursor = nullptr;
   showCursor = true;
   if (!findFrameCursors())
      return;
   // The bands are tested in the parent's coordinates, where the window's position is.
   const GuiControl* parent = getParent();
   const Point2I point = parent ? parent->globalToLocalCoord(lastGuiEvent.mousePoint) : lastGuiEvent.mousePoint;
   const Point2I& at = getPosition();
   const Point2I& extent = getExtent();
   const bool inRight = point.x >= at.x + extent.x - mResizeRightWidth && point.x < at.x + extent.x &&
                        point.y >= at.y && point.y < at.y + extent.y;
   const bool inBottom = point.y >= at.y + extent.y - mResizeBottomHeight && point.y < at.y + extent.y &&
                         point.x >= at.x && point.x < at.x + extent.x;
   // The corner is tested first because it lies in both bands. If only one direction may be
   // resized, the corner falls through to the cursor of that direction.
   if (inRight && inBottom && mResizeWidth && mResizeHeight)
      cursor = mNWSECursor;
   else if (inBottom && mResizeHeight)
      cursor = mUpDownCursor;
   else if (inRight && mResizeWidth)
      cursor = mLeftRightCursor;
}

//------------------------------------------------------------------------------
// Mouse

void GuiWindowCtrl::onMouseDown(const GuiEvent& event)
{
   setUpdate();
   // onMouseDragged measures the whole drag from these two values, so they must be taken before
   // anything moves the window.
   mOrigBounds = getBounds();
   mMouseDownPosition = event.mousePoint;
   const Point2I local = globalToLocalCoord(event.mousePoint);
   // Pressing anywhere on the window gives the focus back to the control that last had it here.
   setFirstResponder(mFirstResponder);

   // In the title bar a button wins over moving, and a disabled button counts as plain title bar.
   // A minimized window is only as high as its title bar, so it can be moved but not resized.
   if (local.y < mTitleHeight)
   {
      if (mCanClose && mCloseButton.contains(local))
         mPressClose = true;
      else if (mCanMaximize && mMaximizeButton.contains(local))
         mPressMaximize = true;
      else if (mCanMinimize && mMinimizeButton.contains(local))
         mPressMinimize = true;
      else
      {
         mMouseMovingWin = mCanMove;
         mMouseResizeWidth = false;
         mMouseResizeHeight = false;
      }
   }
   else
   {
      mMouseMovingWin = false;
      mMouseResizeWidth = mResizeWidth && local.x > getExtent().x - mResizeRightWidth;
      mMouseResizeHeight = mResizeHeight && local.y > getExtent().y - mResizeBottomHeight;
   }

   // A press that starts an action locks the mouse, so that the drag and the release reach this
   // window even when the cursor leaves it; onMouseUp unlocks it. Other presses go to the child
   // under the cursor.
   if (mMouseMovingWin || mMouseResizeWidth || mMouseResizeHeight || mPressClose || mPressMaximize ||
       mPressMinimize)
   {
      mouseLock();
      return;
   }
   GuiControl* hit = findHitControl(local);
   if (hit && hit != this)
      hit->onMouseDown(event);
}

void GuiWindowCtrl::onMouseDragged(const GuiEvent& event)
{
   GuiCanvas* root = getRoot();
   if (!root)
      return;
   const GuiControl* parent = getParent();
   const Point2I delta = event.mousePoint - mMouseDownPosition;
   Point2I position = getPosition();
   Point2I extent = getExtent();
   if (mMouseMovingWin && parent)
   {
      // The position is the starting one plus the total movement, held inside the parent. In a
      // parent 640 wide, a window 200 wide that started at 400 and is dragged by 100 stops at 440
      // instead of 500. The limit of 0 is applied last, so a window larger than its parent sits at
      // 0.
      const Point2I& room = parent->getExtent();
      position.x = std::max(std::min(mOrigBounds.point.x + delta.x, room.x - extent.x), 0);
      position.y = std::max(std::min(mOrigBounds.point.y + delta.y, room.y - extent.y), 0);
   }
   else if (mPressClose || mPressMaximize || mPressMinimize)
   {
      // Nothing moves while a button is held, but the redraw lets its pressed look follow the
      // cursor on and off it.
      setUpdate();
      return;
   }
   else if (mMouseResizeWidth || mMouseResizeHeight)
   {
      if (mMouseResizeWidth)
      {
         // The parent's size caps the extent first and the minimum is applied after it, so the
         // minimum wins in a small parent. A width of 200 dragged by -180 would be 20 and becomes
         // 50 with the default minimum.
         extent.x = mOrigBounds.extent.x + delta.x;
         if (parent)
            extent.x = std::min(extent.x, parent->getExtent().x);
         extent.x = std::max(std::max(extent.x, mMinSize.x), 0);
      }
      if (mMouseResizeHeight)
      {
         extent.y = mOrigBounds.extent.y + delta.y;
         if (parent)
            extent.y = std::min(extent.y, parent->getExtent().y);
         extent.y = std::max(std::max(extent.y, mMinSize.y), 0);
      }
   }
   else
      return;
   // The old rectangle is marked for redrawing before resize changes it; afterwards the area the
   // window has left could no longer be computed from its bounds.
   root->addUpdateRegion(localToGlobalCoord(Point2I(0, 0)), getExtent());
   resize(position, extent);
}

bool GuiWindowCtrl::getMinimizedSlot(S32& slot) const
{
   // The slot is written in either case, and the index stays behind after a restore: callers must
   // test the result before using it. A hidden window gives up its slot the same way.
   slot = mMinimizeIndex;
   return mMinimized && mVisible;
}

Vector<GuiWindowCtrl*> GuiWindowCtrl::siblingWindows() const
{
   Vector<GuiWindowCtrl*> windows;
   if (GuiControl* parent = getParent())
   {
      for (SimObject* object : *parent)
      {
         if (GuiWindowCtrl* window = dynamic_cast<GuiWindowCtrl*>(object))
            windows.push_back(window);
      }
   }
   return windows;
}

void GuiWindowCtrl::restore(const Point2I& parentExtent)
{
   // The parent may have shrunk since the rectangle was stored. A window 200 wide stored at x 500
   // comes back at 440 in a parent 640 wide.
   const Point2I position(std::max(std::min(mStandardBounds.point.x, parentExtent.x - mStandardBounds.extent.x), 0),
                          std::max(std::min(mStandardBounds.point.y, parentExtent.y - mStandardBounds.extent.y), 0));
   resize(position, mStandardBounds.extent);
}

void GuiWindowCtrl::minimize(const Point2I& parentExtent)
{
   if (parentExtent.x < ParkingColumnWidth || parentExtent.y < mTitleHeight + 3)
      return;
   // A maximized window has its normal rectangle stored already. Storing the current bounds here
   // would replace it with the full size of the parent.
   if (mMaximized)
      mMaximized = false;
   else
      mStandardBounds = getBounds();

   bool taken[MinimizeSlotCount + 1] = {};
   GuiControl* parent = getParent();
   for (U32 i = 0; i < parent->size() && i < U32(MinimizeSlotCount); ++i)
   {
      const GuiWindowCtrl* window = dynamic_cast<const GuiWindowCtrl*>(parent->at(i));
      S32 slot;
      if (window && window->getMinimizedSlot(slot) && slot >= 0 && slot < MinimizeSlotCount)
         taken[slot] = true;
   }
   // The lowest free slot is taken, so gaps left by restored windows are filled first. With slots
   // 0 and 2 in use the result is 1; with all 32 in use the loop ends at 32.
   S32 slot = 0;
   while (slot < MinimizeSlotCount && taken[slot])
      ++slot;
   // As many parking columns as fit the parent, so every parked window stays inside.
   const S32 columns = std::max(parentExtent.x / ParkingColumnWidth, 1);
   // Slots fill a row from the left, then the row above it. In a parent of 640 by 480 with a title
   // height of 20 there are 6 columns: slot 0 lies at (2, 456) and slot 7, in the second column of
   // the second row, at (102, 434).
   const Point2I position((slot % columns) * ParkingColumnWidth + 2,
                          parentExtent.y - (mTitleHeight + 2) * (slot / columns + 1) - 2);
   resize(position, Point2I(ParkedWidth, mTitleHeight));
   mMinimizeIndex = slot;
   mMinimized = true;
}

void GuiWindowCtrl::onMouseUp(const GuiEvent& event)
{
   // The press flags are copied and cleared before any action runs, so no press is left over
   // whichever way the method ends. A button acts only if the mouse is released over the same
   // button that was pressed.
   const bool closing = mPressClose;
   const bool maximizing = mPressMaximize;
   const bool minimizing = mPressMinimize;
   mPressClose = mPressMaximize = mPressMinimize = false;
   mouseUnlock();
   mMouseMovingWin = mMouseResizeWidth = mMouseResizeHeight = false;
   GuiControl* parent = getParent();
   if (!parent)
      return;
   const Point2I local = globalToLocalCoord(event.mousePoint);
   const Point2I room = parent->getExtent();
   if (closing && mCloseButton.contains(local))
   {
      // The command may delete the window: nothing of it is touched afterwards.
      if (mCloseCommand[0])
         Con::evaluate(mCloseCommand, false);
   }
   else if (maximizing && mMaximizeButton.contains(local))
   {
      if (mMaximized)
      {
         restore(room);
         mMaximized = false;
         return;
      }
      // Coming from the minimized state, the stored rectangle is still the normal one and must not
      // be replaced by the parked bounds.
      if (mMinimized)
         mMinimized = false;
      else
         mStandardBounds = getBounds();
      resize(Point2I(0, 0), room);
      mMaximized = true;
   }
   else if (minimizing && mMinimizeButton.contains(local))
   {
      if (mMinimized)
      {
         restore(room);
         mMinimized = false;
      }
      else
         minimize(room);
   }
}

void GuiWindowCtrl::onMouseEnter(const GuiEvent& event)
{
   executeMouseCallback("onMouseEnter", event);
}

void GuiWindowCtrl::onMouseLeave(const GuiEvent& event)
{
   executeMouseCallback("onMouseLeave", event);
}

GuiControl* GuiWindowCtrl::findHitControl(const Point2I& pt, S32 initialLayer)
{
   // Children keep their places while the window is parked, so the search must not reach them:
   // every hit belongs to the title bar.
   if (mMinimized)
      return this;
   return Parent::findHitControl(pt, initialLayer);
}

//------------------------------------------------------------------------------
// Keys and tab order

GuiControl* GuiWindowCtrl::findNextTabable(GuiControl* curResponder, bool firstCall)
{
   return findTabableWrapping(curResponder, firstCall, true);
}

GuiControl* GuiWindowCtrl::findPrevTabable(GuiControl* curResponder, bool firstCall)
{
   return findTabableWrapping(curResponder, firstCall, false);
}

bool GuiWindowCtrl::onKeyDown(const GuiEvent& event)
{
   // A window that is hidden, inactive or asleep reports the key as handled without acting on it.
   if (!mVisible || !mActive || !mAwake)
      return true;
   if (event.keyCode != KEY_TAB || !(event.modifier & ModControl))
      return GuiControl::onKeyDown(event);
   const Vector<GuiWindowCtrl*> windows = siblingWindows();
   for (GuiWindowCtrl* window : windows)
   {
      // With orders 0, 1 and 2, the key goes from 0 to 1 and from 1 to 2; no window has order 3,
      // so the search below wraps to 0. A window of order -1 goes straight to order 0.
      if (window->mFocusOrder == mFocusOrder + 1)
      {
         window->setFirstResponder(window->getFirstResponder());
         return true;
      }
   }
   GuiWindowCtrl* first = nullptr;
   for (GuiWindowCtrl* window : windows)
   {
      if (window->mFocusOrder == 0)
         first = window;
   }
   // With no other window to go to, the focus stays where it is.
   if (first && first != this)
      first->setFirstResponder(first->getFirstResponder());
   return true;
}

//------------------------------------------------------------------------------
// Drawing

void GuiWindowCtrl::drawCell(S32 index, Point2I at)
{
   vgxDrawBitmapSR(mTextureHandle, at, cell(index));
}

void GuiWindowCtrl::drawCellStretched(S32 index, const RectI& destination, bool cutSides)
{
   RectI source = cell(index);
   // The cut is made along the direction of stretching: left and right for horizontal pieces, top
   // and bottom for vertical ones. A cell 10 wide is sampled over the 8 pixels in its middle.
   if (cutSides)
   {
      source.point.x += 1;
      source.extent.x -= 2;
   }
   else
   {
      source.point.y += 1;
      source.extent.y -= 2;
   }
   vgxDrawBitmapStretchSR(mTextureHandle, destination, source);
}

void GuiWindowCtrl::onRender(Point2I offset, const RectI& updateRect)
{
   if (!mCells)
   {
      renderChildControls(offset, updateRect);
      return;
   }
   GuiCanvas* root = getRoot();
   GuiControl* responder = root ? root->getFirstResponder() : nullptr;
   // The window looks focused when the focused control is inside it, and also when nothing on the
   // canvas has the focus.
   const S32 t = (!responder || controlIsChild(responder)) ? FocusedTitleCell : UnfocusedTitleCell;
   const Point2I& o = offset;
   const Point2I& e = getExtent();
   auto w = [this](S32 index) { return cell(index).extent.x; };
   auto h = [this](S32 index) { return cell(index).extent.y; };

   vgxDrawRectFill(RectI(o.x + w(LeftEdgeCell), o.y + h(t + 2), e.x - w(LeftEdgeCell) - w(RightEdgeCell),
                         e.y - h(t + 2) - h(BottomEdgeCell)),
                   mProfile->mFillColor);

   vgxSetBitmapModulation(mBlendColor.toColorF());
   drawCell(t, o);
   drawCell(t + 1, Point2I(o.x + e.x - w(t + 1), o.y));
   // The middle piece fills what the two ends leave: with a window 200 wide and ends of 8 each, it
   // is stretched to 184.
   drawCellStretched(t + 2, RectI(o.x + w(t), o.y, e.x - w(t + 1) - w(t), h(t + 2)), true);
   drawCellStretched(LeftEdgeCell, RectI(o.x, o.y + h(t), w(LeftEdgeCell), e.y - h(BottomLeftCell) - h(t)), false);
   drawCellStretched(RightEdgeCell,
                     RectI(o.x + e.x - w(RightEdgeCell), o.y + h(t + 1), w(RightEdgeCell),
                           e.y - h(BottomRightCell) - h(t + 1)),
                     false);
   drawCell(BottomLeftCell, Point2I(o.x, o.y + e.y - h(BottomLeftCell)));
   drawCell(BottomRightCell, Point2I(o.x + e.x - w(BottomRightCell), o.y + e.y - h(BottomRightCell)));
   drawCellStretched(BottomEdgeCell,
                     RectI(o.x + w(BottomLeftCell), o.y + e.y - h(BottomEdgeCell),
                           e.x - w(BottomRightCell) - w(BottomLeftCell), h(BottomEdgeCell)),
                     true);

   vgxSetBitmapModulation(mProfile->mFontColors[GuiFontColorNormal].toColorF());
   const S32 clientWidth = e.x - w(LeftEdgeCell) - w(RightEdgeCell);
   const S32 textWidth = S32(mProfile->getStringWidth(mText));
   S32 x = 0;
   // Text wider than the client area keeps x at 0, so its beginning stays in view whatever the
   // justification. With 180 of room and text 80 wide, centred text is shifted by 50 and
   // right-justified text by 100.
   if (clientWidth >= textWidth)
   {
      if (mProfile->mAlignment == GuiControlProfile::RightJustify)
         x = clientWidth - textWidth;
      else if (mProfile->mAlignment == GuiControlProfile::CenterJustify)
         x = (clientWidth - textWidth) / 2;
   }
   vgxDrawText(mProfile->getFont(), Point2I(o.x + mProfile->mTextOffset.x + x, o.y + mProfile->mTextOffset.y),
               mText);

   const Point2I cursor = root ? globalToLocalCoord(root->getCursorPos()) : Point2I(-1, -1);
   auto drawButton = [&](const RectI& button, S32 base, bool pressed) {
      // The title text was drawn with the font colour as modulation, so the blend colour has to be
      // set again for the buttons.
      vgxSetBitmapModulation(mBlendColor.toColorF());
      drawCell(base + (pressed && button.contains(cursor) ? 1 : 0), o + button.point);
   };
   if (mCanClose)
      drawButton(mCloseButton, CloseCell, mPressClose);
   // A maximized or minimized window shows the restore cell on the button that would bring it
   // back, matching what onMouseUp does with it.
   if (mCanMaximize)
      drawButton(mMaximizeButton, mMaximized ? RestoreCell : MaximizeCell, mPressMaximize);
   if (mCanMinimize)
      drawButton(mMinimizeButton, mMinimized ? RestoreCell : MinimizeCell, mPressMinimize);

   // The children are drawn last, over the client fill, and left out while only the title bar is
   // parked.
   if (!mMinimized)
      renderChildControls(offset, updateRect);
}
