#pragma once
// A horizontal bar filled to a fraction from 0 to 1, taken from its value or, every
// frame, from its bound variable.
#include "gui/core/guiControl.h"

class GuiProgressCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   GuiProgressCtrl();

   const char* getScriptValue() override;
   void setScriptValue(const char* value) override;
   void onPreRender() override;
   void onRender(Point2I offset, const RectI& updateRect) override;

   F32 getProgress() const { return mProgress; }

   DECLARE_CONOBJECT(GuiProgressCtrl);

private:
   F32 mProgress;
};
