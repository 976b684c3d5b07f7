#pragma once
// A picture that fades in from black, holds, fades out again and then reports itself
// done; any click or key calls back "click" (splash sequences). Times are real
// milliseconds since waking, not game time.
#include "gui/controls/guiBitmapCtrl.h"

class GuiFadeinBitmapCtrl : public GuiBitmapCtrl
{
   typedef GuiBitmapCtrl Parent;

public:
   GuiFadeinBitmapCtrl();
   static void initPersistFields();

   bool onWake() override;
   void onPreRender() override;
   void onRender(Point2I offset, const RectI& updateRect) override;
   void onMouseUp(const GuiEvent& event) override;
   bool onKeyDown(const GuiEvent& event) override;

   /// Alpha of the black cover after elapsed milliseconds; sets done once the fade-out
   /// is over. Negative times count as 0.
   static U8 coverAlpha(U32 elapsed, S32 fadeinTime, S32 waitTime, S32 fadeoutTime, bool* done);
   bool isDone() const { return mDone; }

   DECLARE_CONOBJECT(GuiFadeinBitmapCtrl);

private:
   U32 mWakeTime;
   bool mDone;
   S32 mFadeinTime;
   S32 mWaitTime;
   S32 mFadeoutTime;
};
