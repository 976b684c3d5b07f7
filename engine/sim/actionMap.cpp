// Building action maps, reading them back, saving them as script, and dispatching
// input events to their bindings.
#include "sim/actionMap.h"

#include "console/console.h"
#include "console/script/lexer.h"
#include "platform/scriptConversions.h"
#include "console/objects/simBase.h"
#include "core/fileStream.h"
#include "core/resManager.h"
#include "core/stringTable.h"
#include "platform/platform.h"

#include <cstring>

IMPLEMENT_CONOBJECT(ActionMap);

namespace
{
/// A press consumed by a binding whose release has not come yet. Shared by all maps,
/// so the release reaches the binding that took the press even after its map left.
struct PendingBreak
{
   // Device and code identify the press. Modifiers are not part of the key, so the release still
   // matches when Shift was let go first.
   U32 deviceType = 0;
   U32 deviceInstance = 0;
   U32 objectCode = 0;
   // Null for a command binding, which makes the release evaluate breakCommand instead of calling
   // a function.
   const char* function = nullptr;
   std::string breakCommand;
   U32 flags = 0;
   F32 deadZoneBegin = 0;
   F32 deadZoneEnd = 0;
   F32 scale = 1.0f;
};

std::vector<PendingBreak>& pendingBreaks()
{
   // Handed out by reference: script that runs meanwhile may change the table, so no entry pointer
   // may be kept across a script call.
   static std::vector<PendingBreak> table;
   return table;
}

/// The value a press or release hands to script.
F32 transformButtonValue(F32 value, U32 flags, F32 scale, F32 deadZoneBegin, F32 deadZoneEnd)
{
   // The order is inversion, scale, dead zone, so the zone is compared with the scaled value, both
   // ends included. Inverted with scale 2, a press of 1 becomes 0 and a release of 0 becomes 2.
   // With scale 2 and a zone of 0 to 0.5, a value of 0.2 becomes 0.4 and then 0.
   if (flags & ActionMap::BindInverted)
      value = 1.0f - value;
   if (flags & ActionMap::BindScale)
      value *= scale;
   if ((flags & ActionMap::BindDeadZone) && value >= deadZoneBegin && value <= deadZoneEnd)
      value = 0.0f;
   return value;
}

void callFunction(const char* function, F32 value)
{
   const char* argv[2] = {function, Con::getFloatArg(value)};
   Con::execute(2, argv);
}

// Yields null when the set is not found, which every caller checks.
SimSet* activeMaps()
{
   SimSet* set = nullptr;
   Sim::findObject("ActiveActionMapSet", set);
   return set;
}

std::string formatFloat(F64 value)
{
   char buffer[64];
   scriptFormatFloat(buffer, sizeof(buffer), value);
   return buffer;
}

/// The command as a quoted script string constant.
std::string quotedCommand(const std::string& command, bool escape)
{
   if (!escape)
      return "\"" + command + "\"";
   // Room for four characters per source character plus the terminator, 41 for a command of 10.
   // The returned end then cuts the string to what was written.
   std::string expanded(command.size() * 4 + 1, '\0');
   char* end = expandEscapeString(expanded.data(), command.c_str());
   expanded.resize(size_t(end - expanded.data()));
   return "\"" + expanded + "\"";
}
/// A name as save writes it: bare when script reads it back as the same word, otherwise
/// quoted, so an odd name never breaks the file nor runs as code.
std::string scriptWord(const char* word, bool escape)
{
   return isPlainScriptWord(word) ? std::string(word) : quotedCommand(word, escape);
}
} // namespace

ActionMap::ActionMap() = default;
ActionMap::~ActionMap() = default;

// Joining the group is optional: without an ActionMapGroup the map is still added successfully.
bool ActionMap::onAdd()
{
   if (!Parent::onAdd())
      return false;
   SimGroup* group = nullptr;
   if (Sim::findObject("ActionMapGroup", group))
      group->addObject(this);
   return true;
}

// Copies the text, terminator included, into the console's return buffer, because the callers'
// strings are temporaries that die before script reads the result.
const char* ActionMap::returnText(const std::string& text)
{
   char* buffer = Con::getReturnBuffer(U32(text.size() + 1));
   std::memcpy(buffer, text.c_str(), text.size() + 1);
   return buffer;
}

