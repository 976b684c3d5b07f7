#pragma once
// Services the console calls in subsystems built later (the network string table,
// the web browser, input devices, the script debugger). Each subsystem installs
// its function here; until then a stand-in of the console's own answers.
#include "platform/types.h"

class CodeBlock;

namespace ConsoleServices
{
struct Hooks
{
   /// Registers text in the table of tagged strings and returns its tag id.
   U32 (*addTaggedString)(const char* text);
   /// Opens the address in the user's web browser.
   void (*openWebBrowser)(const char* address);
   /// Input devices: whether they are grabbed, and grabbing or releasing them.
   bool (*isInputActive)();
   void (*activateInput)();
   void (*deactivateInput)();
   /// The script debugger: a run entering and leaving a frame, and a breakpoint
   /// reached at a line. Null while no debugger exists.
   void (*debuggerEnterFrame)();
   void (*debuggerLeaveFrame)();
   void (*debuggerBreakpointHit)(CodeBlock* code, U32 line);
   /// A named code block has been compiled or read: the debugger sets its breakpoints in it.
   void (*debuggerApplyBreakpoints)(CodeBlock* code);
   /// Whether a debugger client is attached now. Null where no debugger can say: then the
   /// frame and breakpoint hooks count as attached while they are installed.
   bool (*debuggerAttached)();
};

/// The installed services (stand-ins until their subsystems replace them).
Hooks& hooks();
/// The same object, for a caller that reads it on every script call without a call.
extern Hooks installedHooks;
}
