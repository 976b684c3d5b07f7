#pragma once
// Breakpoints set and cleared by the running script itself: while a recorder lives, the
// script commands setBreakpointOnLine(line...) and clearBreakpointOnLine(line...) act on
// the code block of one file, and every breakpoint hit is recorded by its line.
#include "platform/types.h"

#include <vector>

namespace morvel::test
{
class BreakpointRecorder
{
public:
   /// The console must be started; fileName names the code block the commands act on.
   explicit BreakpointRecorder(const char* fileName);
   ~BreakpointRecorder();
   BreakpointRecorder(const BreakpointRecorder&) = delete;
   BreakpointRecorder& operator=(const BreakpointRecorder&) = delete;

   /// The lines of the breakpoints hit so far, in order.
   const std::vector<U32>& hitLines() const { return mHitLines; }

private:
   const char* mFileName;
   std::vector<U32> mHitLines;
};
}
