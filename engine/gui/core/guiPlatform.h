#pragma once
// The platform services GUI controls use (clipboard, input method, real-time clock),
// behind one replaceable table so tests can run them in memory.
#include "platform/types.h"

namespace GuiPlatform
{
struct Services
{
   /// The clipboard's text, "" when it holds none.
   const char* (*getClipboard)();
   bool (*setClipboard)(const char* text);
   /// Lets the input method deliver characters (text fields), or stops it.
   void (*enableIme)();
   void (*disableIme)();
   /// A millisecond tick count of real time; it wraps, so take unsigned differences.
   U32 (*getRealMilliseconds)();
};

/// The services in use: the platform's own unless replaced.
Services& services();
/// Back to the platform's own.
void resetServices();
} // namespace GuiPlatform
