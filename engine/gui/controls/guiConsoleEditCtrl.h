#pragma once
// The console's input line: a text field whose Tab completes the word before the
// cursor against the console's names (Shift+Tab backwards), and whose Page Up and
// Page Down scroll the log view in the scroll view beside it.
#include "gui/controls/guiTextEditCtrl.h"

class GuiScrollCtrl;

class GuiConsoleEditCtrl : public GuiTextEditCtrl
{
   typedef GuiTextEditCtrl Parent;

public:
   GuiConsoleEditCtrl();
   static void initPersistFields();

   bool onKeyDown(const GuiEvent& event) override;

   bool usesSiblingScroller() const { return mUseSiblingScroller; }

   DECLARE_CONOBJECT(GuiConsoleEditCtrl);

private:
   /// The first scroll view in the line's group, depth first; cached once found.
   GuiScrollCtrl* findSiblingScroller();

   bool mUseSiblingScroller;
   /// Scripts may delete the view: the cache lets go of it then.
   SimObjectPtr<GuiScrollCtrl> mSiblingScroller;
};
