#pragma once
// A pane with a caption bar that collapses the pane to the bar and expands it again
// when clicked; its first child fills the area below the bar. The collapse icon and
// the bar are drawn from the cells of the profile's bitmap: 0 the icon of a collapsed
// pane, 1 that of an expanded one, 2 to 4 the bar's left end, middle and right end.
#include "gui/core/guiControl.h"

class GFont;

class GuiPaneControl : public GuiControl
{
   typedef GuiControl Parent;

public:
   GuiPaneControl();
   static void initPersistFields();

   void resize(const Point2I& newPosition, const Point2I& newExtent) override;
   void onRender(Point2I offset, const RectI& updateRect) override;
   bool onWake() override;
   void onSleep() override;
   void onMouseUp(const GuiEvent& event) override;
   void onMouseDown(const GuiEvent& event) override;
   void onMouseMove(const GuiEvent& event) override;
   void onMouseEnter(const GuiEvent& event) override;
   void onMouseLeave(const GuiEvent& event) override;

   /// Collapses to the caption bar or expands again (nothing without children or when
   /// the pane does not collapse).
   void setCollapsed(bool collapse);

   bool isCollapsed() const { return mCollapsed; }
   S32 getHeaderHeight() const { return mHeaderHeight; }
   S32 getIconWidth() const { return mIconWidth; }
   const Point2I& getExpandedExtent() const { return mOriginalExtents; }

   DECLARE_CONOBJECT(GuiPaneControl);

private:
   bool inBar(const GuiEvent& event) const;
   /// Draws the caption at x after the icon; returns its width.
   S32 drawCaption(Point2I offset);
   S32 cellCount() const;

   GFont* mFont; ///< the profile's font while awake (the profile holds it)
   bool mCollapsable;
   bool mCollapsed;
   bool mBarBehindText;
   Point2I mOriginalExtents;
   const char* mCaption;
   S32 mIconWidth;
   S32 mHeaderHeight;
   bool mMouseOver;
   bool mDepressed;
};
