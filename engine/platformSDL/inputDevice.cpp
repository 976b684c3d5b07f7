/*
 * Turns the state of one keyboard, mouse or joystick into input events and posts them to the game.
 * Creation asks the backend for the device's capabilities, lays its objects out in a state block
 * and gives each an event type and code. Once acquired, a pass either drains buffered records or
 * compares a freshly polled block with the previous one, and both paths end in the same event
 * builder. Key-down and modifier state belongs to the module, so devices share it and it outlives
 * them. Create must come before acquire, and acquire before a pass reads anything.
 */
#include "platformSDL/inputDevice.h"

#include "console/console.h"
#include "platform/platform.h"
#include "platform/gameInterface.h"
#include "platformSDL/keyCodes.h"
#include "sim/keyLayoutSource.h"

#include <climits>
#include <cstring>

namespace
{
// Module state shared by every device.
U32 gDeviceCounters[4] = {0, 0, 0, 0}; ///< by DeviceType
// Stays set after the first reset. Later resets leave gKeyDown alone, so syncKeyboardState can
// still notice a key that was held before a new enumeration and has been released since.
bool gKeyTableCleared = false;
// Indexed by the low 8 bits of the scan code; 1 while the last event built for that key was a
// press.
U8 gKeyDown[256] = {};
// Changed by keyboard events but also copied into mouse and joystick events, so a click made with
// Shift held carries the Shift bit.
U8 gModifierKeys = 0;

constexpr U8 PressedBit = 0x80;
constexpr U16 HatCentredLow = 0xFFFF;
/// Hat direction codes of the first hat switch, by direction (up, right, down, left);
/// later hat switches use the codes LaterHatOffset above.
constexpr U16 HatCodes[4] = {518, 521, 519, 520};
// Added for every hat switch but number 0: up is 518 on hat 0 and 518 + 14 = 532 on hat 1. Hats 1
// and 2 share their codes.
constexpr U16 LaterHatOffset = 14;

const char* deviceKindName(U8 type)
{
   switch (type)
   {
   case DInputDevice::MouseDeviceType: return "mouse";
   case DInputDevice::KeyboardDeviceType: return "keyboard";
   case DInputDevice::JoystickDeviceType: return "joystick";
   default: return "unknown";
   }
}

U8 deviceTypeOf(InputDeviceKind kind)
{
   switch (kind)
   {
   case InputDeviceKind::Mouse: return DInputDevice::MouseDeviceType;
   case InputDeviceKind::Keyboard: return DInputDevice::KeyboardDeviceType;
   case InputDeviceKind::Joystick:
   case InputDeviceKind::Gamepad: return DInputDevice::JoystickDeviceType;
   default: return DInputDevice::OtherDeviceType;
   }
}

const char* acquireFailureText(InputResult result)
{
   switch (result)
   {
   case InputResult::AccessDenied: return "Other app has priority";
   case InputResult::NotInitialized: return "Not initialized";
   case InputResult::InvalidParameter: return "Invalid parameter";
   default: return "Unknown error";
   }
}

/// 0 up, 1 right, 2 down, 3 left, -1 centred.
S32 hatDirection(U32 value)
{
   if ((value & 0xFFFF) == HatCentredLow)
      return -1;
   // Each direction covers a quarter turn centred on it, and an exact diagonal goes to the
   // clockwise neighbour. For 4499, 35999 / 9000 = 3, and (3 + 1) % 4 = 0, up; for 4500, 36000 /
   // 9000 = 4, and 5 % 4 = 1, right. The 64-bit sum keeps large values from wrapping.
   return S32(((U64(value) + 31500) / 9000 + 1) % 4);
}

void postInputEvent(InputEvent& event)
{
   // With no game object the event is dropped, not queued.
   if (Game)
      Game->postEvent(&event);
}
} // namespace

// ---- Module state ----------------------------------------------------------------

