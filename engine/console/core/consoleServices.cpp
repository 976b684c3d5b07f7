// Stand-ins for the services that later subsystems provide to the console.
#include "console/core/consoleServices.h"

#include "console/console.h"
#include "core/stringTable.h"
#include "core/tVector.h"

namespace
{
// Tagged strings without a network: one id per distinct text, from 1.
Vector<StringTableEntry>& taggedTexts()
{
   static Vector<StringTableEntry> texts;
   return texts;
}

U32 standInAddTaggedString(const char* text)
{
   // Interned equal texts share one pointer, so the scan below can compare pointers instead of
   // characters.
   StringTableEntry interned = StringTable->insert(text, true);
   Vector<StringTableEntry>& texts = taggedTexts();
   for (U32 i = 0; i < texts.size(); i++)
      if (texts[i] == interned)
         return i + 1;
   // The id is the position plus one, so adding "a", "b", "a" returns 1, 2, 1. Entries must never
   // be removed or reordered, or ids already given out would change meaning.
   texts.push_back(interned);
   return texts.size();
}

void standInOpenWebBrowser(const char* address)
{
   Con::warnf("No web browser is available to open %s.", address);
}

bool gInputActive = false;
bool standInIsInputActive() { return gInputActive; }
void standInActivateInput() { gInputActive = true; }
void standInDeactivateInput() { gInputActive = false; }
}

namespace ConsoleServices
{
// constinit fills the table before any dynamic initialiser runs, so start-up code elsewhere may
// already call or replace hooks. The five debugger entries start null and must be tested before a
// call.
constinit Hooks installedHooks = {standInAddTaggedString, standInOpenWebBrowser, standInIsInputActive,
                                  standInActivateInput,   standInDeactivateInput, nullptr,
                                  nullptr,                nullptr,                nullptr,
                                  nullptr};

Hooks& hooks()
{
   return installedHooks;
}
}
