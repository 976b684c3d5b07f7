#pragma once
// The control side of a pool meter, over the control class it extends: its script
// fields, its pictures loaded while awake (and again after field edits) and its value
// set from script, clamped to the range and written to the bound variable.
#include "pool/gui/poolMeter.h"
#include "platform/scriptConversions.h"

template <class Base>
class GuiPoolMeterCtrl : public Base
{
   typedef Base Parent;

public:
   static void initPersistFields()
   {
      Parent::initPersistFields();
      PoolMeter::addFields(Offset(mMeter, GuiPoolMeterCtrl));
   }

   void inspectPostApply() override
   {
      mMeter.loadTextures();
      Parent::inspectPostApply();
   }

   bool onWake() override
   {
      if (!Parent::onWake())
         return false;
      mMeter.loadTextures();
      return true;
   }

   void onSleep() override
   {
      mMeter.releaseTextures();
      Parent::onSleep();
   }

   void setScriptValue(const char* value) override
   {
      mMeter.value = mMeter.clamped(F32(scriptAtof(value)));
      this->setFloatVariable(mMeter.value);
      this->setUpdate();
   }

   F32 getValue() const { return mMeter.value; }

protected:
   PoolMeter mMeter;
};
