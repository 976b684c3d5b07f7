/*
 * Opens and closes a popup of markup text on alternate clicks. openBubble nests the text in a
 * popup and the popup in a dialog, which goes onto the canvas; closeBubble takes them apart in
 * reverse. mInAction tells which of the two comes next, and the SimObjectPtr members turn null
 * when their object is deleted.
 */
#include "gui/controls/guiBubbleTextCtrl.h"

#include "gui/controls/guiMLTextCtrl.h"
#include "gui/core/guiCanvas.h"

#include <cstring>

IMPLEMENT_CONOBJECT(GuiBubbleTextCtrl);

GuiBubbleTextCtrl::GuiBubbleTextCtrl() : mInAction(false) {}

// Nothing but this control could close the bubble once it is gone.
void GuiBubbleTextCtrl::onRemove()
{
   if (mInAction)
      closeBubble();
   Parent::onRemove();
}

void GuiBubbleTextCtrl::onMouseDown(const GuiEvent& event)
{
   if (mInAction)
      closeBubble();
   else
      openBubble(event);
}

void GuiBubbleTextCtrl::openBubble(const GuiEvent& event)
{
   GuiControl* dialog = new GuiControl;
   dialog->setStaticField("profile", "GuiModelessDialogProfile");
   dialog->setStaticField("horizSizing", "width");
   dialog->setStaticField("vertSizing", "height");
   dialog->setStaticField("extent", "640 480");
   GuiControl* popup = new GuiControl;
   popup->setStaticField("profile", "GuiBubblePopupProfile");
   GuiMLTextCtrl* text = new GuiMLTextCtrl;
   text->setStaticField("profile", "GuiBubbleTextProfile");
   text->setStaticField("position", "2 2");
   text->setStaticField("extent", "296 51");
   text->setText(mText, U32(std::strlen(mText)));

   mMLText = text;
   mPopup = popup;
   mDialog = dialog;
   text->registerObject();
   popup->registerObject();
   dialog->registerObject();
   popup->addObject(text);
   dialog->addObject(popup);
   // The popup leaves a margin of 2 around the text: 2 + 296 + 2 is 300 and 2 + 51 + 2 is 55.
   popup->resize(event.mousePoint, Point2I(300, 55));
   if (GuiCanvas* root = getRoot())
      root->pushDialogControl(dialog, 0);
   // Without the lock a click elsewhere would go to another control and leave the bubble open.
   mouseLock();
   mInAction = true;
}

void GuiBubbleTextCtrl::closeBubble()
{
   // Cleared before the deletions, so that script they run cannot make onRemove close the bubble a
   // second time.
   mInAction = false;
   mouseUnlock();
   if (GuiControl* dialog = mDialog)
      if (GuiCanvas* canvas = dynamic_cast<GuiCanvas*>(dialog->getParent()))
         canvas->popDialogControl(dialog);
   // A script may have moved the popup, so it is taken out only while the dialog still holds it.
   if (GuiControl* popup = mPopup; popup && mDialog && popup->getGroup() == mDialog)
      mDialog->removeObject(popup);
   if (GuiControl* text = mMLText; text && mPopup && text->getGroup() == mPopup)
      mPopup->removeObject(text);
   // Each deletion may run script that deletes the others: read each pointer anew.
   if (GuiControl* text = mMLText)
      text->deleteObject();
   if (GuiControl* popup = mPopup)
      popup->deleteObject();
   if (GuiControl* dialog = mDialog)
      dialog->deleteObject();
}
