// The string value stack and the buffers that engine functions build text in.
#include "console/script/stringStack.h"
#include "console/script/textEquality.h"
#include "core/stringTable.h"

#include "platform/scriptConversions.h"
#include "platform/platform.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

StringValueStack gStringStack;
ValueStacks gValueStacks;

StringValueStack::StringValueStack()
   : mBuffer(nullptr), mBufferSize(0), mNumFrames(0), mStart(0), mLen(0), mStartStackSize(0),
     mFunctionOffset(0), mReturnBuffer(nullptr), mReturnBufferSize(0), mCallbackDepth(0),
     mOverflow(false), mNumberKnown(false), mPending(false), mNumber(0), mRetired(nullptr), mRetiredCount(0), mRetiredCapacity(0)
{
   // Static initialisation only allocates; nothing else is touched before main.
   mBuffer = static_cast<char*>(std::calloc(StartSize, 1));
   mBufferSize = StartSize;
   mReturnBufferSize = 4096;
   mReturnBuffer = static_cast<char*>(std::calloc(mReturnBufferSize, 1));
}

StringValueStack::~StringValueStack()
{
   mCallbackDepth = 0;
   releaseRetired();
   std::free(mRetired);
   std::free(mBuffer);
   std::free(mReturnBuffer);
}

U32 StringValueStack::grownSize(U32 current, U32 needed)
{
   return current <= U32_MAX / 2 ? std::max(needed, current * 2) : needed;
}

void StringValueStack::retire(char* block)
{
   if (mRetiredCount == mRetiredCapacity)
   {
      mRetiredCapacity = mRetiredCapacity ? mRetiredCapacity * 2 : 8;
      mRetired = static_cast<char**>(std::realloc(mRetired, mRetiredCapacity * sizeof(char*)));
   }
   mRetired[mRetiredCount++] = block;
}

[[gnu::noinline]] void StringValueStack::growTo(U32 size)
{
   // A fresh block rather than realloc: callbacks may still read the old one. At least
   // doubling keeps the blocks retired until the outermost run ends smaller, together,
   // than the one in use, however many times engine code grows it between runs.
   size = grownSize(mBufferSize, size);
   char* grown = static_cast<char*>(std::malloc(size));
   std::memcpy(grown, mBuffer, mBufferSize);
   retire(mBuffer);
   mBuffer = grown;
   mBufferSize = size;
}

void StringValueStack::setStringValue(const char* text)
{
   if (!text)
      text = "";
   setStringValue(text, U32(std::strlen(text)));
}

void StringValueStack::setStringValue(const char* text, U32 len)
{
   // Whatever needs a call ends in it, so that the common store needs no stack frame.
   if (mStart + len + 2 > mBufferSize)
      return setStringValueGrowing(text, len);
   mLen = len;
   mNumberKnown = false;
   mPending = false;
   // Most texts are words, names and numbers: copied without a call. The text may lie in
   // the buffer itself.
   if (len < Platform::ShortCopy)
      Platform::copyShort(mBuffer + mStart, text, len + 1);
   else
      std::memmove(mBuffer + mStart, text, len + 1);
}

void StringValueStack::setStringValueGrowing(const char* text, U32 len)
{
   // The text may lie in the buffer about to be replaced, which is kept (retired).
   growTo(mStart + len + 2050);
   setStringValue(text, len);
}

void StringValueStack::setFloatText(F64 value)
{
   if (mStart + 32 > mBufferSize)
      growTo(mStart + 2080);
   mLen = U32(scriptFormatFloat(mBuffer + mStart, 32, value));
   mNumberKnown = false;
   mPending = false;
}

void StringValueStack::writePendingText()
{
   validateBufferSize(mStart + NumberRoom);
   const U32 length = scriptFormatS32(mBuffer + mStart, mNumber);
   if (mNumberKnown)
      mLen = length;
   mPending = false;
}

U32 StringValueStack::writeHeldText(char* at, const KnownNumber& number)
{
   if (number.isName)
   {
      const U32 length = StringTableClass::lengthOf(number.name());
      Platform::copyShort(at, number.name(), length);
      // A name continued by the next string (advanceName) has room for its text alone.
      if (number.terminated)
         at[length] = 0;
      return length;
   }
   if (number.isFloat)
      return U32(scriptFormatFloat(at, FloatRoom, number.floatValue));
   return scriptFormatS32(at, number.value);
}