void DInputDevice::resetModuleState()
{
   if (!gKeyTableCleared)
   {
      std::memset(gKeyDown, 0, sizeof(gKeyDown));
      gKeyTableCleared = true;
   }
   for (U32& counter : gDeviceCounters)
      counter = 0;
   gModifierKeys = 0;
}

void DInputDevice::clearModifierKeys()
{
   gModifierKeys = 0;
   Platform::setModifierKeys(0);
}

// ---- Life ------------------------------------------------------------------------

DInputDevice::DInputDevice(const InputDeviceInstance& instance) : mInstance(instance)
{
   mDeviceType = deviceTypeOf(instance.kind);
   // Numbers run per device type, and gamepads count as joysticks, so the second of either kind is
   // "joystick1". The number is used up even if create() fails afterwards.
   mDeviceID = U8(gDeviceCounters[mDeviceType]++);
   mName = std::string(deviceKindName(mDeviceType)) + std::to_string(mDeviceID);
}

DInputDevice::~DInputDevice()
{
   // Runs while mDevice still exists; the members are destroyed only after this body.
   unacquire();
}

bool DInputDevice::create(InputBackend& backend)
{
   InputResult result = InputResult::Ok;
   mDevice = backend.createDevice(mInstance, result);
   if (!mDevice)
   {
      Con::errorf("  CreateDevice failed for the %s input device!", mName.c_str());
      return false;
   }
   if (mDevice->getCapabilities(mCaps) != InputResult::Ok)
   {
      Con::errorf("  Failed to get the capabilities of the %s input device.", mName.c_str());
      return false;
   }
   // A device whose objects cannot be listed is still kept, with no objects and without a data
   // format or buffer size being set.
   if (!enumerateObjects())
      return true;

   InputDataFormat format;
   format.dataSize = mDataSize;
   // Mouse axes report movement rather than position, which is why buildEvent passes their values
   // on unscaled.
   format.relativeAxes = mDeviceType == MouseDeviceType;
   for (U32 i = 0; i < mObjectCount; ++i)
      format.objects.push_back({mObjectInstances[i].id, mObjectOffsets[i]});
   if (mDevice->setDataFormat(format) != InputResult::Ok)
   {
      Con::errorf("  Failed to set the data format for the %s input device.", mName.c_str());
      return false;
   }
   if (mDevice->setBufferSize(mCaps.polled ? mDataSize : BufferedRecordCount) != InputResult::Ok)
   {
      Con::errorf("  Failed to set the buffer size property for the %s input device.", mName.c_str());
      return false;
   }
   if (mDeviceType == MouseDeviceType && mDevice->setRelativeAxisMode() != InputResult::Ok)
   {
      Con::errorf("  Failed to set relative axis mode for the %s input device.", mName.c_str());
      return false;
   }
   Con::printf("   %s input device created.", mName.c_str());
   return true;
}

