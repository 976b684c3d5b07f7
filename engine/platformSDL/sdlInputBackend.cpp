/*
 * Offers the keyboard, the mouse and joysticks to the input layer through SDL. The backend lists
 * devices and creates them; the caller then sets a data format, which says at which offset each
 * object's value goes, and acquires the device. Keyboard and mouse share BufferedDevice: an SDL
 * event watch calls take, which queues changes through record until getData collects them.
 * Joysticks have no queue: poll refreshes SDL's values and getState copies them out. SDL is
 * touched as late as possible, so a start that finds no sign of a joystick does not load it.
 */
#include "platformSDL/sdlInputBackend.h"

#include "platformSDL/keyCodes.h"
#include "platformSDL/sdlEvents.h"
#include "platformSDL/sdlLibrary.h"

#include <dirent.h>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <string_view>

namespace
{
// The high bit marks a button or key as down, both in a state block and in a queued record.
constexpr U8 Pressed = 0x80;
constexpr U32 HatCentred = 0xFFFFFFFF;
constexpr U32 WheelStep = 120; ///< one wheel notch, as window wheel messages count it

/// Where the format placed each of a device's objects.
class ObjectOffsets
{
public:
   // A new format replaces the old one completely. Entries that start at or past the end of the
   // data are left out, so find treats their objects as absent; if an object is named twice, its
   // last offset counts.
   void set(const InputDataFormat& format, U32 dataSize)
   {
      mOffsets.clear();
      for (const InputDataFormat::Entry& entry : format.objects)
         if (entry.offset < dataSize)
            mOffsets[entry.objectId] = entry.offset;
   }
   /// False when the object has no place in the format.
   bool find(U32 objectId, U32& offset) const
   {
      auto found = mOffsets.find(objectId);
      if (found == mOffsets.end())
         return false;
      offset = found->second;
      return true;
   }
   const std::map<U32, U32>& all() const { return mOffsets; }

private:
   std::map<U32, U32> mOffsets;
};

// ---- Buffered devices --------------------------------------------------------------

/// A device whose changes arrive as SDL events while it is acquired: it watches SDL's
/// events only then, so a device never acquired never needs SDL.
class BufferedDevice : public InputBackendDevice
{
public:
   ~BufferedDevice() override
   {
      // This runs after the derived part is gone, when onAcquire and take can no longer reach it.
      // The derived destructors therefore call unacquire themselves, and this check is for a class
      // that does not.
      if (mAcquired)
         sdl().DelEventWatch(watch, this);
   }

   InputResult setDataFormat(const InputDataFormat& format) override
   {
      mOffsets.set(format, format.dataSize);
      return InputResult::Ok;
   }
   InputResult setBufferSize(U32 records) override
   {
      mCapacity = records;
      return InputResult::Ok;
   }
   // Accepted without doing anything, because the mouse axes are relative already and keys have no
   // axis mode.
   InputResult setRelativeAxisMode() override { return InputResult::Ok; }
   InputResult getRange(U32, S32&, S32&) override { return InputResult::InvalidParameter; }
   // There is nothing to fetch here, as changes arrive through the watch.
   InputResult poll() override { return mAcquired ? InputResult::Ok : InputResult::NotAcquired; }
   InputResult getState(U32 size, U8* state) override
   {
      if (!mAcquired)
         return InputResult::NotAcquired;
      // Objects that fillState does not set read as zero. The mouse does not override it, so its
      // block is all zeros and its changes come through getData alone.
      std::memset(state, 0, size);
      fillState(size, state);
      return InputResult::Ok;
   }
   InputResult acquire() override
   {
      clearQueue();
      // Acquiring again empties the queue but must not add a second watch, or each event would be
      // recorded twice.
      if (!mAcquired)
         sdl().AddEventWatch(watch, this);
      mAcquired = true;
      onAcquire(true);
      return InputResult::Ok;
   }
   InputResult unacquire() override
   {
      if (mAcquired)
      {
         // The hook runs while the device still counts as acquired. The queue is emptied last,
         // once the watch is gone and can no longer refill it.
         onAcquire(false);
         sdl().DelEventWatch(watch, this);
      }
      mAcquired = false;
      clearQueue();
      return InputResult::Ok;
   }
   // On entry count is the room in records, on return the number filled in. With a buffer of 16
   // and 18 changes, the last 2 are lost: a call with room for 10 returns 10 records and
   // BufferOverflow, and the next returns the other 6 and Ok. The records are valid in both cases.
   InputResult getData(InputDataRecord* records, U32& count) override
   {
      if (!mAcquired)
      {
         count = 0;
         return InputResult::NotAcquired;
      }
      U32 taken = 0;
      while (taken < count && !mQueue.empty())
      {
         records[taken++] = mQueue.front();
         mQueue.pop_front();
      }
      count = taken;
      const bool overflowed = mOverflowed;
      mOverflowed = false;
      return overflowed ? InputResult::BufferOverflow : InputResult::Ok;
   }

protected:
   /// The device's share of SDL's events (called for every event while it exists).
   virtual void take(const SDL_Event& event) = 0;
   /// Fills the state block beyond zeros, for devices that know their state.
   virtual void fillState(U32, U8*) {}
   // Called with true on each acquire, after the watch is in place, and with false before the
   // watch is removed.
   virtual void onAcquire(bool) {}

