#pragma once
// A view that shows its first child through a content area that may be smaller than
// the child, with scroll bars drawn from the profile's bitmap cells. Scrolling moves
// the children, never resizes them. Lists, trees and text views find it as their
// parent and ask it to scroll.
#include "gui/containers/scrollLayout.h"
#include "gui/core/guiControl.h"

class GuiScrollCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   /// Cells of the profile bitmap the bars are drawn from.
   static constexpr S32 BarCellCount = 37;

   GuiScrollCtrl();
   static void initPersistFields();
   /// "alwaysOn", "alwaysOff", "dynamic": the bar policies, also used by other
   /// containers for their on/off/dynamic fields.
   static const EnumTable& barPolicyTable();

   void addObject(SimObject* object) override;
   void resize(const Point2I& newPosition, const Point2I& newExtent) override;
   void childResized(GuiControl* child) override;
   void onRender(Point2I offset, const RectI& updateRect) override;
   bool onWake() override;
   void onSleep() override;
   void onPreRender() override;
   GuiControl* findHitControl(const Point2I& pt, S32 initialLayer = -1) override;
   void onMouseUp(const GuiEvent& event) override;
   void onMouseDown(const GuiEvent& event) override;
   void onMouseDragged(const GuiEvent& event) override;
   bool onMouseWheelUp(const GuiEvent& event) override;
   bool onMouseWheelDown(const GuiEvent& event) override;
   bool onKeyDown(const GuiEvent& event) override;

   // ---- What the controls inside call ----
   void scrollToOffset(S32 x, S32 y);
   void scrollByDelta(S32 dx, S32 dy);
   void scrollStep(ScrollRegion region);
   /// Scrolls the least amount that shows the rectangle (child coordinates).
   void scrollRectIntoView(S32 x, S32 y, S32 width, S32 height);
   void recomputeLayout();

   const Point2I& getContentPos() const { return mLayout.contentPos; }
   const Point2I& getContentExtent() const { return mLayout.contentExt; }
   const Point2I& getChildPos() const { return mLayout.childPos; }
   const Point2I& getChildExtent() const { return mLayout.childExt; }
   const Point2I& getScrollOffset() const { return mLayout.scrollOffset; }
   const ScrollLayout& getLayout() const { return mLayout; }
   /// The region taken at the last mouse-down and whether the button is still on it.
   ScrollRegion getActiveRegion() const { return mActiveRegion; }
   bool isPressed() const { return mPressed; }
   /// True after a wake whose profile has every bar cell.
   bool hasBarCells() const { return mBarCells != nullptr; }

   DECLARE_CONOBJECT(GuiScrollCtrl);

protected:
   /// Copies the first child's rectangle into the layout; false without children.
   bool measureChild();
   S32 borderThickness() const;
   /// Moves every child by delta without resizing it.
   void moveChildren(Point2I delta);
   /// The first child's line sizes (row height, column width).
   Point2I childLineSizes();
   void wheelStep(const GuiEvent& event, ScrollRegion line, ScrollRegion page);

   // Bars, drawn from the profile's cells (nothing without all of them).
   virtual void drawVerticalBar(Point2I offset);
   virtual void drawHorizontalBar(Point2I offset);
   virtual void drawCorner(Point2I offset);
   /// Cell base (normal), base + 1 when pressed on region, base + 2 when inactive.
   S32 partCell(S32 base, bool active, ScrollRegion region) const;
   void drawCell(S32 cell, Point2I at);
   void drawCellStretched(S32 cell, const RectI& destination);
   const RectI& cell(S32 index) const { return (*mBarCells)[index]; }

   ScrollLayout mLayout;
   bool mWillFirstRespond;
   const Vector<RectI>* mBarCells; ///< the profile's cells while awake with all of them
   TextureHandle mBarTexture;

   Point2I mDragAnchor;
   S32 mGrabOffset;
   U32 mLastStepTime;
   bool mPressed;
   ScrollRegion mActiveRegion;
};