bool DInputDevice::enumerateObjects()
{
   const U32 counted = mCaps.axes + mCaps.buttons + mCaps.hats;
   // Objects count once they are listed: a device whose list fails reads as none.
   mObjectCount = 0;
   // Four bytes per object is an upper bound: an axis or hat takes 4, and a button takes 1 plus at
   // most 3 bytes of padding before the next aligned value.
   mDataSize = counted * 4;
   mEnumeratedCount = 0;
   mNextOffset = 0;
   if (mCaps.polled)
   {
      mPollBuffers[0].assign(mDataSize, 0);
      mPollBuffers[1].assign(mDataSize, 0);
   }

   std::vector<InputObjectInstance> listed;
   if (mDevice->enumerateObjects(listed) != InputResult::Ok)
      return false;
   // Only as many objects as the capabilities counted have room in the state block.
   for (const InputObjectInstance& object : listed)
   {
      if (object.kind == InputObjectKind::Unknown)
         continue;
      if (mEnumeratedCount >= counted)
         break;
      // Four-byte values start on a multiple of 4, while buttons and keys are packed byte by byte.
      // A button, an axis and two more buttons land at 0, 4, 8 and 9.
      if (!(object.typeFlags & InputObjectButton))
         mNextOffset = (mNextOffset + 3) & ~3u;
      mObjectInstances.push_back(object);
      mObjectOffsets.push_back(mNextOffset);
      mNextOffset += (object.typeFlags & InputObjectButton) ? 1 : 4;
      ++mEnumeratedCount;
   }
   mObjectCount = mEnumeratedCount;

   U32 kindCounts[U32(InputObjectKind::Unknown)] = {};
   U32 otherCount = 0;
   mObjectInfo.resize(mObjectCount);
   for (U32 i = 0; i < mObjectCount; ++i)
   {
      const InputObjectInstance& object = mObjectInstances[i];
      DeviceObjectInfo& info = mObjectInfo[i];
      // The two extremes mean that no range is known. They stay in place for buttons, keys and
      // hats, and for an axis whose range query fails; buildEvent then reports the raw value.
      info.minimum = INT_MIN;
      info.maximum = INT_MAX;
      bool askRange = false;
      switch (object.kind)
      {
      case InputObjectKind::Button:
         info.type = ButtonObject;
         info.code = U16(InputEvent::FirstButtonCode + object.instance);
         break;
      case InputObjectKind::Hat:
         info.type = HatObject;
         info.code = U16(object.instance);
         break;
      case InputObjectKind::Key:
         info.type = KeyObject;
         info.code = Input::scanCodeToKeyCode(object.instance);
         break;
      case InputObjectKind::Other:
         info.type = IgnoredObject;
         info.code = U16(otherCount++);
         askRange = true;
         break;
      default:
         // Relies on the axis kinds and the axis object types having the same order: XAxis is kind
         // 0 and gives 523, Slider is kind 6 and gives 529. The code numbers the axes within a
         // kind, so a second slider gets code 1.
         info.type = U16(XAxisObject + U16(object.kind));
         info.code = U16(kindCounts[U32(object.kind)]++);
         askRange = true;
         break;
      }
      S32 minimum = 0;
      S32 maximum = 0;
      if (askRange && mDevice->getRange(object.id, minimum, maximum) == InputResult::Ok)
      {
         info.minimum = minimum;
         info.maximum = maximum;
      }
   }
   return true;
}

// ---- Acquisition -------------------------------------------------------------------

bool DInputDevice::acquire()
{
   if (!mDevice)
      return false;
   if (mAcquired)
      return true;
   const InputResult result = mDevice->acquire();
   if (result != InputResult::Ok)
   {
      Con::warnf("%s input device NOT acquired: %s", mName.c_str(), acquireFailureText(result));
      return false;
   }
   Con::printf("%s input device acquired.", mName.c_str());
   mAcquired = true;
   // Changes made while the device was released left no records here, so the first buffered pass
   // has to compare the keyboard's whole state first.
   if (!mCaps.polled)
      mNeedSync = true;
   return true;
}

bool DInputDevice::unacquire()
{
   if (!mDevice)
      return false;
   if (!mAcquired)
      return true;
   // On failure mAcquired stays true, so the device still counts as held and a later call tries
   // again.
   if (mDevice->unacquire() != InputResult::Ok)
   {
      Con::warnf("%s input device NOT unacquired.", mName.c_str());
      return false;
   }
   Con::printf("%s input device unacquired.", mName.c_str());
   mAcquired = false;
   return true;
}

// ---- Reading -----------------------------------------------------------------------

bool DInputDevice::process()
{
   if (!mAcquired)
      return false;
   return mCaps.polled ? processPolled() : processAsync();
}

void DInputDevice::handleLostDevice(InputResult result)
{
   // The device stays released until someone calls acquire() again. After InputLost one attempt is
   // made at once.
   if (result == InputResult::NotAcquired)
      mAcquired = false;
   else if (result == InputResult::InputLost)
   {
      // Must be cleared first, because acquire() returns early while the flag is set.
      mAcquired = false;
      acquire();
   }
}