   /// Queues the object's new value; a full buffer loses it and reports the loss.
   void record(U32 objectId, U32 data)
   {
      U32 offset = 0;
      // An object that the format does not place is dropped silently and does not count as an
      // overflow.
      if (!mAcquired || !mOffsets.find(objectId, offset))
         return;
      // A full queue refuses the new change and keeps the older ones, so what getData returns is
      // an unbroken run from the start.
      if (mQueue.size() >= mCapacity)
      {
         mOverflowed = true;
         return;
      }
      mQueue.push_back({offset, data});
   }
   ObjectOffsets mOffsets;

private:
   // SDL passes back the pointer given to AddEventWatch; DelEventWatch needs the same function and
   // pointer to find the entry. SDL ignores the result of a watch, so returning 1 filters nothing.
   static int SDLCALL watch(void* self, SDL_Event* event)
   {
      static_cast<BufferedDevice*>(self)->take(*event);
      return 1;
   }

   // The overflow mark goes with the records, so a loss during one acquisition is not reported in
   // the next.
   void clearQueue()
   {
      mQueue.clear();
      mOverflowed = false;
   }

   bool mAcquired = false;
   std::deque<InputDataRecord> mQueue;
   // Until setBufferSize is called there is no room, so a change to a placed object is refused and
   // marked as an overflow.
   U32 mCapacity = 0;
   bool mOverflowed = false;
};

/// The system keyboard: one key object per scan code the key tables know.
class SDLKeyboard final : public BufferedDevice
{
public:
   // The scan code doubles as the object ID, which lets take and fillState look up offsets with it
   // directly. Counting starts at 1 because 0 means no key.
   SDLKeyboard()
   {
      for (U32 scanCode = 1; scanCode < 256; ++scanCode)
         if (Input::scanCodeToKeyCode(scanCode))
            mKeys.push_back({InputObjectKind::Key, InputObjectPushButton, scanCode, scanCode});
   }
   // Must happen here, while take still exists for the watch to call.
   ~SDLKeyboard() override { unacquire(); }

