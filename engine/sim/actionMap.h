#pragma once
// Action maps: bindings of input events (keys, mouse and joystick buttons, axes and
// hat switches, with optional modifier keys) to a script function that receives the
// event's value, or to a pair of script statements run on press and on release.
//
// Active maps live in the set "ActiveActionMapSet". Its first member is the global
// map, offered every event before the GUI; the others are offered what the GUI left,
// the last pushed first. A press consumed by a binding is remembered until its
// release, which then goes to that binding even when its map is no longer active.
#include "console/objects/simObject.h"
#include "platform/event.h"
#include "platform/types.h"

#include <memory>
#include <string>
#include <vector>

class ActionMap : public SimObject
{
   typedef SimObject Parent;

public:
   /// Binding flags.
   enum Flags : U32
   {
      BindScale = 0x02,
      BindDeadZone = 0x04,
      BindInverted = 0x08,
      BindCommand = 0x10,
   };

   /// Object codes named by rule rather than by table.
   static constexpr U16 FirstDigitCode = 23;  ///< "0"; "9" is 32
   static constexpr U16 FirstLetterCode = 33; ///< "a"; "z" is 58
   static constexpr U16 AnyKeyCode = 0xFFFE;

   /// An action text parsed: widened modifier masks, object type and code.
   struct EventDescriptor
   {
      U8 modifiers = 0;
      U8 eventType = 0; ///< 10 key, 2 button, 3 axis or hat switch (informative)
      U16 eventCode = 0;
   };

   struct Binding
   {
      U32 modifiers = 0; ///< widened masks
      U32 code = 0;
      U32 flags = 0;
      F32 deadZoneBegin = 0;
      F32 deadZoneEnd = 0;
      F32 scale = 1.0f;
      const char* function = nullptr; ///< interned; null for a command binding
      std::string makeCommand;        ///< command bindings; empty for none
      std::string breakCommand;
   };

   struct DeviceBindings
   {
      U32 deviceType = 0;
      U32 deviceInstance = 0;
      std::vector<Binding> bindings; ///< in creation order
   };

   ActionMap();
   ~ActionMap() override;

   bool onAdd() override;

   // ---- Names of devices, modifiers and keys ----
   /// "keyboard", "mouse" or "joystick" (any letter case) and the instance number after
   /// it (0 when none follows, negative numbers read as 0).
   static bool getDeviceTypeAndInstance(const char* device, U32& deviceType, U32& deviceInstance);
   /// "keyboard", "mouse%d" or "joystick%d"; false (with an error) for another type.
   static bool getDeviceName(U32 deviceType, U32 deviceInstance, std::string& name);
   /// Parses "[modifier-words ]object-name".
   static bool createEventDescriptor(const char* action, EventDescriptor& descriptor);
   /// "shift ", "ctrl-alt " and the like, for the widened modifier byte; "" for none.
   static const char* getModifierString(U32 modifiers);
   /// The name of a key, button, axis or hat code; false (with an error) for none.
   static bool getKeyString(U32 code, std::string& name);
   /// Modifier string and key string of the event, in a return buffer; "" when the
   /// code has no name.
   static const char* getInputEventString(const InputEvent& event);
   /// Any shift bit sets both shift bits, and so on for control, alt and opt.
   static U32 widenModifiers(U32 modifiers);

   // ---- Building and reading the map ----
   /// argv: device, action, [flag string, flag values...,] function name.
   bool processBind(S32 argc, const char** argv);
   bool processBindCmd(const char* device, const char* action, const char* makeCommand, const char* breakCommand);
   bool processUnbind(const char* device, const char* action);
   /// To the file (appended to or replaced), or printed when fileName is null.
   void writeBindings(const char* fileName, bool append);

   /// "device\tmodifiers key" of the first function binding of the function; "" when none.
   const char* getBinding(const char* function);
   /// The function, or make and break commands joined by a tab; "" when nothing is bound.
   const char* getCommand(const char* device, const char* action);
   bool isInverted(const char* device, const char* action);
   F32 getScale(const char* device, const char* action);
   const char* getDeadZone(const char* device, const char* action);

   // ---- Dispatch ----
   /// True when the event was consumed. May run script that deletes this map.
   bool processAction(const InputEvent& event);
   /// The global map (the first active one) only.
   static bool handleEventGlobal(const InputEvent& event);
   /// The other active maps, from the last pushed down to the second.
   static bool handleEvent(const InputEvent& event);

   /// Makes, registers and activates "GlobalActionMap".
   static void createGlobalActionMap();
   /// Forgets every press still waiting for its release.
   static void clearPendingBreaks();

   const std::vector<std::unique_ptr<DeviceBindings>>& getDeviceMaps() const { return mDeviceMaps; }

   DECLARE_CONOBJECT(ActionMap);

private:
   const Binding* findBinding(U32 deviceType, U32 deviceInstance, U32 modifiers, U32 code) const;
   /// findBinding, then again without modifiers when the event had some.
   const Binding* findBindingOrPlain(U32 deviceType, U32 deviceInstance, U32 modifiers, U32 code) const;
   Binding& getBindingSlot(U32 deviceType, U32 deviceInstance, U32 modifiers, U32 code);
   /// The binding an action text names for the getters; null when device or action
   /// do not parse or nothing is bound.
   const Binding* findNamedBinding(const char* device, const char* action) const;
   /// findNamedBinding with the getters' error message when it fails.
   const Binding* findNamedBindingOrComplain(const char* device, const char* action) const;
   /// Removes every function binding of the interned function name.
   void removeFunctionBindings(const char* function);
   /// The text in a console return buffer.
   static const char* returnText(const std::string& text);
   /// One line of the input-map file (escaped commands) or of the printed list.
   std::string formatBindingLine(const DeviceBindings& device, const Binding& binding, bool forFile) const;

   std::vector<std::unique_ptr<DeviceBindings>> mDeviceMaps;
};
