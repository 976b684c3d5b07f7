// MessageVector's script methods.
#include "gui/utility/messageVector.h"

#include "console/console.h"
#include "platform/scriptConversions.h"

namespace
{
/// An index argument compared unsigned, as the vector's bounds checks do.
U32 lineIndex(const char* text)
{
   // A negative argument wraps to a huge value: "-1" becomes 4294967295, which the callers' bounds
   // checks reject, so no separate test for negative numbers is needed.
   return U32(scriptAtoi(text));
}
} // namespace

ConsoleMethod(MessageVector, clear, void, 2, 2, "Clear the message vector.")
{
   // Deleting from the back moves no other line, and spectators hear of every deletion.
   while (object->getNumLines() > 0)
      object->deleteLine(object->getNumLines() - 1);
}

ConsoleMethod(MessageVector, pushBackLine, void, 3, 4, "(string msg, int tag=0)Push a line onto the back of the list.")
{
   // argv[2] is the first script argument, so a count above 3 means that a tag was given.
   object->insertLine(object->getNumLines(), argv[2], argc > 3 ? scriptAtoi(argv[3]) : 0);
}

ConsoleMethod(MessageVector, popBackLine, bool, 2, 2, "()Pop a line from the back of the list; destroys the line.")
{
   // Tested first because the count is unsigned: with no lines, subtracting one would wrap instead
   // of giving -1.
   if (object->getNumLines() == 0)
   {
      Con::errorf("MessageVector::popBackLine(): underflow");
      return false;
   }
   object->deleteLine(object->getNumLines() - 1);
   return true;
}

ConsoleMethod(MessageVector, pushFrontLine, void, 3, 4, "(string msg, int tag=0)Push a line onto the front of the vector.")
{
   object->insertLine(0, argv[2], argc > 3 ? scriptAtoi(argv[3]) : 0);
}

ConsoleMethod(MessageVector, popFrontLine, bool, 2, 2, "Pop a line from the front of the vector, destroying the line.")
{
   if (object->getNumLines() == 0)
   {
      Con::errorf("MessageVector::popFrontLine(): underflow");
      return false;
   }
   // The remaining lines move forward, so the index of each drops by one.
   object->deleteLine(0);
   return true;
}

ConsoleMethod(MessageVector, insertLine, bool, 4, 5,
              "(int insertPos, string msg, int tag=0)Insert a new line into the vector at the specified position.")
{
   const U32 position = lineIndex(argv[2]);
   // A position equal to the count is allowed and appends. The test is repeated here because the
   // vector's own insertLine ignores a bad position without reporting it.
   if (position > object->getNumLines())
      return false;
   object->insertLine(position, argv[3], argc > 4 ? scriptAtoi(argv[4]) : 0);
   return true;
}

ConsoleMethod(MessageVector, deleteLine, bool, 3, 3, "(int deletePos)Delete the line at the specified position.")
{
   const U32 position = lineIndex(argv[2]);
   // Unlike for an insert, a position equal to the count is refused, since no line is there.
   if (position >= object->getNumLines())
      return false;
   object->deleteLine(position);
   return true;
}

ConsoleMethod(MessageVector, dump, bool, 3, 4,
              "(string filename, string header=NULL)Dump the message vector to a file, optionally prefixing a header.")
{
   // Without a header argument, null is passed and the file starts with the line count.
   return object->dump(argv[2], argc > 3 ? argv[3] : nullptr);
}

ConsoleMethod(MessageVector, getNumLines, S32, 2, 2, "Get the number of lines in the vector.")
{
   return S32(object->getNumLines());
}

ConsoleMethod(MessageVector, getLineTextByTag, const char*, 3, 3,
              "(int tag)Scan through the lines in the vector, returning the first line that has a matching tag.")
{
   const S32 tag = scriptAtoi(argv[2]);
   for (U32 i = 0; i < object->getNumLines(); ++i)
      if (object->getLine(i).messageTag == tag)
         return object->getLine(i).message;
   // A script cannot tell this result from a matching line whose text is empty; getLineIndexByTag
   // tells the two apart.
   return "";
}

ConsoleMethod(MessageVector, getLineIndexByTag, S32, 3, 3,
              "(int tag)Scan through the vector, returning the line number of the first line that matches the "
              "specified tag; else returns -1 if no match was found.")
{
   const S32 tag = scriptAtoi(argv[2]);
   for (U32 i = 0; i < object->getNumLines(); ++i)
      if (object->getLine(i).messageTag == tag)
         return S32(i);
   return -1;
}

ConsoleMethod(MessageVector, getLineText, const char*, 3, 3, "(int line)Get the text at a specified line.")
{
   const U32 index = lineIndex(argv[2]);
   if (index >= object->getNumLines())
   {
      Con::errorf("MessageVector::getLineText(con): out of bounds line");
      return "";
   }
   // Points into the vector's storage, so it holds only as long as the line does.
   return object->getLine(index).message;
}

ConsoleMethod(MessageVector, getLineTag, S32, 3, 3, "(int line)Get the tag of a specified line.")
{
   const U32 index = lineIndex(argv[2]);
   if (index >= object->getNumLines())
   {
      Con::errorf("MessageVector::getLineTag(con): out of bounds line");
      // Zero is also the tag of lines pushed without one, so the logged error is what marks a bad
      // index.
      return 0;
   }
   return object->getLine(index).messageTag;
}