   InputResult getCapabilities(InputDeviceCaps& caps) override
   {
      caps = InputDeviceCaps{0, U32(mKeys.size()), 0, false};
      return InputResult::Ok;
   }
   InputResult enumerateObjects(std::vector<InputObjectInstance>& objects) override
   {
      objects = mKeys;
      return InputResult::Ok;
   }

private:
   void take(const SDL_Event& event) override
   {
      // A held key sends repeated key-down events; skipping them leaves one record for the press
      // and one for the release.
      if ((event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) || event.key.repeat)
         return;
      if (const U8 scanCode = SDLEvents::scanCodeOf(event.key.keysym.scancode))
         record(scanCode, event.type == SDL_KEYDOWN ? Pressed : 0);
   }
   void fillState(U32 size, U8* state) override
   {
      int count = 0;
      const Uint8* keys = sdl().GetKeyboardState(&count);
      // SDL's array is indexed by its own scan codes. Only keys that are down are written, because
      // two SDL keys can share one scan code (backslash and the non-US hash are both 0x2B), and
      // the one that is up must not clear the other's mark.
      for (int i = 0; keys && i < count; ++i)
      {
         U32 offset = 0;
         const U8 scanCode = keys[i] ? SDLEvents::scanCodeOf(U32(i)) : 0;
         if (scanCode && mOffsets.find(scanCode, offset) && offset < size)
            state[offset] = Pressed;
      }
   }

   std::vector<InputObjectInstance> mKeys;
};

/// The system mouse: x, y and the wheel as relative axes, then five buttons.
class SDLMouse final : public BufferedDevice
{
public:
   // These IDs tie enumerateObjects, the data format and the records of take together; the five
   // buttons take 3 to 7.
   enum ObjectId : U32
   {
      XId = 0,
      YId = 1,
      WheelId = 2,
      FirstButtonId = 3,
   };
   static constexpr U32 ButtonCount = 5;

   // Calling unacquire here rather than leaving it to the base destructor lets onAcquire(false)
   // run and give the pointer back.
   ~SDLMouse() override { unacquire(); }

   InputResult getCapabilities(InputDeviceCaps& caps) override
   {
      caps = InputDeviceCaps{3, ButtonCount, 0, false};
      return InputResult::Ok;
   }
   InputResult enumerateObjects(std::vector<InputObjectInstance>& objects) override
   {
      objects.push_back({InputObjectKind::XAxis, InputObjectRelativeAxis, 0, XId});
      objects.push_back({InputObjectKind::YAxis, InputObjectRelativeAxis, 0, YId});
      objects.push_back({InputObjectKind::ZAxis, InputObjectRelativeAxis, 0, WheelId});
      for (U32 i = 0; i < ButtonCount; ++i)
         objects.push_back({InputObjectKind::Button, InputObjectPushButton, i, FirstButtonId + i});
      return InputResult::Ok;
   }

private:
   /// Relative mode: the pointer stays put and every movement is reported.
   void onAcquire(bool acquired) override
   {
      // Relative mode belongs to SDL's video part, so it is left alone while that is not running.
      if (SDLLibrary::wasInit(SDL_INIT_VIDEO))
         sdl().SetRelativeMouseMode(acquired ? SDL_TRUE : SDL_FALSE);
   }

   /// SDL's button numbers (left, middle, right, x1, x2) as the engine's (left, right,
   /// middle, ...).
   static S32 buttonIndex(U8 sdlButton)
   {
      // The results must stay below ButtonCount, since they are added to FirstButtonId; -1 makes
      // take ignore the button.
      switch (sdlButton)
      {
      case SDL_BUTTON_LEFT: return 0;
      case SDL_BUTTON_RIGHT: return 1;
      case SDL_BUTTON_MIDDLE: return 2;
      case SDL_BUTTON_X1: return 3;
      case SDL_BUTTON_X2: return 4;
      default: return -1;
      }
   }