void StringValueStack::writeArgumentText(const char* argument, KnownNumber& number)
{
   // The argument lies in the stack's buffer (or in one retired while the call was made).
   const U32 length = writeHeldText(const_cast<char*>(argument), number);
   number.length = U8(length);
   number.sized = length <= 0xFF;
   number.pending = false;
}

const char* StringValueStack::pendingArgumentText(const char* argument, KnownNumber& number)
{
   if (number.isName)
      return number.name();
   writeArgumentText(argument, number);
   return argument;
}

void StringValueStack::pushFloatArgumentText(F64 value)
{
   F64 readBack;
   // Only a float whose text fits the room and whose number ConsoleArguments can give
   // without the text waits for its text.
   if (!scriptFloatTextValue(value, &readBack))
   {
      setFloatText(value);
      advanceCharText(0);
      return;
   }
   KnownNumber number{0, 0, false, true, true};
   number.isFloat = true;
   number.floatValue = readBack;
   pushStart(mStart, number);
   mPending = false;
   mNumberKnown = false;
   mStart += FloatRoom;
   mLen = 0;
   validateBufferSize(mStart + 2);
   mBuffer[mStart] = 0;
}

void StringValueStack::settleTopStart()
{
   KnownNumber& number = mStartNumbers[mStartStackSize - 1];
   const U32 start = mStartStack[mStartStackSize - 1];
   // An index set aside by advanceIndex is followed by its separator.
   const char separator = separatorOf(number);
   U32 settled = start + writeHeldText(mBuffer + start, number);
   number.length = U8(settled - start);
   number.pending = false;
   if (separator)
      mBuffer[settled++] = separator;
   else if (number.terminated)
      settled++;
   if (settled != mStart)
      std::memmove(mBuffer + settled, mBuffer + mStart, mLen + 1);
   mStart = settled;
}

void StringValueStack::advanceCharText(char c)
{
   const U32 start = mStart;
   const U32 length = mLen;
   // Whatever needs a call ends in it, so that the common end needs no stack frame.
   if (mPending || start + length + 3 > mBufferSize)
      return advanceCharTextSettling(c);
   // Only a terminated string keeps the number it was made of, and is known to end where
   // its length does.
   const bool known = c == 0 && mNumberKnown;
   mNumberKnown = false;
   pushStart(start, KnownNumber{mNumber, U8(length), known, false, false, false, false, c == 0 && length <= 0xFF});
   // The byte after c is where the next string starts: it starts empty.
   char* const end = mBuffer + start + length;
   end[0] = c;
   end[1] = 0;
   mStart = start + length + 1;
   mLen = 0;
}

void StringValueStack::advanceCharTextSettling(char c)
{
   if (mPending)
      writePendingText();
   validateBufferSize(mStart + mLen + 3);
   advanceCharText(c);
}

U32 StringValueStack::joinedLength(U32 previous, U32 currentLength)
{
   // The earlier string runs on into the current one unless a terminator lies between:
   // only the current, usually short, piece is measured (and only when not known).
   if (mStart > previous && mBuffer[mStart - 1] == 0)
      return mStart - 1 - previous;
   return mStart - previous + currentLength;
}

void StringValueStack::joinSetAside()
{
   mNumberKnown = false;
   const U32 previous = mStartStack[--mStartStackSize];
   mLen = joinedLength(previous, mLen);
   mStart = previous;
   AssertFatal(mLen == std::strlen(mBuffer + mStart), "string stack: rewind lost the joined length");
}

void StringValueStack::rewind()
{
   // Whatever needs a call ends in it, so that the common join needs no stack frame.
   if (mPending || mStartStackSize == 0)
      return rewindSettling();
   const KnownNumber& top = mStartNumbers[mStartStackSize - 1];
   if (top.pending)
   {
      // An array's name before an index that is a text (its room is its text's: the
      // current string continues it where it is).
      const U32 length = isSetAsideName(top) ? StringTableClass::lengthOf(top.name()) : U32(Platform::ShortCopy + 1);
      if (length > Platform::ShortCopy)
         return rewindSettling();
      Platform::copyShort(mBuffer + mStartStack[mStartStackSize - 1], top.name(), length);
   }
   joinSetAside();
}

void StringValueStack::rewindSettling()
{
   forgetNumber();
   if (mStartStackSize == 0)
      return;
   const KnownNumber& top = mStartNumbers[mStartStackSize - 1];
   if (isSetAsideName(top))
      Platform::copyShort(mBuffer + mStartStack[mStartStackSize - 1], top.name(), StringTableClass::lengthOf(top.name()));
   else if (top.pending)
      settleTopStart();
   joinSetAside();
}