// ---- Lookups -------------------------------------------------------------------

const ActionMap::Binding* ActionMap::findBinding(U32 deviceType, U32 deviceInstance, U32 modifiers, U32 code) const
{
   // The event's modifiers are widened first, and a binding matches only when its stored modifiers
   // equal the widened set exactly.
   const U32 widened = widenModifiers(modifiers);
   for (const auto& device : mDeviceMaps)
   {
      if (device->deviceType != deviceType || device->deviceInstance != deviceInstance)
         continue;
      for (const Binding& binding : device->bindings)
      {
         // An any-key binding takes the codes 33 to 126, so 65 matches and 32 does not. The first
         // match in list order wins, so it hides specific bindings with the same modifiers that
         // stand after it.
         if (binding.code == AnyKeyCode && binding.modifiers == widened && code >= 33 && code <= 126)
            return &binding;
         if (binding.modifiers == widened && binding.code == code)
            return &binding;
      }
      // The walk can stop here because getBindingSlot keeps a single entry for each device.
      return nullptr;
   }
   return nullptr;
}

const ActionMap::Binding* ActionMap::findBindingOrPlain(U32 deviceType, U32 deviceInstance, U32 modifiers,
                                                        U32 code) const
{
   const Binding* binding = findBinding(deviceType, deviceInstance, modifiers, code);
   // A key pressed with a modifier falls back to its plain binding, so holding Shift does not
   // silence a key that has no Shift binding.
   if (!binding && modifiers)
      binding = findBinding(deviceType, deviceInstance, 0, code);
   return binding;
}

// Finds or creates the binding for an exact modifier and code pair, without the widening and
// any-key match of findBinding. The reference holds only until this device's bindings are next
// added to or erased.
ActionMap::Binding& ActionMap::getBindingSlot(U32 deviceType, U32 deviceInstance, U32 modifiers, U32 code)
{
   DeviceBindings* device = nullptr;
   for (const auto& candidate : mDeviceMaps)
      if (candidate->deviceType == deviceType && candidate->deviceInstance == deviceInstance)
         device = candidate.get();
   if (!device)
   {
      // The devices are held by pointer, so their addresses stay the same when mDeviceMaps grows.
      mDeviceMaps.push_back(std::make_unique<DeviceBindings>());
      device = mDeviceMaps.back().get();
      device->deviceType = deviceType;
      device->deviceInstance = deviceInstance;
   }
   for (Binding& binding : device->bindings)
      if (binding.modifiers == modifiers && binding.code == code)
         return binding;
   device->bindings.emplace_back();
   Binding& binding = device->bindings.back();
   binding.modifiers = modifiers;
   binding.code = code;
   return binding;
}

const ActionMap::Binding* ActionMap::findNamedBinding(const char* device, const char* action) const
{
   U32 deviceType = 0;
   U32 deviceInstance = 0;
   EventDescriptor descriptor;
   // A name that cannot be read and an input without a binding both give null, so callers cannot
   // tell the two apart.
   if (!getDeviceTypeAndInstance(device, deviceType, deviceInstance) || !createEventDescriptor(action, descriptor))
      return nullptr;
   // The lookup follows the rules of dispatch, so asking for a single key may return the any-key
   // binding.
   return findBinding(deviceType, deviceInstance, descriptor.modifiers, descriptor.eventCode);
}

const ActionMap::Binding* ActionMap::findNamedBindingOrComplain(const char* device, const char* action) const
{
   const Binding* binding = findNamedBinding(device, action);
   if (!binding)
      Con::errorf("The input event specified by %s %s is not in this action map!", device, action);
   return binding;
}

// Keeps a function on at most one input of this map when it is bound anew. Names are compared by
// pointer, so the argument must come from the StringTable. References into the bindings do not
// survive the erasing.
void ActionMap::removeFunctionBindings(const char* function)
{
   for (const auto& device : mDeviceMaps)
   {
      std::vector<Binding>& bindings = device->bindings;
      for (size_t i = 0; i < bindings.size();)
      {
         // The index moves on only when nothing was erased, since erasing shifts the next binding
         // into the same place.
         if (!(bindings[i].flags & BindCommand) && bindings[i].function == function)
            bindings.erase(bindings.begin() + std::ptrdiff_t(i));
         else
            ++i;
      }
   }
}

