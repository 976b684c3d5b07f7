#pragma once
// A text label that, when clicked, opens a small modeless bubble at the mouse with its
// text rendered as markup, and closes it on the next click anywhere.
#include "gui/controls/guiTextCtrl.h"

class GuiMLTextCtrl;

class GuiBubbleTextCtrl : public GuiTextCtrl
{
   typedef GuiTextCtrl Parent;

public:
   GuiBubbleTextCtrl();
   void onRemove() override;
   void onMouseDown(const GuiEvent& event) override;

   bool isBubbleShown() const { return mInAction; }

   DECLARE_CONOBJECT(GuiBubbleTextCtrl);

private:
   void openBubble(const GuiEvent& event);
   /// Pops the bubble and deletes its parts; parts a script already deleted are skipped.
   void closeBubble();

   bool mInAction;
   SimObjectPtr<GuiControl> mDialog;
   SimObjectPtr<GuiControl> mPopup;
   SimObjectPtr<GuiMLTextCtrl> mMLText;
};
