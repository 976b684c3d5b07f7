#pragma once
// A book of pages with a strip of tabs along its top or bottom edge: one page shows at a
// time, clicking a tab shows its page. Its children are tab pages; anything else added
// to it moves to the shown page. Tabs are drawn from a three-cell profile bitmap or as
// rectangles filled in the profile's colours.
#include "gui/core/guiControl.h"

class GuiTabPageCtrl;

class GuiTabBookCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   enum TabPosition : S32
   {
      AlignTop = 0,
      AlignBottom = 1,
   };
   /// Tab cells of the profile bitmap, used when it has exactly this many.
   static constexpr S32 TabCellCount = 3;

   GuiTabBookCtrl();
   static void initPersistFields();

   void resize(const Point2I& newPosition, const Point2I& newExtent) override;
   void childResized(GuiControl* child) override;
   void onRender(Point2I offset, const RectI& updateRect) override;
   bool onWake() override;
   void onPreRender() override;
   void onChildRemoved(GuiControl* child) override;
   void onChildAdded(GuiControl* child) override;
   void onMouseDown(const GuiEvent& event) override;
   void onMouseMove(const GuiEvent& event) override;
   void onMouseLeave(const GuiEvent& event) override;
   void onRightMouseDown(const GuiEvent& event) override;
   void onMouseDownEditor(const GuiEvent& event, Point2I offset) override;

   /// Shows the page and hides the others, telling the script ("onTabSelected").
   void selectPage(GuiTabPageCtrl* page);
   /// The page whose tab lies under a canvas point, or null.
   GuiTabPageCtrl* findTabAt(const Point2I& canvasPoint) const;
   /// The tab strip in canvas coordinates, for an origin shifted back by shift.
   RectI getTabStrip(const Point2I& shift) const;
   /// Where pages lie, in the book's coordinates.
   RectI getPageArea() const;
   /// A new page, registered and added.
   GuiTabPageCtrl* addPage();

   S32 getPageCount() const { return S32(mPages.size()); }
   GuiTabPageCtrl* getPage(S32 index) const { return mPages[U32(index)]; }
   /// The index of the page in tab order, or -1.
   S32 getPageIndex(const GuiTabPageCtrl* page) const;
   GuiTabPageCtrl* getActivePage() const { return mActivePage; }
   GuiTabPageCtrl* getHoveredPage() const { return mHoverPage; }

   DECLARE_CONOBJECT(GuiTabBookCtrl);

private:
   void renderTab(const RectI& tabRect, GuiTabPageCtrl* page);
   /// Sets a child's rectangle to the page area without resizing it.
   void placeOnPageArea(GuiControl* child);

   Vector<SimObjectPtr<GuiTabPageCtrl>> mPages;
   SimObjectPtr<GuiTabPageCtrl> mActivePage;
   SimObjectPtr<GuiTabPageCtrl> mHoverPage;
   S32 mTabPosition;
   S32 mLastTabPosition;
   S32 mTabHeight;
   S32 mLastTabHeight;
   S32 mTabWidth;
   S32 mLastTabWidth;
   bool mHasBitmap;
   const Vector<RectI>* mTabCells;
};