   void take(const SDL_Event& event) override
   {
      switch (event.type)
      {
      case SDL_MOUSEMOTION:
         // SDL also turns touches into mouse events; these are kept out here and for the buttons
         // below.
         if (event.motion.which == SDL_TOUCH_MOUSEID)
            break;
         // Each axis gets its own record, and only if it moved. The cast keeps the bits of a
         // negative step: -3 is stored as 0xFFFFFFFD and reads as -3 again when taken as signed.
         if (event.motion.xrel)
            record(XId, U32(event.motion.xrel));
         if (event.motion.yrel)
            record(YId, U32(event.motion.yrel));
         break;
      case SDL_MOUSEWHEEL:
      {
         const S32 notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
         // Two notches towards the user give -240. No limit is needed as in the window message,
         // because the record has 32 bits for the value.
         if (notches)
            record(WheelId, U32(notches * S32(WheelStep)));
         break;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
      {
         const S32 index = buttonIndex(event.button.button);
         if (index >= 0 && event.button.which != SDL_TOUCH_MOUSEID)
            record(FirstButtonId + U32(index), event.type == SDL_MOUSEBUTTONDOWN ? Pressed : 0);
         break;
      }
      default:
         break;
      }
   }
};

// ---- Joysticks ---------------------------------------------------------------------

/// One SDL joystick, polled. Its objects are the axes (the first six as x, y, z and
/// the rotations, the rest as sliders), the buttons and the hat switches.
class SDLJoystick final : public InputBackendDevice
{
public:
   // IDs fall into ranges: axes from 0, buttons from 0x1000, hats from 0x2000. Button 3 is 0x1003.
   // Code that sorts an ID by range has to test the highest range first.
   static constexpr U32 FirstButtonId = 0x1000;
   static constexpr U32 FirstHatId = 0x2000;

   // The device takes over the open joystick and closes it in its destructor.
   explicit SDLJoystick(SDL_Joystick* joystick) : mJoystick(joystick) {}
   ~SDLJoystick() override { sdl().JoystickClose(mJoystick); }

