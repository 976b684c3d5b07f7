#pragma once
// One keyboard, mouse or joystick read through the input backend and turned into
// the platform's input events. Keyboards and mice are buffered (every change as a
// record); joysticks are polled (buttons and hat switches report changes, axes
// report their position on every pass).
#include "console/objects/simObject.h"
#include "platform/event.h"
#include "platformSDL/inputBackend.h"

#include <memory>
#include <string>
#include <vector>

class InputDevice : public SimObject
{
   typedef SimObject Parent;

public:
   /// Reads the device and posts its events; false when nothing could be read.
   virtual bool process() = 0;
};

class DInputDevice : public InputDevice
{
   typedef InputDevice Parent;

public:
   enum DeviceType : U8
   {
      OtherDeviceType = 0,
      MouseDeviceType = 1,
      KeyboardDeviceType = 2,
      JoystickDeviceType = 3,
   };

   /// Object types of device objects (the event object types of the key-name table).
   enum ObjectType : U16
   {
      IgnoredObject = 1,
      ButtonObject = 2,
      HatObject = 3,
      KeyObject = 10,
      XAxisObject = 523, ///< through SliderObject = 529, in the order of InputObjectKind
      SliderObject = 529,
   };

   struct DeviceObjectInfo
   {
      U16 type = 0;
      U16 code = 0;
      S32 minimum = 0;
      S32 maximum = 0;
   };

   /// Buffered records read per call.
   static constexpr U32 BufferedRecordCount = 128;

   /// Takes the kind and the next number of that kind from the enumeration record.
   explicit DInputDevice(const InputDeviceInstance& instance);
   ~DInputDevice() override;

   bool create(InputBackend& backend);
   bool acquire();
   bool unacquire();
   bool process() override;

   /// "N\tX\tY..." of a joystick's axes; "" for other devices.
   std::string getJoystickAxesString() const;

   const char* getDeviceName() const { return mName.c_str(); }
   U8 getDeviceType() const { return mDeviceType; }
   U8 getDeviceID() const { return mDeviceID; }
   bool isAcquired() const { return mAcquired; }
   bool isPolled() const { return mCaps.polled; }
   const std::vector<DeviceObjectInfo>& getObjectInfo() const { return mObjectInfo; }

   /// Start of an enumeration: device numbers from 0, no modifier held; the key-down
   /// table is cleared only the first time.
   static void resetModuleState();
   /// Clears the modifier bits, the window layer's too.
   static void clearModifierKeys();

private:
   bool enumerateObjects();
   bool processAsync();
   bool processPolled();
   void syncKeyboardState();
   /// Turns one object's change into events and posts them.
   void buildEvent(U32 objectIndex, U32 newValue, U32 oldValue);
   void buildHatEvents(const DeviceObjectInfo& info, U32 newValue, U32 oldValue);
   /// Key-down table and modifier bits for a key event; fills its modifier and character.
   void updateKeyboardState(InputEvent& event, U32 scanCode, bool make);
   /// The object whose data sits at the offset; -1 for none.
   S32 findObjectAtOffset(U32 offset) const;
   /// Reacts to a failed read of the device.
   void handleLostDevice(InputResult result);

   std::string mName;
   std::unique_ptr<InputBackendDevice> mDevice;
   InputDeviceInstance mInstance;
   InputDeviceCaps mCaps;
   U8 mDeviceType = OtherDeviceType;
   U8 mDeviceID = 0;
   bool mAcquired = false;
   bool mNeedSync = false;

   std::vector<InputObjectInstance> mObjectInstances;
   std::vector<U32> mObjectOffsets;
   std::vector<DeviceObjectInfo> mObjectInfo;
   std::vector<U8> mPollBuffers[2];
   S32 mPreviousState = -1; ///< index of the buffer of the last poll, -1 before the first
   U32 mLastHatValue = 0;
   U32 mDataSize = 0;
   U32 mObjectCount = 0;
   U32 mEnumeratedCount = 0;
   U32 mNextOffset = 0;
};
