/*
 * Shows one page at a time beside a strip of equally wide tabs. A page added as a child is placed
 * on the page area, appended to mPages and selected, while any other control is handed to the
 * active page or the book's parent. A press on the strip goes through findTabAt to selectPage,
 * which switches visibility and calls the script's onTabSelected. The order of mPages is the tab
 * order for drawing and hit testing alike. Changed tab fields take effect in onPreRender.
 */
#include "gui/containers/guiTabBookCtrl.h"

#include "console/consoleTypes.h"
#include "gui/containers/guiTabPageCtrl.h"
#include "gui/controls/guiFontColors.h"
#include "gui/core/guiEditorHooks.h"
#include "vgx/vgx.h"

#include <cmath>
#include <cstdio>

IMPLEMENT_CONOBJECT(GuiTabBookCtrl);

namespace
{
const EnumTable::Enums gTabPositionEnums[] = {
   {GuiTabBookCtrl::AlignTop, "Top"},
   {GuiTabBookCtrl::AlignBottom, "Bottom"},
};
const EnumTable gTabPositionTable(2, gTabPositionEnums);

// Tab cells.
constexpr S32 ActiveTabCell = 0;
constexpr S32 OtherTabCell = 1;
constexpr S32 HoveredTabCell = 2;
} // namespace

GuiTabBookCtrl::GuiTabBookCtrl()
   : mTabPosition(AlignTop), mLastTabPosition(AlignTop), mTabHeight(24), mLastTabHeight(24), mTabWidth(64),
     mLastTabWidth(64), mHasBitmap(false), mTabCells(nullptr)
{
   mBounds.extent.set(400, 300);
}

void GuiTabBookCtrl::initPersistFields()
{
   Parent::initPersistFields();
   addField("TabPosition", TypeEnum, Offset(mTabPosition, GuiTabBookCtrl), 1, &gTabPositionTable);
   addField("TabHeight", TypeS32, Offset(mTabHeight, GuiTabBookCtrl));
   addField("TabWidth", TypeS32, Offset(mTabWidth, GuiTabBookCtrl));
}

//------------------------------------------------------------------------------
// Pages

S32 GuiTabBookCtrl::getPageIndex(const GuiTabPageCtrl* page) const
{
   for (U32 i = 0; i < mPages.size(); ++i)
      if (mPages[i] == page)
         return S32(i);
   return -1;
}

void GuiTabBookCtrl::onChildAdded(GuiControl* child)
{
   if (GuiTabPageCtrl* page = dynamic_cast<GuiTabPageCtrl*>(child))
   {
      // The page is placed and listed before it is selected, because selectPage runs script code
      // that may look at it.
      placeOnPageArea(page);
      mPages.push_back(page);
      selectPage(page);
      return;
   }
   Con::warnf("GuiTabBookCtrl::onChildAdded - attempting to add NON GuiTabPageCtrl as child page");
   GuiControl* owner = mActivePage;
   if (!owner)
   {
      Con::warnf("GuiTabBookCtrl::onChildAdded - unable to find active page to reassign ownership of new child "
                 "control to, placing on parent");
      owner = getParent();
   }
   // A book outside any tree keeps the child rather than leave it in no group.
   if (!owner)
      return;
   removeObject(child);
   owner->addObject(child);
}

void GuiTabBookCtrl::onChildRemoved(GuiControl* child)
{
   // A child that is not a page casts to null.
   const S32 index = getPageIndex(dynamic_cast<GuiTabPageCtrl*>(child));
   if (index >= 0)
   {
      mPages.erase(U32(index));
      if (mActivePage == child)
         mActivePage = nullptr;
   }
   if (mHoverPage == child)
      mHoverPage = nullptr;
   // When the active page goes, the first one left takes over without a call to onTabSelected:
   // with A, B and C, removing an active B makes A active.
   if (mPages.empty())
      mActivePage = nullptr;
   else if (!mActivePage)
      mActivePage = mPages[0];
}

void GuiTabBookCtrl::selectPage(GuiTabPageCtrl* page)
{
   if (mPages.empty())
      return;
   // "onTabSelected" may add or delete pages, or the book: walk a weak snapshot.
   SimObjectPtr<GuiTabBookCtrl> self = this;
   const Vector<SimObjectPtr<GuiTabPageCtrl>> pages = mPages;
   for (GuiTabPageCtrl* each : pages)
   {
      // The script may have deleted the book in the last round, so this test has to come before
      // any member is used.
      if (!self)
         return;
      if (!each)
         continue;
      // Pages before the chosen one are already hidden when the script runs; those after it are
      // hidden once it returns.
      if (each != page)
      {
         each->setVisible(false);
         continue;
      }
      mActivePage = each;
      each->setVisible(true);
      // A local copy keeps the argument intact if the script changes the page's text; text beyond
      // 511 characters is cut.
      char text[512];
      std::snprintf(text, sizeof(text), "%s", each->getText());
      Con::executef(this, 2, "onTabSelected", text);
   }
}

