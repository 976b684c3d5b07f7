#pragma once
// A frame of fifteen pieces of the profile's bitmap (three rows of five) with a tab of
// adjustable width along its top, tinted and faded with its children by a blend colour.
#include "gui/game/guiTintedFrameCtrl.h"

class GuiQuestFrameCtrl : public GuiTintedFrameCtrl
{
   typedef GuiTintedFrameCtrl Parent;

public:
   /// Cells of the frame: per row the side, the tab, the tab's end, the fill, the side.
   static constexpr S32 FrameCells = 15;

   GuiQuestFrameCtrl();

   /// Sets the tab's width and lays the frame out again.
   void adjustTab(S32 width);
   S32 getTabWidth() const { return mTabWidth; }

   DECLARE_CONOBJECT(GuiQuestFrameCtrl);

protected:
   void renderFrame(const RectI& bounds) override;

private:
   S32 mTabWidth;
};
