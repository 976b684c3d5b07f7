// DbgFileView's script methods.
#include "gui/editor/guiDebugger.h"

#include "console/console.h"
#include "platform/scriptConversions.h"

// The argument counts include the method name and the object, so the script's own arguments begin
// at argv[2] and a call with two of them must count exactly 4.
ConsoleMethod(DbgFileView, setCurrentLine, void, 4, 4, "(int line, bool selected)Set the current highlighted line.")
{
   object->setCurrentLine(scriptAtoi(argv[2]), Platform::strToBool(argv[3]));
}

ConsoleMethod(DbgFileView, getCurrentLine, const char*, 2, 2,
              "()Get the currently executing file and line, if any.\n\n@returns A string containing the file, a tab, "
              "and then the line number. Use getField() with this.")
{
   return object->getCurrentLine();
}

ConsoleMethod(DbgFileView, open, bool, 3, 3,
              "(string filename)Open a file for viewing.\n\n@note This loads the file from the local system.")
{
   return object->open(argv[2]);
}

ConsoleMethod(DbgFileView, clearBreakPositions, void, 2, 2, "()Clear all break points in the current file.")
{
   object->clearBreakPositions();
}

// Marks a line where a breakpoint may be set. That flag is kept apart from the one saying a
// breakpoint is set, which setBreak and removeBreak change.
ConsoleMethod(DbgFileView, setBreakPosition, void, 3, 3, "(int line)Set a breakpoint at the specified line.")
{
   object->setBreakPosition(scriptAtoi(argv[2]));
}

ConsoleMethod(DbgFileView, setBreak, void, 3, 3, "(int line)Set a breakpoint at the specified line.")
{
   object->setBreak(scriptAtoi(argv[2]), true);
}

// Shares one C++ method with setBreak, passing false, so both follow the same rule that lines
// count from 1 and those outside the file are ignored.
ConsoleMethod(DbgFileView, removeBreak, void, 3, 3, "(int line)Remove a breakpoint from the specified line.")
{
   object->setBreak(scriptAtoi(argv[2]), false);
}

ConsoleMethod(DbgFileView, findString, bool, 3, 3,
              "(string findThis)Find the specified string in the currently viewed file and scroll it into view.")
{
   return object->findString(argv[2]);
}
