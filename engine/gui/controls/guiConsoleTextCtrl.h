#pragma once
// A framed read-out of a script expression, evaluated again every frame while awake;
// the box can size itself to the value. Its script value is the expression itself.
#include "gui/core/guiControl.h"

#include <string>

class GuiConsoleTextCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   GuiConsoleTextCtrl();
   static void initPersistFields();

   void onRender(Point2I offset, const RectI& updateRect) override;
   void onPreRender() override;
   const char* getScriptValue() override;
   void setScriptValue(const char* value) override;

   /// The expression to show (null or "" for none).
   virtual void setExpression(const char* expression);
   const char* getShownText() const { return mHasResult ? mResult.c_str() : nullptr; }

   DECLARE_CONOBJECT(GuiConsoleTextCtrl);

private:
   const char* mExpression;
   std::string mResult; ///< the value of the last evaluation
   bool mHasResult;
};