S32 DInputDevice::findObjectAtOffset(U32 offset) const
{
   // Offsets are unique, since each object moves the next offset on by at least one byte, so the
   // first match is the only one.
   for (U32 i = 0; i < mObjectCount; ++i)
      if (mObjectOffsets[i] == offset)
         return S32(i);
   return -1;
}

bool DInputDevice::processAsync()
{
   // Goes before the records so that key changes missed earlier are posted ahead of newer ones.
   if (mNeedSync && mDeviceType == KeyboardDeviceType)
      syncKeyboardState();
   mNeedSync = false;
   // The events of the sync run script, which may have released the device.
   if (!mAcquired)
      return true;

   InputDataRecord records[BufferedRecordCount];
   U32 asked = BufferedRecordCount;
   for (;;)
   {
      U32 count = asked;
      const InputResult result = mDevice->getData(records, count);
      if (result != InputResult::Ok && result != InputResult::BufferOverflow)
      {
         if (result == InputResult::InvalidParameter)
            Con::errorf("DInputDevice::processAsync -- Invalid parameter passed to GetDeviceData of the %s input device!",
                        mName.c_str());
         handleLostDevice(result);
         return false;
      }
      // Keeps the loop below inside the records array whatever count the device reports.
      if (count > BufferedRecordCount)
         count = BufferedRecordCount;
      for (U32 i = 0; i < count && mAcquired; ++i)
      {
         // A record for an offset no object has is not ours to guess at.
         const S32 object = findObjectAtOffset(records[i].offset);
         // A record holds no earlier value, so the new one is passed twice. Only hats need the old
         // value, and for buffered devices buildEvent takes it from mLastHatValue.
         if (object >= 0)
            buildEvent(U32(object), records[i].data, records[i].data);
      }
      // The records that did arrive have been handled above. A lost one may have been a key
      // release, so the next pass compares the keyboard's state again.
      if (result == InputResult::BufferOverflow)
      {
         Con::errorf("DInputDevice::processAsync -- %s input device's event buffer overflowed!", mName.c_str());
         mNeedSync = true;
      }
      if (count == 0 || !mAcquired)
         return true;
      // The next request is no larger than the last delivery: after 128 asked and 5 received, 5
      // are asked for. The loop ends when a read brings nothing.
      asked = count;
   }
}

bool DInputDevice::processPolled()
{
   // The two buffers take turns: mPreviousState runs -1, 0, 1, 0, so current is 0, 1, 0, 1. A
   // failed read leaves mPreviousState alone, and the next good one is compared with the last good
   // state.
   const U32 current = mPreviousState == 0 ? 1 : 0;
   std::vector<U8>& state = mPollBuffers[current];
   InputResult result = mDevice->poll();
   if (result == InputResult::Ok)
      result = mDevice->getState(mDataSize, state.data());
   if (result != InputResult::Ok)
   {
      switch (result)
      {
      case InputResult::Pending:
         Con::warnf("DInputDevice::processPolled -- Data not yet available for the %s input device!", mName.c_str());
         break;
      case InputResult::NotAcquired:
         Con::errorf("DInputDevice::processPolled -- GetDeviceState called when %s input device is not acquired!",
                     mName.c_str());
         break;
      case InputResult::InvalidParameter:
         Con::errorf("DInputDevice::processPolled -- invalid parameter passed to GetDeviceState on %s input device!",
                     mName.c_str());
         break;
      default:
         break;
      }
      handleLostDevice(result);
      return false;
   }

   // The first poll has nothing to compare with: buttons and hats only set their starting state,
   // while axes are reported at once. The index survives a release, so a button let go in the
   // meantime shows up as a change on the next successful poll.
   const U8* previous = mPreviousState >= 0 ? mPollBuffers[mPreviousState].data() : nullptr;
   // Events run script; once it releases the device, the rest of this read is dropped.
   for (U32 i = 0; i < mObjectCount && mAcquired; ++i)
   {
      const U32 offset = mObjectOffsets[i];
      const DeviceObjectInfo& info = mObjectInfo[i];
      if (info.type == ButtonObject || info.type == KeyObject)
      {
         if (previous && state[offset] != previous[offset])
            buildEvent(i, state[offset], previous[offset]);
         continue;
      }
      U32 value = 0;
      // Copied out because the block is an array of bytes, which must not be read through a U32
      // pointer.
      std::memcpy(&value, &state[offset], sizeof(value));
      if (info.type == HatObject)
      {
         if (!previous)
            continue;
         U32 old = 0;
         std::memcpy(&old, &previous[offset], sizeof(old));
         // Only the low 16 bits are compared, the same ones that tell whether the hat is centred.
         // A turn from 0 to 1000 passes here, but buildHatEvents finds up both times and posts
         // nothing.
         if ((value & 0xFFFF) != (old & 0xFFFF))
            buildEvent(i, value, old);
         continue;
      }
      buildEvent(i, value, value);
   }
   mPreviousState = S32(current);
   return true;
}

