/*
 * Turns mouse, key and accelerator input into a press and, on release, a call of onAction.
 * mDepressed carries the press from one event to the other, and a release without it causes no
 * action. onAction updates the on state by button type before passing on to the parent: a toggle
 * writes the bound variable, while a radio button reaches its group through messageSiblings and
 * onMessage.
 */
#include "gui/controls/guiButtonBaseCtrl.h"

#include "audio/audioProfile.h"
#include "console/consoleTypes.h"
#include "core/stringTable.h"
#include "gui/core/guiSound.h"
#include "platformSDL/keyCodes.h"

IMPLEMENT_CONOBJECT(GuiButtonBaseCtrl);

namespace
{
const EnumTable::Enums gButtonTypeEnums[] = {
   {GuiButtonBaseCtrl::ButtonTypePush, "PushButton"},
   {GuiButtonBaseCtrl::ButtonTypeToggle, "ToggleButton"},
   {GuiButtonBaseCtrl::ButtonTypeRadio, "RadioButton"},
};
// The count must match the rows above.
const EnumTable gButtonTypeTable(3, gButtonTypeEnums);
} // namespace

GuiButtonBaseCtrl::GuiButtonBaseCtrl()
   : mButtonText(StringTable->insert("Button", true)), mDepressed(false), mMouseOver(false), mStateOn(false),
     mButtonType(ButtonTypePush), mRadioGroup(-1), mShadowColor(0, 0, 0, 255), mShadowOffset(0, 0)
{
   mActive = true;
}

void GuiButtonBaseCtrl::initPersistFields()
{
   Parent::initPersistFields();
   addGroup("Misc");
   addField("text", TypeCaseString, Offset(mButtonText, GuiButtonBaseCtrl));
   addField("groupNum", TypeS32, Offset(mRadioGroup, GuiButtonBaseCtrl));
   addField("buttonType", TypeEnum, Offset(mButtonType, GuiButtonBaseCtrl), 1, &gButtonTypeTable);
   addField("shadowColor", TypeColorI, Offset(mShadowColor, GuiButtonBaseCtrl));
   addField("shadowOffset", TypePoint2I, Offset(mShadowOffset, GuiButtonBaseCtrl));
   endGroup("Misc");
}

void GuiButtonBaseCtrl::setText(const char* text)
{
   // Inserted case-sensitively, so that captions differing only in case stay distinct.
   mButtonText = StringTable->insert(text ? text : "", true);
}

bool GuiButtonBaseCtrl::isPressKey(const GuiEvent& event)
{
   return (event.keyCode == KEY_RETURN || event.keyCode == KEY_SPACE) && event.modifier == 0;
}

bool GuiButtonBaseCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   // A bound variable overrides the state kept over a sleep; without one mStateOn stays as it was.
   if (mConsoleVariable && *mConsoleVariable)
      mStateOn = Con::getBoolVariable(mConsoleVariable);
   // A press cut short by sleep must not turn into an action after waking.
   mDepressed = false;
   return true;
}

const char* GuiButtonBaseCtrl::getScriptValue()
{
   return mStateOn ? "1" : "0";
}

void GuiButtonBaseCtrl::setScriptValue(const char* value)
{
   // Null counts as off. This path skips onAction, so no action runs and a radio button's siblings
   // are not told.
   mStateOn = value && Platform::strToBool(value);
   setVariable(mStateOn ? "1" : "0");
   setUpdate();
}

void GuiButtonBaseCtrl::onMouseDown(const GuiEvent&)
{
   if (!mActive)
      return;
   if (mProfile->mCanKeyFocus)
      becomeFirstResponder();
   GuiSound::play(mProfile->mSoundButtonDown);
   // The lock brings the release here even when the pointer has left the button.
   mouseLock();
   mDepressed = true;
   setUpdate();
}

void GuiButtonBaseCtrl::onMouseEnter(const GuiEvent& event)
{
   setUpdate();
   // Coming back over the button while still holding it presses it again.
   if (isMouseLocked())
      mDepressed = true;
   else if (mActive)
      GuiSound::play(mProfile->mSoundButtonOver);
   mMouseOver = true;
   Parent::onMouseEnter(event);
}

void GuiButtonBaseCtrl::onMouseLeave(const GuiEvent& event)
{
   // Dragging off while holding cancels the press but keeps the lock, so onMouseEnter can restore
   // it.
   setUpdate();
   if (isMouseLocked())
      mDepressed = false;
   mMouseOver = false;
   Parent::onMouseLeave(event);
}

void GuiButtonBaseCtrl::onMouseUp(const GuiEvent&)
{
   if (!mActive)
      return;
   mouseUnlock();
   setUpdate();
   // Released outside (not depressed any more): no action.
   const bool wasDepressed = mDepressed;
   mDepressed = false;
   if (wasDepressed)
      onAction();
}

bool GuiButtonBaseCtrl::onKeyDown(const GuiEvent& event)
{
   // An inactive button consumes the key, so the parent does not see it.
   if (!mActive)
      return true;
   if (!isPressKey(event))
      return Parent::onKeyDown(event);
   // A repeated key down finds mDepressed already set and stays silent.
   if (!mDepressed)
      GuiSound::play(mProfile->mSoundButtonDown);
   mDepressed = true;
   return true;
}

bool GuiButtonBaseCtrl::onKeyUp(const GuiEvent& event)
{
   if (!mActive)
      return true;
   if (!mDepressed || !isPressKey(event))
      return Parent::onKeyUp(event);
   mDepressed = false;
   onAction();
   return true;
}

void GuiButtonBaseCtrl::acceleratorKeyPress(U32)
{
   if (!mActive)
      return;
   mDepressed = true;
   if (mProfile->mTabable)
      becomeFirstResponder();
}

void GuiButtonBaseCtrl::acceleratorKeyRelease(U32)
{
   if (!mActive)
      return;
   // A press cancelled in between, for instance by a sleep, leaves nothing to act on.
   if (mDepressed)
   {
      mDepressed = false;
      onAction();
   }
   setUpdate();
}

void GuiButtonBaseCtrl::onAction()
{
   if (!mActive)
      return;
   if (mButtonType == ButtonTypeToggle)
   {
      mStateOn = !mStateOn;
      setVariable(mStateOn ? "1" : "0");
   }
   else if (mButtonType == ButtonTypeRadio)
   {
      mStateOn = true;
      // If B of group 2 is clicked while A is on, B turns itself on here, and A receives message 2
      // from B and turns off.
      messageSiblings(mRadioGroup);
   }
   setUpdate();
   // Called last, so whatever the parent runs sees the new state.
   Parent::onAction();
}

void GuiButtonBaseCtrl::onMessage(GuiControl* sender, S32 message)
{
   Parent::onMessage(sender, message);
   // The message is the group number itself; push and toggle buttons with the same number ignore
   // it.
   if (message == mRadioGroup && mButtonType == ButtonTypeRadio)
   {
      setUpdate();
      mStateOn = (sender == this);
   }
}
