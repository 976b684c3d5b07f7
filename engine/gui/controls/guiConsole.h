#pragma once
// The console's in-memory log as a list: one row per logged line, coloured by its
// level, growing as lines arrive, never narrowing, and following the newest line while
// its scroll view is at the bottom. It keeps no copy of the log: row r is entry r.
#include "gui/controls/guiArrayCtrl.h"

class GuiConsole : public GuiArrayCtrl
{
   typedef GuiArrayCtrl Parent;

public:
   /// Space left of each row's text, and added to the widest text.
   static constexpr S32 TextInset = 3;

   GuiConsole();

   void onPreRender() override;
   void onRenderCell(Point2I offset, Point2I cell, bool selected, bool mouseOver) override;

   DECLARE_CONOBJECT(GuiConsole);

private:
   /// True when the view's scroll view shows its end.
   bool isScrolledToEnd() const;
};