void DInputDevice::syncKeyboardState()
{
   std::vector<U8> state(mDataSize, 0);
   const InputResult result = mDevice->getState(mDataSize, state.data());
   if (result != InputResult::Ok)
   {
      const char* reason = "Unknown Error";
      switch (result)
      {
      case InputResult::Pending: reason = "E_PENDING"; break;
      case InputResult::NotAcquired: reason = "DIERR_NOTACQUIRED"; break;
      case InputResult::InputLost: reason = "DIERR_INPUTLOST"; break;
      case InputResult::InvalidParameter: reason = "DIERR_INVALIDPARAM"; break;
      default: break;
      }
      Con::errorf("DInputDevice::syncKeyboardState - %s", reason);
      return;
   }
   for (U32 i = 0; i < mObjectCount && mAcquired; ++i)
   {
      if (mObjectInfo[i].type != KeyObject)
         continue;
      const U32 scanCode = mObjectInstances[i].instance & 0xFF;
      const U8 remembered = gKeyDown[scanCode] ? PressedBit : 0;
      const U8 now = state[mObjectOffsets[i]] & PressedBit;
      // Posts the press or release that was missed. If Left Shift was let go while the device was
      // released, the table says 0x80 and the device 0, so a Break goes out and the modifier bit
      // is cleared.
      if (now != remembered)
         buildEvent(i, now, remembered);
   }
}

// ---- Events ------------------------------------------------------------------------

void DInputDevice::buildEvent(U32 objectIndex, U32 newValue, U32 oldValue)
{
   const DeviceObjectInfo& info = mObjectInfo[objectIndex];
   if (info.type == IgnoredObject)
      return;
   InputEvent event;
   event.deviceType = mDeviceType;
   event.deviceInstance = mDeviceID;
   event.objectType = info.type;
   event.objectCode = info.code;
   event.modifier = gModifierKeys;

   switch (info.type)
   {
   case ButtonObject:
   case KeyObject:
   {
      const bool make = (newValue & PressedBit) != 0;
      event.action = make ? InputEvent::Make : InputEvent::Break;
      event.value = make ? 1.0f : 0.0f;
      // Done before posting, so that handlers already see the new key and modifier state and the
      // event carries its character.
      if (info.type == KeyObject && mDeviceType == KeyboardDeviceType)
         updateKeyboardState(event, mObjectInstances[objectIndex].instance, make);
      postInputEvent(event);
      return;
   }
   case HatObject:
      // A polled device supplies the old value from its previous buffer; a buffered one has to
      // remember it between records.
      buildHatEvents(info, newValue, mCaps.polled ? oldValue : mLastHatValue);
      if (!mCaps.polled)
         mLastHatValue = newValue;
      return;
   default:
      break;
   }
   if (info.type < XAxisObject || info.type > SliderObject)
      return;

   event.action = InputEvent::Move;
   const S32 value = S32(newValue);
   // A known range is mapped to -1 through 1: with 0 to 1000, a value of 750 gives (1500 - 0 -
   // 1000) / 1000 = 0.5. The sums are done in floating point because they could overflow 32 bits.
   if (mDeviceType == MouseDeviceType || info.minimum == INT_MIN || info.maximum == INT_MAX)
      event.value = F32(value);
   else if (info.maximum == info.minimum)
      event.value = 0.0f; // a range of one value has no position in it
   else
      event.value = F32((2.0 * value - F64(info.minimum) - F64(info.maximum)) / (F64(info.maximum) - F64(info.minimum)));
   postInputEvent(event);
}