GuiTabPageCtrl* GuiTabBookCtrl::addPage()
{
   GuiTabPageCtrl* page = new GuiTabPageCtrl;
   page->setStaticField("profile", "GuiTabPageProfile");
   // A page that fails to register has no other owner yet, so it is deleted here.
   if (!page->registerObject())
   {
      delete page;
      return nullptr;
   }
   char name[64];
   // Both ids go into the name to keep it unique: book 1520 and page 1533 give
   // TabBookPage1520_1533.
   std::snprintf(name, sizeof(name), "TabBookPage%d_%d", S32(getId()), S32(page->getId()));
   page->assignName(name);
   // addObject selects the page and so runs onTabSelected, which may delete it; the weak pointer
   // then makes the result null.
   SimObjectPtr<GuiTabPageCtrl> added = page;
   addObject(page);
   return added;
}

//------------------------------------------------------------------------------
// Layout

RectI GuiTabBookCtrl::getPageArea() const
{
   // For a 400 by 300 book with tabs 24 high, the area is 400 by 276, starting at y = 24 with tabs
   // on top and at y = 0 with tabs at the bottom.
   const Point2I& extent = getExtent();
   if (mTabPosition == AlignBottom)
      return RectI(0, 0, extent.x, extent.y - mTabHeight);
   return RectI(0, mTabHeight, extent.x, extent.y - mTabHeight);
}

void GuiTabBookCtrl::placeOnPageArea(GuiControl* child)
{
   // Pages are placed, not resized: the base class keeps the rectangle protected, so it
   // is reached through a member pointer named from this class.
   RectI GuiControl::*bounds = &GuiTabBookCtrl::mBounds;
   child->*bounds = getPageArea();
}

void GuiTabBookCtrl::resize(const Point2I& newPosition, const Point2I& newExtent)
{
   Parent::resize(newPosition, newExtent);
   for (SimObject* object : *this)
      placeOnPageArea(static_cast<GuiControl*>(object));
}

void GuiTabBookCtrl::childResized(GuiControl* child)
{
   // A page that resizes itself is put back on the page area, so it cannot keep a rectangle of its
   // own.
   placeOnPageArea(child);
}

void GuiTabBookCtrl::onPreRender()
{
   // Scripts write the tab fields directly, so a change is noticed by comparing them with the
   // values last laid out. The resize to the same rectangle then places the pages again.
   if (mTabPosition == mLastTabPosition && mTabHeight == mLastTabHeight && mTabWidth == mLastTabWidth)
      return;
   mLastTabPosition = mTabPosition;
   mLastTabHeight = mTabHeight;
   mLastTabWidth = mTabWidth;
   resize(getPosition(), getExtent());
}

bool GuiTabBookCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   // A profile without a bitmap simply has no tab cells.
   mHasBitmap = mProfile->getTexture() && mProfile->constructBitmapArrayRects() > 0;
   mTabCells = mHasBitmap ? &mProfile->getBitmapArrayRects() : nullptr;
   return true;
}

//------------------------------------------------------------------------------
// Mouse

GuiTabPageCtrl* GuiTabBookCtrl::findTabAt(const Point2I& canvasPoint) const
{
   // Guards the division below, as the width is a free script field.
   if (mTabWidth <= 0)
      return nullptr;
   const Point2I local = globalToLocalCoord(canvasPoint);
   // With tabs 64 wide, x = 130 gives tab 2. Rounding down makes x = -10 give -1, which is
   // rejected; plain truncation would give tab 0.
   const S32 index = S32(std::floor(F32(local.x) / F32(mTabWidth)));
   if (index < 0 || index >= S32(mPages.size()))
      return nullptr;
   return mPages[U32(index)];
}

RectI GuiTabBookCtrl::getTabStrip(const Point2I& shift) const
{
   // The strip is in canvas coordinates moved back by shift. onRender passes the book's canvas
   // origin minus its offset, which puts the strip exactly at the offset.
   const Point2I origin = localToGlobalCoord(Point2I(0, 0)) - shift;
   if (mTabPosition == AlignBottom)
      return RectI(origin.x, origin.y + getExtent().y - mTabHeight, getExtent().x, mTabHeight);
   return RectI(origin.x, origin.y, getExtent().x, mTabHeight);
}

