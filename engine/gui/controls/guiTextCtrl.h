#pragma once
// The one-line text label: a short UTF-8 text in the profile's font and colour,
// justified inside the control, optionally bound to a script variable that it
// follows every frame, and able to size itself to its text. The base of the edit,
// window, tab page, pop-up menu and bubble text controls.
#include "gui/core/guiControl.h"

class GuiTextCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   /// The most bytes the text holds; longer texts are cut at a character boundary.
   static constexpr U32 MaxTextBytes = 255;

   GuiTextCtrl();
   static void initPersistFields();

   bool onAdd() override;
   void inspectPostApply() override;
   bool onWake() override;
   void onPreRender() override;
   void onRender(Point2I offset, const RectI& updateRect) override;
   const char* getScriptValue() override;
   void setScriptValue(const char* value) override;

   /// Shows a new text (null keeps the current one), sizes the control to it when the
   /// profile asks and writes it to the bound variable. Ignored without a profile.
   virtual void setText(const char* text);
   const char* getText() const { return mText; }

   DECLARE_CONOBJECT(GuiTextCtrl);

protected:
   /// Applies the profile's auto-size flags to the current text.
   void autoSize();

   const char* mInitialText;
   char mText[MaxTextBytes + 1];
   S32 mMaxStrLen;
};
