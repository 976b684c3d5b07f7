#pragma once
// A dialog frame of nine pieces of the profile's bitmap (corners, edges, centre),
// tinted and faded with its children by a blend colour.
#include "gui/game/guiTintedFrameCtrl.h"

class GuiPoolDialogCtrl : public GuiTintedFrameCtrl
{
   typedef GuiTintedFrameCtrl Parent;

public:
   GuiPoolDialogCtrl();

   /// Takes the new profile's frame while awake, its cells only when it has enough.
   void setControlProfile(GuiControlProfile* profile) override;

   DECLARE_CONOBJECT(GuiPoolDialogCtrl);

protected:
   void renderFrame(const RectI& bounds) override;
};