// ---- Building the map --------------------------------------------------------------

bool ActionMap::processBind(S32 argc, const char** argv)
{
   // The arguments are the device, the action, optionally the flag letters with their values, and
   // the function last. With exactly three there are no flags.
   if (argc < 3)
      return false;
   U32 deviceType = 0;
   U32 deviceInstance = 0;
   if (!getDeviceTypeAndInstance(argv[0], deviceType, deviceInstance))
   {
      Con::printf("processBind: unknown device: %s", argv[0]);
      return false;
   }
   EventDescriptor descriptor;
   if (!createEventDescriptor(argv[1], descriptor))
   {
      Con::printf("Could not create a description for binding: %s", argv[1]);
      return false;
   }

   U32 flags = 0;
   F32 deadZoneBegin = 0;
   F32 deadZoneEnd = 0;
   F32 scale = 1.0f;
   if (argc > 3)
   {
      for (const char* letter = argv[2]; *letter; ++letter)
      {
         switch (*letter)
         {
         case 'D': case 'd': flags |= BindDeadZone; break;
         case 'I': case 'i': flags |= BindInverted; break;
         case 'R': case 'r': case 'S': case 's': flags |= BindScale; break;
         default: break;
         }
      }
      // The values are counted before any is read: each flag that takes one needs its
      // argument, and the function name must come right after them.
      const S32 expected = 3 + ((flags & BindDeadZone) ? 1 : 0) + ((flags & BindScale) ? 1 : 0) + 1;
      if (argc != expected)
      {
         Con::printf("Improperly specified bind for key: %s", argv[2]);
         return false;
      }
      // The dead zone is read before the scale whatever the order of the letters, so SD and DS
      // take the same arguments.
      S32 next = 3;
      if (flags & BindDeadZone)
      {
         F64 begin = 0;
         F64 end = 0;
         const char* rest = nullptr;
         // Both bounds share one argument, such as "0.1 0.3"; the second is parsed from where the
         // first one ended.
         if (scriptParseF64(argv[next], &begin, &rest))
            scriptParseF64(rest, &end);
         deadZoneBegin = F32(begin);
         deadZoneEnd = F32(end);
         ++next;
      }
      if (flags & BindScale)
         scale = F32(scriptAtof(argv[next++]));
   }

   // The interned name outlives argv and gives removeFunctionBindings a pointer it can compare.
   const char* function = StringTable->insert(argv[argc - 1]);
   // An empty name removes no other binding. The slot it gets consumes its input without calling
   // anything.
   if (function[0])
      removeFunctionBindings(function);

   // Fetched only after the removal above, which could have invalidated the reference. Every field
   // is then overwritten, so nothing of an earlier command binding in this slot remains.
   Binding& binding = getBindingSlot(deviceType, deviceInstance, descriptor.modifiers, descriptor.eventCode);
   binding.flags = flags;
   binding.deadZoneBegin = deadZoneBegin;
   binding.deadZoneEnd = deadZoneEnd;
   binding.scale = scale;
   binding.function = function;
   binding.makeCommand.clear();
   binding.breakCommand.clear();
   return true;
}

// Binds an input to script text instead of a function. Unlike processBind it removes no other
// binding, so several inputs may carry the same command.
bool ActionMap::processBindCmd(const char* device, const char* action, const char* makeCommand,
                               const char* breakCommand)
{
   U32 deviceType = 0;
   U32 deviceInstance = 0;
   if (!getDeviceTypeAndInstance(device, deviceType, deviceInstance))
   {
      Con::printf("processBindCmd: unknown device: %s", device);
      return false;
   }
   EventDescriptor descriptor;
   if (!createEventDescriptor(action, descriptor))
   {
      Con::printf("Could not create a description for binding: %s", action);
      return false;
   }
   Binding& binding = getBindingSlot(deviceType, deviceInstance, descriptor.modifiers, descriptor.eventCode);
   binding.flags = BindCommand;
   binding.deadZoneBegin = 0;
   binding.deadZoneEnd = 0;
   binding.scale = 1.0f;
   // The null function matters beyond this map: it is copied into the pending entry and tells the
   // release to use the break command.
   binding.function = nullptr;
   binding.makeCommand = makeCommand ? makeCommand : "";
   binding.breakCommand = breakCommand ? breakCommand : "";
   return true;
}