   InputResult getCapabilities(InputDeviceCaps& caps) override
   {
      // SDL reports errors as negative counts; raising them to 0 keeps the cast from turning them
      // into huge numbers.
      caps.axes = U32(std::max(0, sdl().JoystickNumAxes(mJoystick)));
      caps.buttons = U32(std::max(0, sdl().JoystickNumButtons(mJoystick)));
      caps.hats = U32(std::max(0, sdl().JoystickNumHats(mJoystick)));
      caps.polled = true;
      return InputResult::Ok;
   }
   InputResult enumerateObjects(std::vector<InputObjectInstance>& objects) override
   {
      InputDeviceCaps caps;
      getCapabilities(caps);
      static const InputObjectKind AxisKinds[] = {InputObjectKind::XAxis,  InputObjectKind::YAxis,
                                                  InputObjectKind::ZAxis,  InputObjectKind::RxAxis,
                                                  InputObjectKind::RyAxis, InputObjectKind::RzAxis};
      for (U32 i = 0; i < caps.axes; ++i)
      {
         // Sliders are numbered from 0 again: axis 7 becomes slider 1, while its object ID stays
         // 7.
         const bool named = i < 6;
         objects.push_back({named ? AxisKinds[i] : InputObjectKind::Slider, InputObjectAbsoluteAxis,
                            named ? 0 : i - 6, i});
      }
      for (U32 i = 0; i < caps.buttons; ++i)
         objects.push_back({InputObjectKind::Button, InputObjectPushButton, i, FirstButtonId + i});
      for (U32 i = 0; i < caps.hats; ++i)
         objects.push_back({InputObjectKind::Hat, InputObjectHat, i, FirstHatId + i});
      return InputResult::Ok;
   }
   InputResult setDataFormat(const InputDataFormat& format) override
   {
      mOffsets.set(format, format.dataSize);
      mDataSize = format.dataSize;
      return InputResult::Ok;
   }
   InputResult setBufferSize(U32) override { return InputResult::Ok; }
   InputResult setRelativeAxisMode() override { return InputResult::InvalidParameter; }
   // The range is the same for all axes, since SDL scales them to signed 16 bits; buttons and hats
   // have none.
   InputResult getRange(U32 objectId, S32& minimum, S32& maximum) override
   {
      if (objectId >= FirstButtonId)
         return InputResult::InvalidParameter;
      minimum = SDL_JOYSTICK_AXIS_MIN;
      maximum = SDL_JOYSTICK_AXIS_MAX;
      return InputResult::Ok;
   }
   InputResult acquire() override
   {
      // An unplugged joystick cannot be acquired, though its SDL handle stays open until the
      // destructor.
      if (!sdl().JoystickGetAttached(mJoystick))
         return InputResult::Failed;
      mAcquired = true;
      return InputResult::Ok;
   }
   InputResult unacquire() override
   {
      mAcquired = false;
      return InputResult::Ok;
   }
   InputResult poll() override
   {
      if (!mAcquired)
         return InputResult::NotAcquired;
      // Refreshes the values that getState reads, so a caller polls first and then asks for the
      // state.
      sdl().JoystickUpdate();
      if (!sdl().JoystickGetAttached(mJoystick))
         return InputResult::InputLost;
      return InputResult::Ok;
   }
   InputResult getState(U32 size, U8* state) override
   {
      if (!mAcquired)
         return InputResult::NotAcquired;
      // The block must be at least as large as the format that the offsets were made for.
      if (size < mDataSize)
         return InputResult::InvalidParameter;
      std::memset(state, 0, size);
      // Hats are tested before buttons, as hat IDs also lie above FirstButtonId. A button fills
      // one byte, a hat or an axis four. Axis values are widened with their sign, so -32768 is
      // stored as 0xFFFF8000.
      for (const auto& [id, offset] : mOffsets.all())
      {
         if (id >= FirstHatId)
            store(state, size, offset, hatValue(sdl().JoystickGetHat(mJoystick, int(id - FirstHatId))));
         else if (id >= FirstButtonId)
         {
            if (offset < size)
               state[offset] = sdl().JoystickGetButton(mJoystick, int(id - FirstButtonId)) ? Pressed : 0;
         }
         else
            store(state, size, offset, U32(S32(sdl().JoystickGetAxis(mJoystick, int(id)))));
      }
      return InputResult::Ok;
   }
   InputResult getData(InputDataRecord*, U32& count) override
   {
      // Nothing is ever queued for a joystick, so the count is cleared and the caller has to use
      // getState.
      count = 0;
      return InputResult::InvalidParameter;
   }

private:
   static void store(U8* state, U32 size, U32 offset, U32 value)
   {
      // The whole value must fit: in a block of 16 bytes offset 12 is written and 13 is not.
      // memcpy allows offsets that are not aligned.
      if (offset + sizeof(value) <= size)
         std::memcpy(state + offset, &value, sizeof(value));
   }
   /// SDL's hat bits as hundredths of a degree clockwise from up.
   static U32 hatValue(Uint8 hat)
   {
      switch (hat)
      {
      case SDL_HAT_UP: return 0;
      case SDL_HAT_RIGHTUP: return 4500;
      case SDL_HAT_RIGHT: return 9000;
      case SDL_HAT_RIGHTDOWN: return 13500;
      case SDL_HAT_DOWN: return 18000;
      case SDL_HAT_LEFTDOWN: return 22500;
      case SDL_HAT_LEFT: return 27000;
      case SDL_HAT_LEFTUP: return 31500;
      // The centred position and combinations that are not one of the eight directions end here.
      default: return HatCentred;
      }
   }

