// FileObject's script methods.
#include "console/core/fileObject.h"

ConsoleMethod(FileObject, openForRead, bool, 3, 3, "(string filename)")
{
   // The argument count of 3 includes two leading entries, so the filename is argv[2].
   return object->readWholeFile(argv[2]);
}

ConsoleMethod(FileObject, openForWrite, bool, 3, 3, "(string filename)")
{
   return object->openWriteStream(argv[2], false);
}

ConsoleMethod(FileObject, openForAppend, bool, 3, 3, "(string filename)")
{
   return object->openWriteStream(argv[2], true);
}

ConsoleMethod(FileObject, isEOF, bool, 2, 2, "Are we at the end of the file?")
{
   // Also true after a failed open, so a read loop testing it first never starts.
   return object->atEnd();
}

ConsoleMethod(FileObject, readLine, const char*, 2, 2, "Read a line from the file.")
{
   // A blank line gives "" too, so only isEOF tells a script that the text has run out.
   return object->nextLine();
}

ConsoleMethod(FileObject, writeLine, void, 3, 3, "(string text)Write a line to the file, if it was opened for writing.")
{
   object->appendLine(argv[2]);
}

ConsoleMethod(FileObject, close, void, 2, 2, "Close the file.")
{
   object->closeFile();
}