void GuiTabBookCtrl::onMouseDown(const GuiEvent& event)
{
   if (!getTabStrip(Point2I(0, 0)).contains(event.mousePoint))
      return;
   if (GuiTabPageCtrl* page = findTabAt(event.mousePoint))
      selectPage(page);
}

void GuiTabBookCtrl::onMouseMove(const GuiEvent& event)
{
   if (getTabStrip(Point2I(0, 0)).contains(event.mousePoint))
      mHoverPage = findTabAt(event.mousePoint);
   Parent::onMouseMove(event);
}

void GuiTabBookCtrl::onMouseLeave(const GuiEvent&)
{
   mHoverPage = nullptr;
}

void GuiTabBookCtrl::onRightMouseDown(const GuiEvent& event)
{
   if (!mActive)
      return;
   becomeFirstResponder();
   GuiControl* hit = findHitControl(globalToLocalCoord(event.mousePoint), getLayer() - 1);
   if (hit != this)
      Con::executef(this, 1, "onClearSelected");
}

void GuiTabBookCtrl::onMouseDownEditor(const GuiEvent& event, Point2I offset)
{
   if (getTabStrip(offset).contains(event.mousePoint))
   {
      // The strip was moved back by offset, but findTabAt measures from the unshifted book, so the
      // offset is added to the point instead.
      if (GuiTabPageCtrl* page = findTabAt(event.mousePoint + offset))
         selectPage(page);
   }
   if (gGuiEditorAwake && gAwakeGuiEditor && gAwakeGuiEditor->getCurrentAddSet() == this && mActivePage)
      gAwakeGuiEditor->replaceSelection(mActivePage);
}

//------------------------------------------------------------------------------
// Drawing

void GuiTabBookCtrl::renderTab(const RectI& tabRect, GuiTabPageCtrl* page)
{
   ColorI saved;
   vgxGetBitmapModulation(&saved);
   const bool active = page == mActivePage;
   const bool hovered = page == mHoverPage;
   // Cells are used only when their number is exactly TabCellCount; otherwise the tab is a plain
   // fill in one of the profile's colours.
   if (mHasBitmap && mTabCells && mTabCells->size() == U32(TabCellCount))
   {
      // Active wins over hovered, so the current tab does not change under the cursor.
      const S32 cell = active ? ActiveTabCell : hovered ? HoveredTabCell : OtherTabCell;
      vgxDrawBitmapStretchSR(mProfile->getTexture(), tabRect, (*mTabCells)[U32(cell)],
                             mTabPosition == AlignBottom ? VgxFlipY : VgxFlipNone);
   }
   else
      vgxDrawRectFill(tabRect, active    ? mProfile->mFillColor
                               : hovered ? mProfile->mFillColorHL
                                         : mProfile->mFillColorNA);
   // The modulation colours the text and is put back afterwards, so that it does not tint the next
   // tab's bitmap.
   vgxSetBitmapModulation(mProfile->mFontColors[GuiFontColorNormal].toColorF());
   renderJustifiedText(tabRect.point, tabRect.extent, page->getText());
   vgxSetBitmapModulation(saved.toColorF());
}

void GuiTabBookCtrl::onRender(Point2I offset, const RectI& updateRect)
{
   const RectI strip = getTabStrip(localToGlobalCoord(Point2I(0, 0)) - offset);
   RectI pageRect = getPageArea();
   pageRect.point += offset;

   ColorI saved;
   vgxGetBitmapModulation(&saved);
   vgxClearBitmapModulation();

   const RectI savedClip = vgxGetClipRect();
   RectI tabClip = strip;
   if (tabClip.intersect(updateRect) && mTabWidth > 0)
   {
      vgxSetClipRect(tabClip);
      // Rounds up so that a partly visible last tab is drawn too: a strip of 400 with tabs of 64
      // gives 463 / 64 = 7, six whole tabs and a piece.
      const S32 count = (strip.extent.x + mTabWidth - 1) / mTabWidth;
      for (S32 i = 0; i < count && i < S32(mPages.size()); ++i)
      {
         if (GuiTabPageCtrl* page = mPages[U32(i)])
            renderTab(RectI(strip.point.x + i * mTabWidth, strip.point.y, mTabWidth, mTabHeight), page);
      }
      // The tab clip must be lifted before the page is drawn, since the page lies outside the
      // strip.
      vgxSetClipRect(savedClip);
   }

   // Makes sure a book with pages has one to draw, even if the active pointer has become null.
   if (!mActivePage && !mPages.empty())
      mActivePage = mPages[0];
   if (GuiTabPageCtrl* page = mActivePage)
      page->onRender(pageRect.point, pageRect);
   else
      vgxDrawRectFill(pageRect, mProfile->mFillColor);
   vgxSetBitmapModulation(saved.toColorF());
}