// Returns false only when a name cannot be read; an input that had no binding still counts as
// unbound. The modifiers must match exactly, and the device's entry stays even when its list
// becomes empty.
bool ActionMap::processUnbind(const char* device, const char* action)
{
   U32 deviceType = 0;
   U32 deviceInstance = 0;
   EventDescriptor descriptor;
   if (!getDeviceTypeAndInstance(device, deviceType, deviceInstance) || !createEventDescriptor(action, descriptor))
      return false;
   for (const auto& candidate : mDeviceMaps)
   {
      if (candidate->deviceType != deviceType || candidate->deviceInstance != deviceInstance)
         continue;
      std::vector<Binding>& bindings = candidate->bindings;
      for (size_t i = 0; i < bindings.size(); ++i)
         if (bindings[i].modifiers == descriptor.modifiers && bindings[i].code == descriptor.eventCode)
         {
            bindings.erase(bindings.begin() + std::ptrdiff_t(i));
            break;
         }
      break;
   }
   return true;
}

// ---- Reading bindings back ---------------------------------------------------------

const char* ActionMap::getBinding(const char* function)
{
   for (const auto& device : mDeviceMaps)
      for (const Binding& binding : device->bindings)
      {
         // Function names are compared without regard to case, and command bindings are passed
         // over. The first match in storage order is the one reported.
         if ((binding.flags & BindCommand) || !binding.function || Platform::stricmp(binding.function, function) != 0)
            continue;
         std::string deviceName;
         std::string key;
         // A match whose device or key has no name ends the search with an empty result; later
         // matches are not tried.
         if (!getDeviceName(device->deviceType, device->deviceInstance, deviceName) || !getKeyString(binding.code, key))
            return "";
         return returnText(deviceName + "\t" + getModifierString(binding.modifiers) + key);
      }
   return "";
}

// A command binding gives its press and release commands with a tab between them, present even
// when one is empty. A function binding gives the bare name.
const char* ActionMap::getCommand(const char* device, const char* action)
{
   const Binding* binding = findNamedBinding(device, action);
   if (!binding)
      return "";
   if (binding->flags & BindCommand)
      return returnText(binding->makeCommand + "\t" + binding->breakCommand);
   return returnText(binding->function ? binding->function : "");
}

bool ActionMap::isInverted(const char* device, const char* action)
{
   const Binding* binding = findNamedBindingOrComplain(device, action);
   // A missing binding is logged and reads as not inverted.
   return binding && (binding->flags & BindInverted);
}

F32 ActionMap::getScale(const char* device, const char* action)
{
   const Binding* binding = findNamedBindingOrComplain(device, action);
   // 1 stands both for a missing binding and for one without a scale, so multiplying by the result
   // changes nothing.
   return binding && (binding->flags & BindScale) ? binding->scale : 1.0f;
}

const char* ActionMap::getDeadZone(const char* device, const char* action)
{
   const Binding* binding = findNamedBindingOrComplain(device, action);
   if (!binding)
      return "";
   // An existing binding without a dead zone reads as "0 0", while a missing one reads as an empty
   // string.
   if (!(binding->flags & BindDeadZone))
      return "0 0";
   return returnText(formatFloat(binding->deadZoneBegin) + " " + formatFloat(binding->deadZoneEnd));
}

// ---- The input-map file ------------------------------------------------------------

