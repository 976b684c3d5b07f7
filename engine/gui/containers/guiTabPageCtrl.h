#pragma once
// One page of a tab book: a text control whose text labels its tab, filled from its
// profile (or tiled with the profile's bitmap), with Tab order kept inside the page
// and Ctrl+Tab moving on to the book's next page.
#include "gui/controls/guiTextCtrl.h"

class GuiTabPageCtrl : public GuiTextCtrl
{
   typedef GuiTextCtrl Parent;

public:
   GuiTabPageCtrl();

   void onRender(Point2I offset, const RectI& updateRect) override;
   void onMouseDown(const GuiEvent& event) override;
   void onMouseDownEditor(const GuiEvent& event, Point2I offset) override;
   GuiControl* findPrevTabable(GuiControl* curResponder, bool firstCall = true) override;
   GuiControl* findNextTabable(GuiControl* curResponder, bool firstCall = true) override;
   bool onKeyDown(const GuiEvent& event) override;

   /// Moves the page to the end of its parent's children and gives the key focus back
   /// to the control last focused on it (or its first tabable control).
   void activatePage();

   DECLARE_CONOBJECT(GuiTabPageCtrl);
};
