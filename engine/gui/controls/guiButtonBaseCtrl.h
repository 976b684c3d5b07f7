#pragma once
// The state machine of every clickable control: mouse presses, Return and Space and
// accelerator keys make a pressed state and an action; toggle and radio buttons keep
// an on state (radios exclusive among siblings with the same group number); the
// profile's button sounds are played. Drawing is left to the derived buttons.
#include "gui/core/guiControl.h"

class GuiButtonBaseCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   enum ButtonType : S32
   {
      ButtonTypePush = 0,
      ButtonTypeToggle = 1,
      ButtonTypeRadio = 2,
   };

   GuiButtonBaseCtrl();
   static void initPersistFields();

   bool onWake() override;
   const char* getScriptValue() override;
   void setScriptValue(const char* value) override;
   void onMouseUp(const GuiEvent& event) override;
   void onMouseDown(const GuiEvent& event) override;
   void onMouseEnter(const GuiEvent& event) override;
   void onMouseLeave(const GuiEvent& event) override;
   void acceleratorKeyPress(U32 index) override;
   void acceleratorKeyRelease(U32 index) override;
   bool onKeyDown(const GuiEvent& event) override;
   bool onKeyUp(const GuiEvent& event) override;
   void onAction() override;
   void onMessage(GuiControl* sender, S32 message) override;

   void setText(const char* text);
   const char* getText() const { return mButtonText; }
   bool isDepressed() const { return mDepressed; }
   bool isMouseOver() const { return mMouseOver; }
   bool getStateOn() const { return mStateOn; }

   DECLARE_CONOBJECT(GuiButtonBaseCtrl);

protected:
   /// Return or Space with no modifier held.
   static bool isPressKey(const GuiEvent& event);

   const char* mButtonText;
   bool mDepressed;
   bool mMouseOver;
   bool mStateOn;
   S32 mButtonType;
   S32 mRadioGroup;
   ColorI mShadowColor;
   Point2I mShadowOffset;
};