std::string ActionMap::formatBindingLine(const DeviceBindings& device, const Binding& binding, bool forFile) const
{
   std::string deviceName;
   std::string key;
   // An empty line tells writeBindings to skip a binding whose device or key cannot be named.
   if (!getDeviceName(device.deviceType, device.deviceInstance, deviceName) || !getKeyString(binding.code, key))
      return "";
   const bool command = (binding.flags & BindCommand) != 0;
   std::string line = scriptWord(Platform::textOrNull(getName()), forFile) + "." + (command ? "bindCmd" : "bind") +
                      "(" + deviceName + ", \"" + getModifierString(binding.modifiers) + key + "\"";
   // Command bindings carry no flag but BindCommand, so they skip this part and the value
   // arguments below.
   if (binding.flags & (BindScale | BindDeadZone | BindInverted))
   {
      line += ", ";
      if (binding.flags & BindScale)
         line += "S";
      if (binding.flags & BindDeadZone)
         line += "D";
      if (binding.flags & BindInverted)
         line += "I";
   }
   // The dead zone must be written before the scale, because processBind reads the values in that
   // order regardless of the letters.
   if (binding.flags & BindDeadZone)
      line += ", \"" + formatFloat(binding.deadZoneBegin) + " " + formatFloat(binding.deadZoneEnd) + "\"";
   if (binding.flags & BindScale)
      line += ", " + formatFloat(binding.scale);
   if (command)
   {
      line += ", " + quotedCommand(binding.makeCommand, forFile);
      line += ", " + quotedCommand(binding.breakCommand, forFile);
   }
   else
      line += ", " + scriptWord(binding.function ? binding.function : "", forFile);
   line += ");";
   return line;
}

// Without a file name the bindings are listed on the console with their commands unescaped. With
// one they are written as script that rebuilds the map.
void ActionMap::writeBindings(const char* fileName, bool append)
{
   if (!fileName)
   {
      for (const auto& device : mDeviceMaps)
         for (const Binding& binding : device->bindings)
         {
            const std::string line = formatBindingLine(*device, binding, false);
            if (!line.empty())
               Con::printf("%s", line.c_str());
         }
      return;
   }

   // The saved file finds the map by its name: a name that finds something else (a number
   // is an object id, a "/" makes a path) would rebind or delete that object.
   if (Sim::findObject(getName()) != this)
   {
      Con::errorf("ActionMap::save - the name '%s' does not find this map; it is not saved.",
                  Platform::textOrNull(getName()));
      return;
   }
   FileStream stream;
   if (!gResourceManager || !gResourceManager->openFileForWrite(stream, fileName, append ? File::WriteAppend : File::Write))
   {
      Con::errorf("Unable to open file '%s' for writing.", fileName);
      return;
   }
   std::string text;
   // Appending starts at the end of the file and leaves out the header line.
   if (append)
      stream.setPosition(stream.getStreamSize());
   else
      text += "// Morvel Input Map File\n";
   const std::string name = scriptWord(getName(), true);
   // Running the file deletes the map of this name and creates it again, so old bindings do not
   // mix with the saved ones.
   text += name + ".delete();\nnew ActionMap(" + name + ");\n";
   for (const auto& device : mDeviceMaps)
      for (const Binding& binding : device->bindings)
      {
         const std::string line = formatBindingLine(*device, binding, true);
         if (!line.empty())
            text += line + "\n";
      }
   // The text is complete before the single write, so formatting never works on a partly written
   // file.
   stream.write(U32(text.size()), text.data());
   stream.close();
}

// ---- Dispatch ------------------------------------------------------------------------

