#pragma once
// A strip with a pixel ruler: a tick every 10 pixels, longer every 20 and longest every
// 100, counted from the scrolled origin of a named scroll view so the ruler follows
// what the view shows. Wider than high it runs across, else down.
#include "gui/core/guiControl.h"

class GuiEditorRuler : public GuiControl
{
   typedef GuiControl Parent;

public:
   GuiEditorRuler();
   static void initPersistFields();

   void onRender(Point2I offset, const RectI& updateRect) override;
   void onPreRender() override;

   /// Where a tick of ruler coordinate c starts (0 for no tick): ticks end at 10.
   static S32 tickStart(S32 c);

   DECLARE_CONOBJECT(GuiEditorRuler);

private:
   const char* mRefCtrl;
};
