#pragma once
// The device layer the input manager reads keyboards, mice and joysticks through.
// A backend lists the attached devices; a device describes its objects (axes,
// buttons, keys, hat switches), takes a data format that places each object's value
// at an offset of a state block, and is then read either by polling the whole block
// or as a buffer of records {offset, value} of the changes since the last read.
//
// Values: buttons and keys bit 0x80 of their byte (pressed); axes a signed 32-bit
// position within the object's range (relative axes a movement); hat switches the
// direction in hundredths of a degree clockwise from up, centred when the low 16
// bits are 0xFFFF.
#include "platform/types.h"

#include <memory>
#include <string>
#include <vector>

enum class InputResult : U8
{
   Ok,
   BufferOverflow, ///< records were lost; those delivered are valid
   NotAcquired,
   InputLost,      ///< the device went away or was taken; acquire again
   InvalidParameter,
   Pending,        ///< no data yet
   AccessDenied,
   NotInitialized,
   Failed,
};

enum class InputDeviceKind : U8
{
   Keyboard,
   Mouse,
   Joystick,
   Gamepad,
   Other,
};

enum class InputObjectKind : U8
{
   XAxis,
   YAxis,
   ZAxis,
   RxAxis,
   RyAxis,
   RzAxis,
   Slider,
   Button,
   Key,
   Hat,
   Other,   ///< something the engine has no use for
   Unknown, ///< not listed at all
};

/// Type bits of an object: what kind of value it has.
enum InputObjectTypeFlags : U32
{
   InputObjectRelativeAxis = 0x01,
   InputObjectAbsoluteAxis = 0x02,
   InputObjectAxis = 0x03,
   InputObjectPushButton = 0x04,
   InputObjectToggleButton = 0x08,
   InputObjectButton = 0x0C, ///< buttons and keys: one byte of state
   InputObjectHat = 0x10,
};

struct InputDeviceInstance
{
   InputDeviceKind kind = InputDeviceKind::Other;
   U32 backendIndex = 0; ///< the backend's own number for the device
   std::string productName;
};

struct InputDeviceCaps
{
   U32 axes = 0;
   U32 buttons = 0; ///< keys count as buttons
   U32 hats = 0;
   bool polled = false; ///< read by polling the state block; otherwise buffered
};

struct InputObjectInstance
{
   InputObjectKind kind = InputObjectKind::Other;
   U32 typeFlags = 0;
   U32 instance = 0; ///< number within its kind; for keys the scan code
   U32 id = 0;       ///< the device's own id of the object
};

struct InputDataFormat
{
   struct Entry
   {
      U32 objectId = 0;
      U32 offset = 0;
   };
   U32 dataSize = 0;
   bool relativeAxes = false;
   std::vector<Entry> objects;
};

struct InputDataRecord
{
   U32 offset = 0;
   U32 data = 0;
};

class InputBackendDevice
{
public:
   virtual ~InputBackendDevice() = default;

   virtual InputResult getCapabilities(InputDeviceCaps& caps) = 0;
   /// Every object, in the device's order.
   virtual InputResult enumerateObjects(std::vector<InputObjectInstance>& objects) = 0;
   virtual InputResult setDataFormat(const InputDataFormat& format) = 0;
   /// Records a buffered device keeps between reads.
   virtual InputResult setBufferSize(U32 records) = 0;
   virtual InputResult setRelativeAxisMode() = 0;
   /// The range of an axis.
   virtual InputResult getRange(U32 objectId, S32& minimum, S32& maximum) = 0;

   virtual InputResult acquire() = 0;
   virtual InputResult unacquire() = 0;

   /// Brings a polled device's state up to date.
   virtual InputResult poll() = 0;
   /// The whole state block (the data format's size).
   virtual InputResult getState(U32 size, U8* state) = 0;
   /// Takes up to `count` buffered records, oldest first; `count` receives how many.
   virtual InputResult getData(InputDataRecord* records, U32& count) = 0;
};

class InputBackend
{
public:
   virtual ~InputBackend() = default;

   /// False when the backend cannot run here.
   virtual bool start() = 0;
   virtual void stop() = 0;
   /// The attached devices of one kind.
   virtual std::vector<InputDeviceInstance> enumerateDevices(InputDeviceKind kind) = 0;
   /// Null (with the reason in result) when the device cannot be opened.
   virtual std::unique_ptr<InputBackendDevice> createDevice(const InputDeviceInstance& instance,
                                                            InputResult& result) = 0;
};