void DInputDevice::buildHatEvents(const DeviceObjectInfo& info, U32 newValue, U32 oldValue)
{
   const S32 oldDirection = hatDirection(oldValue);
   const S32 newDirection = hatDirection(newValue);
   if (oldDirection == newDirection)
      return;
   const U16 offset = info.code == 0 ? 0 : LaterHatOffset;
   InputEvent event;
   event.deviceType = mDeviceType;
   event.deviceInstance = mDeviceID;
   event.objectType = info.type;
   event.modifier = gModifierKeys;
   // The old direction is released before the new one is pressed, so up to right on hat 0 posts
   // Break 518, then Make 521. Leaving or reaching the centre posts just one of the two.
   if (oldDirection >= 0)
   {
      event.objectCode = U16(HatCodes[oldDirection] + offset);
      event.action = InputEvent::Break;
      event.value = 0.0f;
      postInputEvent(event);
   }
   if (newDirection >= 0)
   {
      event.objectCode = U16(HatCodes[newDirection] + offset);
      event.action = InputEvent::Make;
      event.value = 1.0f;
      postInputEvent(event);
   }
}

void DInputDevice::updateKeyboardState(InputEvent& event, U32 scanCode, bool make)
{
   gKeyDown[scanCode & 0xFF] = make ? 1 : 0;
   U8 bit = 0;
   switch (event.objectCode)
   {
   case KEY_LCONTROL: bit = ModLControl; break;
   case KEY_RCONTROL: bit = ModRControl; break;
   case KEY_LALT: bit = ModLAlt; break;
   case KEY_RALT: bit = ModRAlt; break;
   case KEY_LSHIFT: bit = ModLShift; break;
   case KEY_RSHIFT: bit = ModRShift; break;
   default: break;
   }
   if (bit)
   {
      // Left and right keys have bits of their own, so releasing one Shift key does not clear the
      // bit of the other.
      gModifierKeys = make ? U8(gModifierKeys | bit) : U8(gModifierKeys & ~bit);
      Platform::setModifierKeys(gModifierKeys);
      // A modifier key's own event carries no modifiers, not even others held at the time, so it
      // looks the same in every combination.
      event.modifier = 0;
      event.ascii = KeyLayoutSource::getAscii(event.objectCode, KeyLayoutSource::LowerState);
      return;
   }
   event.modifier = gModifierKeys;
   U32 state = KeyLayoutSource::LowerState;
   // Shift wins over Control and Alt: with Shift and Control both held, the upper-case character
   // is looked up.
   if (gModifierKeys & ModShift)
      state = KeyLayoutSource::UpperState;
   else if (gModifierKeys & (ModControl | ModAlt))
      state = KeyLayoutSource::CtrlAltState;
   event.ascii = KeyLayoutSource::getAscii(event.objectCode, state);
}

std::string DInputDevice::getJoystickAxesString() const
{
   if (mDeviceType != JoystickDeviceType)
      return "";
   static const char* const AxisLetters[] = {"X", "Y", "Z", "R", "U", "V", "S"};
   // The number comes from the capabilities, the letters from the listed objects in device order.
   // Type 526 is index 3, "R"; a stick with an X and a Y axis gives "2\tX\tY".
   std::string text = std::to_string(mCaps.axes);
   for (U32 i = 0; i < mObjectCount; ++i)
   {
      const U16 type = mObjectInfo[i].type;
      if (type >= XAxisObject && type <= SliderObject)
         text += std::string("\t") + AxisLetters[type - XAxisObject];
   }
   return text;
}