bool ActionMap::processAction(const InputEvent& event)
{
   // Script run by a binding may rebind, unbind or delete this map: everything the
   // dispatch needs afterwards is copied out of the binding before script runs, and
   // the map is not touched again.
   switch (event.action)
   {
   case InputEvent::Make:
   {
      // Buttons are looked up by their code, whereas the Move case uses the object type.
      const Binding* found = findBindingOrPlain(event.deviceType, event.deviceInstance, event.modifier, event.objectCode);
      if (!found)
         return false;
      const Binding binding = *found;
      const F32 value =
         transformButtonValue(event.value, binding.flags, binding.scale, binding.deadZoneBegin, binding.deadZoneEnd);
      if (binding.flags & BindCommand)
      {
         // An empty press command runs nothing, yet the press is consumed and its release
         // recorded.
         if (!binding.makeCommand.empty())
            Con::evaluate(binding.makeCommand.c_str(), false, nullptr);
      }
      else if (binding.function && binding.function[0])
         callFunction(binding.function, value);

      // The table is searched only after the script has run, so a change script made to it cannot
      // leave a stale entry pointer.
      std::vector<PendingBreak>& table = pendingBreaks();
      PendingBreak* entry = nullptr;
      for (PendingBreak& candidate : table)
         if (candidate.deviceType == event.deviceType && candidate.deviceInstance == event.deviceInstance &&
             candidate.objectCode == event.objectCode)
            entry = &candidate;
      // Each device and code has one entry at most: a second press without a release overwrites
      // the first, and only the latest binding gets the release.
      if (!entry)
      {
         table.emplace_back();
         entry = &table.back();
         entry->deviceType = event.deviceType;
         entry->deviceInstance = event.deviceInstance;
         entry->objectCode = event.objectCode;
      }
      entry->function = binding.function;
      entry->breakCommand = binding.breakCommand;
      entry->flags = binding.flags;
      entry->deadZoneBegin = binding.deadZoneBegin;
      entry->deadZoneEnd = binding.deadZoneEnd;
      entry->scale = binding.scale;
      return true;
   }
   case InputEvent::Break:
   {
      // The release consults the recorded presses and not the bindings, so rebinding a held key
      // does not redirect it. A release without a recorded press is not consumed.
      std::vector<PendingBreak>& table = pendingBreaks();
      for (size_t i = 0; i < table.size(); ++i)
      {
         if (table[i].deviceType != event.deviceType || table[i].deviceInstance != event.deviceInstance ||
             table[i].objectCode != event.objectCode)
            continue;
         // The entry is copied and removed before script runs, since that script may press the
         // same input again or clear the table.
         const PendingBreak entry = table[i];
         table.erase(table.begin() + std::ptrdiff_t(i));
         const F32 value =
            transformButtonValue(event.value, entry.flags, entry.scale, entry.deadZoneBegin, entry.deadZoneEnd);
         if (!entry.function)
         {
            if (!entry.breakCommand.empty())
               Con::evaluate(entry.breakCommand.c_str(), false, nullptr);
         }
         else if (entry.function[0])
            callFunction(entry.function, value);
         return true;
      }
      return false;
   }
   case InputEvent::Move:
   {
      const Binding* found = findBindingOrPlain(event.deviceType, event.deviceInstance, event.modifier, event.objectType);
      if (!found)
         return false;
      // A command binding or an empty function consumes the movement without running script.
      if (!found->function || !found->function[0])
         return true;
      F32 value = event.value;
      // An axis is inverted by its sign, unlike a button: 0.3 becomes -0.3 here, where
      // transformButtonValue would give 0.7.
      if (found->flags & BindInverted)
         value = -value;
      if (found->flags & BindScale)
         value *= found->scale;
      // Mouse movement ignores the dead zone. For other devices it is compared after inversion and
      // scaling, both ends included.
      if ((found->flags & BindDeadZone) && event.deviceType != InputEvent::MouseDevice &&
          value >= found->deadZoneBegin && value <= found->deadZoneEnd)
         value = 0.0f;
      // The binding must not be read after this call, because the script may have erased it.
      callFunction(found->function, value);
      return true;
   }
   default:
      return false;
   }
}

// Offers the event only to the first map of the active set, the place handleEvent leaves out.
bool ActionMap::handleEventGlobal(const InputEvent& event)
{
   SimSet* set = activeMaps();
   if (!set || set->empty())
      return false;
   ActionMap* map = dynamic_cast<ActionMap*>(set->first());
   return map && map->processAction(event);
}

bool ActionMap::handleEvent(const InputEvent& event)
{
   SimSet* set = activeMaps();
   if (!set)
      return false;
   // Only a map that consumes the event runs script, and the walk ends there, so the
   // set cannot change under it.
   for (U32 i = set->size(); i-- > 1;)
   {
      ActionMap* map = dynamic_cast<ActionMap*>(set->at(i));
      if (map && map->processAction(event))
         return true;
   }
   return false;
}

void ActionMap::createGlobalActionMap()
{
   ActionMap* map = new ActionMap;
   if (!map->registerObject("GlobalActionMap"))
   {
      // A map that failed to register has no other owner, so it is deleted here.
      delete map;
      return;
   }
   // The map has to enter the set before any other, since handleEventGlobal looks only at the
   // first place.
   if (SimSet* set = activeMaps())
      set->pushObject(map);
}

// Forgets the held inputs of all maps at once; their later releases then run no script and are
// reported as not consumed.
void ActionMap::clearPendingBreaks()
{
   pendingBreaks().clear();
}