   SDL_Joystick* mJoystick;
   ObjectOffsets mOffsets;
   U32 mDataSize = 0;
   bool mAcquired = false;
};

// ---- The backend ---------------------------------------------------------------------

/// Whether the folder holds an entry whose name starts with the prefix.
bool hasEntry(const char* folder, std::string_view prefix)
{
   DIR* directory = ::opendir(folder);
   // A folder that is missing or cannot be read counts as holding no entry.
   if (!directory)
      return false;
   bool found = false;
   while (const dirent* entry = ::readdir(directory))
   {
      const std::string_view name = entry->d_name;
      // An empty prefix matches any name, so without the first two tests "." and ".." would make
      // an empty folder look as if it held a device.
      if (name != "." && name != ".." && name.substr(0, prefix.size()) == prefix)
      {
         found = true;
         break;
      }
   }
   ::closedir(directory);
   return found;
}

/// Whether SDL could find a joystick. It looks among the input device nodes, the raw HID
/// ones and the devices SDL_JOYSTICK_DEVICE names, or has virtual ones attached, which
/// needs SDL loaded already. Where none of that is, it finds none, and SDL need not be
/// loaded to learn it.
bool mayFindJoysticks()
{
   return SDLLibrary::isLoaded() || std::getenv("SDL_JOYSTICK_DEVICE") || hasEntry("/dev/input", "") ||
          hasEntry("/dev", "hidraw");
}

class SDLInputBackend final : public InputBackend
{
public:
   /// SDL's joysticks start only where SDL could find one; keyboard and mouse need
   /// nothing started (their events come with the window's).
   bool start() override
   {
      if (mStarted)
         return true;
      if (mayFindJoysticks())
      {
         // The hint is set before the joystick part starts and lets joystick input arrive while
         // the window is not in focus.
         sdl().SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
         // On failure both flags stay false, so a later start tries again and stop has nothing to
         // undo.
         if (sdl().InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_EVENTS) != 0)
            return false;
         mJoysticksStarted = true;
      }
      mStarted = true;
      return true;
   }
   void stop() override
   {
      // SDL counts the starts of each part, so one quit must match one successful start. The
      // separate flag also keeps stop from touching SDL when no joystick part was started.
      if (mJoysticksStarted)
         sdl().QuitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_EVENTS);
      mJoysticksStarted = false;
      mStarted = false;
   }
   ~SDLInputBackend() override { stop(); }

   std::vector<InputDeviceInstance> enumerateDevices(InputDeviceKind kind) override
   {
      std::vector<InputDeviceInstance> list;
      switch (kind)
      {
      case InputDeviceKind::Keyboard:
         list.push_back({InputDeviceKind::Keyboard, 0, "System keyboard"});
         break;
      case InputDeviceKind::Mouse:
         list.push_back({InputDeviceKind::Mouse, 0, "System mouse"});
         break;
      case InputDeviceKind::Joystick:
         // The flag is tested first, so listing joysticks does not reach SDL when start found no
         // sign of one.
         for (int i = 0; mJoysticksStarted && i < sdl().NumJoysticks(); ++i)
         {
            // SDL may have no name for a joystick; it is listed all the same. The index stored
            // beside the name is what createDevice hands back to JoystickOpen.
            const char* name = sdl().JoystickNameForIndex(i);
            list.push_back({InputDeviceKind::Joystick, U32(i), name ? name : ""});
         }
         break;
      default:
         break;
      }
      return list;
   }

   std::unique_ptr<InputBackendDevice> createDevice(const InputDeviceInstance& instance, InputResult& result) override
   {
      result = InputResult::Ok;
      switch (instance.kind)
      {
      case InputDeviceKind::Keyboard:
         return std::make_unique<SDLKeyboard>();
      case InputDeviceKind::Mouse:
         return std::make_unique<SDLMouse>();
      case InputDeviceKind::Joystick:
         // The opened joystick passes to the new device. If opening fails, control leaves the
         // switch for the shared exit below, which reports Failed with a null device.
         if (SDL_Joystick* joystick = sdl().JoystickOpen(int(instance.backendIndex)))
            return std::make_unique<SDLJoystick>(joystick);
         break;
      default:
         break;
      }
      result = InputResult::Failed;
      return nullptr;
   }

private:
   // Kept apart from mJoysticksStarted because a start without joysticks is also a success.
   bool mStarted = false;
   bool mJoysticksStarted = false;
};
} // namespace

// Creating the backend starts nothing; start has to run before joysticks can be listed.
std::unique_ptr<InputBackend> makeSDLInputBackend()
{
   return std::make_unique<SDLInputBackend>();
}
