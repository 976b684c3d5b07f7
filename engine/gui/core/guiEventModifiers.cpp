/*
 * Copies the input records' modifier masks into script variables, so script can test the modifier
 * bits that mouse callbacks pass it.
 */
#include "gui/core/guiEventModifiers.h"

#include "console/console.h"
#include "platform/event.h"

void publishEventModifierVariables()
{
   // Each row pairs a script name with its mask.
   const struct
   {
      const char* name;
      S32 value;
   } modifiers[] = {
      {"$EventModifier::LSHIFT", ModLShift}, {"$EventModifier::RSHIFT", ModRShift},
      {"$EventModifier::SHIFT", ModShift},   {"$EventModifier::LCTRL", ModLControl},
      {"$EventModifier::RCTRL", ModRControl}, {"$EventModifier::CTRL", ModControl},
      {"$EventModifier::LALT", ModLAlt},     {"$EventModifier::RALT", ModRAlt},
      {"$EventModifier::ALT", ModAlt},
   };
   for (const auto& modifier : modifiers)
      Con::setIntVariable(modifier.name, modifier.value);
}
