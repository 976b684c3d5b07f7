#pragma once
// The telnet debugger's line protocol without the sockets: framing received bytes into
// lines, and reading a line as one of the debugger's commands. Input comes from the
// network, so every field is read within the bounds of the line.
#include "platform/types.h"

namespace DebuggerProtocol
{
enum : U32
{
   /// Received bytes not yet handled; a line longer than this cannot be handled.
   LineBufferSize = 2048,
   /// A line as handled: its text, its line feed and a terminator.
   LineSize = LineBufferSize + 2,
};

/// Bytes received but not yet handled, taken out line by line.
class LineBuffer
{
public:
   /// Where received bytes go and how many fit.
   char* freeSpace() { return mBytes + mLength; }
   U32 freeSize() const { return LineBufferSize - mLength; }
   void added(U32 count) { mLength += count <= freeSize() ? count : freeSize(); }
   bool isFull() const { return mLength >= LineBufferSize; }
   void clear() { mLength = 0; }

   /// Takes the next whole line: leading zero bytes and line ends are dropped, a zero
   /// byte inside the line becomes "_", and the first carriage return or line feed ends
   /// it and becomes a line feed. False when no line end has come yet.
   bool nextLine(char line[LineSize]);

private:
   char mBytes[LineBufferSize];
   U32 mLength = 0;
};

struct Command
{
   enum Kind
   {
      Invalid,
      ConsoleEval,       ///< text
      VariableBreakSet,  ///< word (variable), number, text
      VariableBreakClear,///< word (variable)
      BreakSet,          ///< word (file), number (line), clearOnHit, passCount, text (condition)
      BreakClear,        ///< word (file), number (line)
      BreakClearAll,
      BreakNext,
      Continue,
      StepIn,
      StepOver,
      StepOut,
      Evaluate,          ///< word (tag), number (frame), text (expression)
      FileList,
      BreakList,         ///< word (file)
   };

   Kind kind = Invalid;
   char word[LineSize];
   char text[LineSize];
   S32 number = 0;
   S32 passCount = 0;
   bool clearOnHit = false;
};

/// Reads a line ending in a line feed (as nextLine gives it) as the first command form it
/// matches; Invalid when none does.
void parseCommand(const char* line, Command* command);
}