void StringValueStack::rewindTerminateText()
{
   // The current string is dropped: its text need not be written.
   mPending = false;
   mNumberKnown = false;
   if (mStartStackSize == 0)
      return;
   mBuffer[mStart] = 0;
   mLen = 0;
   // A string set aside with its text not written (a name: a field's index; a frame's
   // start, an argument or an index only in damaged code): its text is written, and the
   // dropped string follows it.
   if (mStartNumbers[mStartStackSize - 1].pending)
      settleTopStart();
   const U32 previous = mStartStack[--mStartStackSize];
   const KnownNumber& number = mStartNumbers[mStartStackSize];
   mLen = joinedLength(previous, 0);
   mStart = previous;
   // Cut back to exactly the earlier string: the number it was made of holds again.
   mNumberKnown = number.known && number.length == mLen;
   mNumber = number.value;
   AssertFatal(mLen == std::strlen(mBuffer + mStart), "string stack: rewind lost the joined length");
}

bool StringValueStack::compare()
{
   forgetNumber();
   if (mStartStackSize == 0)
      return false;
   if (mStartNumbers[mStartStackSize - 1].pending)
      settleTopStart();
   return setAsideEquals(mBuffer + mStart);
}

bool StringValueStack::compareWith(const char* text)
{
   if (mStartStackSize == 0)
   {
      setStringValue(text);
      return compare();
   }
   forgetNumber();
   if (mStartNumbers[mStartStackSize - 1].pending)
      settleTopStart();
   return setAsideEquals(text);
}

bool StringValueStack::setAsideEquals(const char* text)
{
   mStart = mStartStack[--mStartStackSize];
   const bool equal = sameTextIgnoringCase(mBuffer + mStart, text);
   mLen = 0;
   mBuffer[mStart] = 0;
   return equal;
}

void StringValueStack::releaseRetired()
{
   if (mCallbackDepth != 0)
      return;
   for (U32 i = 0; i < mRetiredCount; i++)
      std::free(mRetired[i]);
   mRetiredCount = 0;
}

void StringValueStack::unwindTo(U32 frames, U32 starts, U32 start)
{
   mPending = false;
   mNumberKnown = false;
   if (mNumFrames > frames)
      mNumFrames = frames;
   if (mStartStackSize > starts)
      mStartStackSize = starts;
   mStart = start;
   mLen = 0;
   mBuffer[mStart] = 0;
}

char* StringValueStack::getReturnBuffer(U32 size)
{
   forgetNumber();
   if (size > ReturnBufferSpace)
   {
      if (mReturnBufferSize < size)
      {
         const U32 grownTo = grownSize(mReturnBufferSize, size + 2048);
         char* grown = static_cast<char*>(std::calloc(grownTo, 1));
         retire(mReturnBuffer);
         mReturnBuffer = grown;
         mReturnBufferSize = grownTo;
      }
      return mReturnBuffer;
   }
   // Past the argument buffers handed out: an engine function given those texts as its
   // arguments may read them while it writes its result.
   const U32 at = mStart + mFunctionOffset;
   if (at + size > mBufferSize)
      growTo(at + size + 2048);
   return mBuffer + at;
}

char* StringValueStack::getArgBuffer(U32 size)
{
   forgetNumber();
   U32 at = mStart + mFunctionOffset;
   if (at + size > mBufferSize)
      growTo(at + size + 2048);
   mFunctionOffset += size;
   return mBuffer + at;
}

namespace Con
{
char* getReturnBuffer(U32 size)
{
   return gStringStack.getReturnBuffer(size);
}

char* copyToReturnBuffer(const char* text, U32 len)
{
   char* out = getReturnBuffer(len + 1);
   if (len <= Platform::ShortCopy)
      Platform::copyShort(out, text, len);
   else
      std::memmove(out, text, len);
   out[len] = 0;
   return out;
}

char* getArgBuffer(U32 size)
{
   return gStringStack.getArgBuffer(size);
}

char* getIntArg(S32 value)
{
   char* text = getArgBuffer(32);
   scriptFormatS32(text, value);
   return text;
}

char* getFloatArg(F64 value)
{
   char* text = getArgBuffer(32);
   scriptFormatFloat(text, 32, value);
   return text;
}
}
