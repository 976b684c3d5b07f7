#pragma once
// The interpreter's value stores: the string value stack on which all script text
// is built in place, and the integer and float stacks.
#include "console/console.h"
#include "console/consoleArguments.h"
#include "console/knownNumber.h"
#include "platform/platform.h"
#include "platform/platformAssert.h"
#include "platform/scriptConversions.h"
#include "platform/types.h"

#include <cstddef>
#include <cstring>

/// The byte of a KnownNumber's flags (after its length), read whole: what a string set aside
/// is (an index, a name) is told by several flags at once, tested so in one compare.
inline U8 flagsOf(const KnownNumber& number)
{
   U8 flags;
   std::memcpy(&flags, reinterpret_cast<const char*>(&number) + offsetof(KnownNumber, length) + 1, 1);
   return flags;
}
/// flagsOf a KnownNumber whose only flags are those `set` sets: a mask the compiler folds to
/// a constant.
template <class Set> U8 flagsOfModel(Set set)
{
   KnownNumber model{0, 0, false};
   set(model);
   return flagsOf(model);
}

/// What pushed a call's first argument, when a script variable's text did (see
/// StringValueStack::pushArgumentText); the variable may have changed since.
struct ArgumentSource
{
   const void* variable; ///< null when the argument was not pushed from a variable
   U32 length;           ///< of the text pushed
};

/// A closed argument frame (see StringValueStack::closeArguments).
struct ArgumentFrame
{
   U32 first;                  ///< start-stack index of the first argument
   U32 count;                  ///< arguments, at most MaxArgs (further ones are dropped)
   /// What pushed the first argument when a variable did (else null); valid until the
   /// next frame opens.
   const ArgumentSource* firstSource;
   /// Where the strings after the last argument began: the arguments lie below.
   U32 end;
};

/// Text is built back to back in one growable buffer; a stack of start offsets
/// remembers where the earlier strings begin, and argument frames group the
/// strings that become a call's arguments.
///
/// Buffers are never freed while engine code may still hold pointers into them:
/// a buffer replaced by a larger one is kept until the outermost script run ends.
class StringValueStack
{
public:
   enum
   {
      MaxArgs = 20,              ///< arguments handed to a call (further ones are dropped)
      MaxStackDepth = 4096,      ///< remembered starts and open frames
      ReturnBufferSpace = 512,   ///< gap left at a frame's start for a callback result
      StartSize = 10140,
      NumberRoom = 12,           ///< longest whole-number text and its terminator
      FloatRoom = 16,            ///< longest text of a pending float argument and its terminator
   };

   StringValueStack();
   ~StringValueStack();
   StringValueStack(const StringValueStack&) = delete;
   StringValueStack& operator=(const StringValueStack&) = delete;

   /// The current string.
   char* getStringValue()
   {
      if (mPending)
         writePendingText();
      return mBuffer + mStart;
   }
   U32 getLength()
   {
      if (mPending)
         writePendingText();
      AssertFatal(mLen == std::strlen(mBuffer + mStart), "string stack: length out of step with the text");
      return mLen;
   }
   U32 getStart() const { return mStart; }
   /// True when text is where the current string starts (its text need not be written).
   bool isCurrent(const char* text) const { return text == mBuffer + mStart; }
   /// Where the current string starts, its text possibly not written yet: only to hand
   /// the current string back through isCurrent.
   const char* currentStart() const { return mBuffer + mStart; }

   /// True, with the number, when the current string is the text setIntValue or
   /// setFloatValue made of a whole number; any other change of it forgets the number.
   bool currentNumber(S32* value) const
   {
      *value = mNumber;
      return mNumberKnown;
   }

   void setStringValue(const char* text);
   /// The same for a text whose length is known.
   void setStringValue(const char* text, U32 len);
   /// The current string made empty (as setStringValue("", 0)), inline: what every text
   /// comparison leaves.
   void setEmpty()
   {
      validateBufferSize(mStart + 2);
      mBuffer[mStart] = 0;
      mLen = 0;
      mNumberKnown = false;
      mPending = false;
   }
   /// A whole number's text is written only when something reads it as text: most
   /// numbers are read back as numbers (arguments, results, stores).
   void setIntValue(S32 value)
   {
      mNumber = value;
      mNumberKnown = true;
      mPending = true;
   }
   void setFloatValue(F64 value)
   {
      // Small whole numbers print the same through "%d" as through "%g", which is far slower.
      S32 whole;
      if (scriptFloatIsSmallWhole(value, &whole))
         setIntValue(whole);
      else
         setFloatText(value);
   }

   /// Sets the current string aside for the next one to continue its text; inline for a
   /// pending number, the value of a store whose target is found next, and for a written
   /// text, the base name of every array element.
   void advance()
   {
      if (mPending && mNumberKnown)
         return pushPendingStart(false);
      if (mPending)
         writePendingText();
      // The number is kept for a terminate that cuts the text back to this string (a
      // value set aside while a target is found).
      pushStart(mStart, KnownNumber{mNumber, U8(mLen), mNumberKnown});
      mNumberKnown = false;
      mStart += mLen;
      mLen = 0;
      validateBufferSize(mStart + 2);
      mBuffer[mStart] = 0;
   }
   /// Ends the current string with c (a terminated string when 0: an argument, or a
   /// string compared next); inline for a pending number, what every numeric argument is.
   void advanceChar(char c)
   {
      if (c == 0 && mPending && mNumberKnown)
         pushPendingStart(true);
      else
         advanceCharText(c);
   }
   /// Sets an interned name aside for the next string to continue (as setStringValue of its
   /// text, then advance()), its text written only when read: an array element's selection
   /// finds the element by its array's name itself (see rewindNumber).
   void advanceName(const char* name, U32 length)
   {
      if (mStart + length + 3 > mBufferSize)
         growTo(mStart + length + 2050);
      KnownNumber number{0, 0, false, true};
      number.isName = true;
      number.setName(name);
      pushStart(mStart, number);
      mPending = false;
      mNumberKnown = false;
      // Room for the text alone: the next string continues it where it will end.
      mStart += length;
      mLen = 0;
      mBuffer[mStart] = 0;
   }
   /// Ends the current string with '_', the separator of an array element's indexes; inline
   /// for a whole number whose text is not written yet (an index), which stays so in the
   /// string set aside (see rewindIndexPair).
   void advanceIndex()
   {
      if (mPending && mNumberKnown)
         return pushPendingStart(false, IndexSeparator);
      advanceCharText(IndexSeparator);
   }
   /// A float made the current string and ended as an argument (as setFloatValue, then
   /// advanceChar(0)); its text is written only when read as text, so that an engine
   /// function reading numbers (see ConsoleArguments) takes the number.
   void pushFloatArgument(F64 value)
   {
      // Inline for a small whole number, what most numeric arguments are.
      S32 whole;
      if (scriptFloatIsSmallWhole(value, &whole))
         pushWholeArgument(whole);
      else
         pushFloatArgumentText(value);
   }
   /// The same for a whole number (as setIntValue, then advanceChar(0)), inline: a local
   /// or an element holding an id or a count is passed without a call.
   [[gnu::always_inline]] void pushWholeArgument(S32 value)
   {
      setIntValue(value);
      pushPendingStart(true);
   }
   void rewind();
   /// rewind() of a whole number still to be written that continues a name set aside by
   /// advanceName (an array element's index after its array's name): gives the number and
   /// the name; the current string is left empty where the name's text would begin, the
   /// element's name unwritten (an element found by its array and index needs none; see
   /// appendNumberText). False, changing nothing, for any other current string.
   bool rewindNumber(S32* number, const char** name)
   {
      if (!mPending || !mNumberKnown || mStartStackSize == 0 ||
          !isSetAsideNameByFlags(mStartNumbers[mStartStackSize - 1]))
         return false;
      *name = mStartNumbers[mStartStackSize - 1].name();
      rewindPendingNumber(number, 1);
      return true;
   }
   /// rewindNumber() of the last of two indexes (`$a[first, number]`): set aside before it
   /// are the whole number `first` ended by '_' (advanceIndex), and before that the array's
   /// name (advanceName). Gives both numbers and the name, the current string left as
   /// rewindNumber leaves it. False, changing nothing, for any other current string.
   bool rewindIndexPair(S32* first, S32* number, const char** name)
   {
      if (!mPending || !mNumberKnown || mStartStackSize < 2)
         return false;
      const KnownNumber& held = mStartNumbers[mStartStackSize - 1];
      const KnownNumber& array = mStartNumbers[mStartStackSize - 2];
      if (separatorOf(held) != IndexSeparator || !isSetAsideNameByFlags(array))
         return false;
      *first = held.value;
      *name = array.name();
      rewindPendingNumber(number, 2);
      return true;
   }
   /// Writes a whole number's text at the end of the current string (an element's name
   /// after rewindNumber), ended by `separator` unless that is 0.
   void appendNumberText(S32 number, char separator = 0)
   {
      validateBufferSize(mStart + mLen + NumberRoom + 2);
      mLen += scriptFormatS32(mBuffer + mStart + mLen, number);
      if (separator)
      {
         mBuffer[mStart + mLen++] = separator;
         mBuffer[mStart + mLen] = 0;
      }
   }
   /// Drops the current string and cuts back to the one set aside; inline for a pending
   /// number set aside, which stays pending.
   void rewindTerminate()
   {
      if (mStartStackSize != 0 && mStartNumbers[mStartStackSize - 1].pending &&
          mStartNumbers[mStartStackSize - 1].known)
      {
         mBuffer[mStart] = 0;
         const KnownNumber& number = mStartNumbers[--mStartStackSize];
         mStart = mStartStack[mStartStackSize];
         mNumber = number.value;
         mNumberKnown = true;
         mPending = true;
      }
      else
         rewindTerminateText();
   }
   /// Whether the string set aside equals the current one (case-insensitively); both are
   /// dropped and the current string is left empty.
   bool compare();
   /// The same as setStringValue(text), then compare(), without copying the text.
   bool compareWith(const char* text);

   /// Opens an argument frame (inline: every call opens one).
   void pushFrame()
   {
      if (mNumFrames >= MaxStackDepth)
      {
         forgetNumber();
         mOverflow = true;
         return;
      }
      mFrameStarts[mNumFrames++] = mStartStackSize;
      // The text the current string leaves where the frame starts is seen again once the
      // frame closes: a number still to be written is kept in the frame's start.
      KnownNumber left{mNumber, 0, false, mPending, true};
      mPending = false;
      mNumberKnown = false;
      pushStart(mStart, left);
      mStart += ReturnBufferSpace;
      mLen = 0;
      validateBufferSize(mStart + 2);
      mBuffer[mStart] = 0;
   }
   /// Pushes a text as an argument (as setStringValue, then advanceChar(0)), its length
   /// kept with it (KnownNumber::sized); when it is a script variable's (`variable` not
   /// null) and the first argument of the innermost frame, `variable` is kept for
   /// closeArguments. Inline: a method call's object goes so.
   [[gnu::always_inline]] void pushArgumentText(const char* text, U32 length, const void* variable)
   {
      // The text lies outside the buffer (or in one retired by a growth: still readable).
      if (mStart + length + 3 > mBufferSize)
         growTo(mStart + length + 2050);
      Platform::copyShort(mBuffer + mStart, text, length);
      mBuffer[mStart + length] = 0;
      mBuffer[mStart + length + 1] = 0;
      mPending = false;
      mNumberKnown = false;
      // The frame's own start, then the first argument's.
      const bool first = variable && mNumFrames && mStartStackSize == mFrameStarts[mNumFrames - 1] + 1;
      pushStart(mStart, KnownNumber{0, U8(length), false, false, false, first, false, length <= 0xFF});
      if (first)
         mFirstArgumentSources[mNumFrames - 1] = ArgumentSource{variable, length};
      mStart += length + 1;
      mLen = 0;
   }
   /// The same for a constant text (not a variable's).
   void pushConstantText(const char* text, U32 length) { pushArgumentText(text, length, nullptr); }
   /// Pushes an interned name (its length given) as an argument whose text is written only
   /// when it is read as text (see KnownNumber::isName): a method call's object is found by
   /// the name itself, and an engine method reading no texts never needs it.
   void pushNameText(const char* name, U32 length)
   {
      if (mStart + length + 3 > mBufferSize)
         growTo(mStart + length + 2050);
      KnownNumber number{0, U8(length), false, true, true, false, false, length <= 0xFF, true};
      number.setName(name);
      // The room ends terminated, written through one pointer (a byte store could alias the
      // members, which would be read again).
      char* const end = mBuffer + mStart + length;
      end[0] = 0;
      end[1] = 0;
      pushStart(mStart, number);
      mPending = false;
      mNumberKnown = false;
      mStart += length + 1;
      mLen = 0;
   }
   /// Closes the innermost frame with every argument's text written into argv, which must
   /// hold MaxArgs + 1 pointers; it is the caller's own array so that nested calls cannot
   /// overwrite it.
   void getArgcArgv(const char* name, S32* argc, const char** argv)
   {
      ArgumentFrame args;
      closeArguments(&args);
      argumentVector(args, name, argc, argv);
   }
   /// Closes the innermost frame without copying its arguments out: they stay where they
   /// were pushed, above the current string, and are read through argument() or
   /// argumentVector() before anything is pushed again (a script call binds them straight
   /// into its parameters). Inline: every call closes a frame.
   [[gnu::always_inline]] void closeArguments(ArgumentFrame* args)
   {
      forgetNumber();
      args->count = 0;
      if (mNumFrames == 0)
         return;
      const U32 startStack = mFrameStarts[--mNumFrames] + 1;
      // Damaged code can rewind below the frame's own start: the frame then has no
      // arguments left, and the starts it lost are not brought back.
      if (mStartStackSize < startStack)
         return;
      const U32 count = mStartStackSize - startStack;
      args->end = mStart;
      args->first = startStack;
      args->count = count > MaxArgs ? U32(MaxArgs) : count;
      args->firstSource = count && mStartNumbers[startStack].fromVariable ? &mFirstArgumentSources[mNumFrames] : nullptr;
      mStart = mStartStack[startStack - 1];
      mStartStackSize = startStack - 1;
      mLen = 0;
      // The text found where the frame started is the current string again, at length 0.
      const KnownNumber& left = mStartNumbers[startStack - 1];
      mPending = left.pending;
      mNumber = left.value;
   }
   /// Whether passOverArguments leaves what a frame would: false where the frame's texts
   /// would have overwritten part of a long current string.
   bool argumentsPassable() const { return mLen < ReturnBufferSpace; }
   /// Leaves the current string as opening an argument frame and closing it again would
   /// (at length 0, its number forgotten), for a call whose arguments are taken from
   /// elsewhere.
   void passOverArguments()
   {
      mNumberKnown = false;
      mLen = 0;
   }
   /// Argument i of a closed frame (0 the first): its text, and in `number` the whole
   /// number it was made of (known only while its text ends where the number's did). A
   /// number whose text is not written yet stays so.
   [[gnu::always_inline]] const char* argument(const ArgumentFrame& args, U32 i, KnownNumber* number)
   {
      return heldArgument<false>(args, i, number);
   }
   /// The same where a float's text is not written yet either (pending, isFloat in `number`).
   [[gnu::always_inline]] const char* argumentKeepingFloat(const ArgumentFrame& args, U32 i, KnownNumber* number)
   {
      return heldArgument<true>(args, i, number);
   }
   /// argument() where a name's text is not written yet either (pending, isName in `number`).
   [[gnu::always_inline]] const char* argumentKeepingName(const ArgumentFrame& args, U32 i, KnownNumber* number)
   {
      return heldArgument<false, true>(args, i, number);
   }
   /// True, with the number, when argument i of a closed frame is a whole number whose text
   /// is not written yet (what most numeric arguments are); false for any other argument.
   [[gnu::always_inline]] bool pendingWholeArgument(const ArgumentFrame& args, U32 i, S32* value) const
   {
      const KnownNumber& held = mStartNumbers[args.first + i];
      *value = held.value;
      return held.pending && held.known && held.terminated;
   }
   /// The same with its text written (a name's is its own).
   const char* argumentText(const ArgumentFrame& args, U32 i)
   {
      char* text = mBuffer + mStartStack[args.first + i];
      KnownNumber& held = mStartNumbers[args.first + i];
      return held.pending ? pendingArgumentText(text, held) : text;
   }
   /// The same with the text's length, mostly known without counting it.
   const char* argumentText(const ArgumentFrame& args, U32 i, U32* length)
   {
      const char* text = argumentText(args, i);
      const KnownNumber& held = mStartNumbers[args.first + i];
      *length = held.sized ? held.length : U32(std::strlen(text));
      return text;
   }
   /// The arguments of a closed frame as an argument vector (see getArgcArgv). With
   /// `numbers` (MaxArgs + 1 entries) argument i's known number goes to numbers[i], and a
   /// number whose text is not written yet, a float's too, stays so (see writeNumberText);
   /// without, every argument's text is written.
   void argumentVector(const ArgumentFrame& args, const char* name, S32* argc, const char** argv,
                       KnownNumber* numbers = nullptr)
   {
      argv[0] = name;
      *argc = S32(args.count + 1);
      for (U32 i = 0; i < args.count; i++)
         argv[i + 1] = numbers ? heldArgument<true>(args, i, &numbers[i + 1]) : argumentText(args, i);
   }
   /// The arguments of a closed frame as an engine function reading numbers takes them,
   /// where they lie: nothing is copied, and the text of a number is written only when the
   /// function reads it as text. Valid while the callback runs (enterCallback holding them).
   ConsoleArguments numberArguments(const ArgumentFrame& args, const char* name)
   {
      // Indexed from 1 as argv: entry 0 is the frame's own start (`first` is at least 1
      // in a frame without arguments too: see callArgs in interpret()).
      const U32 before = args.first - 1;
      return ConsoleArguments(S32(args.count + 1), name, mBuffer, mStartStack + before, mStartNumbers + before);
   }
   /// Writes a pending argument's text in the room kept for it (nothing moves).
   static void writeNumberText(const char* argument, KnownNumber& number)
   {
      if (number.pending)
         writeArgumentText(argument, number);
   }
   /// The texts of arguments 1 to argc - 1 that are pending, before the texts are read
   /// (the numbers themselves are left as they are).
   static void writeNumberTexts(S32 argc, const char* const* argv, const KnownNumber* numbers)
   {
      for (S32 i = 1; i < argc; i++)
         if (numbers[i].pending)
         {
            KnownNumber written = numbers[i];
            writeArgumentText(argv[i], written);
         }
   }

   /// Makes sure the buffer holds at least size bytes (keeps contents).
   void validateBufferSize(U32 size)
   {
      if (size > mBufferSize)
         growTo(size + 2048);
   }

   /// What enterCallback set aside, for leaveCallback.
   struct CallbackMark
   {
      U32 start;
      U32 startCount;
      /// The current string there is this number whose text is not written yet.
      bool pending;
      S32 number;
   };
   /// While a callback runs, the current start lies after the arguments of the closed
   /// frame it is handed, so that its result and any script it runs leave the arguments
   /// (and the room of those whose text is not written yet) intact; a number left as the
   /// current string keeps its text unwritten meanwhile. With `holdArguments` the arguments'
   /// starts are kept from what the callback pushes too (see numberArguments). Inline: every
   /// engine call runs so.
   CallbackMark enterCallback(const ArgumentFrame& args, bool holdArguments = false)
   {
      // Park the current start after the arguments (they lie above it: a frame keeps room
      // after its own start), so that results and nested script are built beyond them; the
      // current string's text is written only where they are built over it. The last
      // argument left its end terminated, with room for a string.
      const bool parked = args.count != 0;
      if (!parked)
         forgetNumber();
      const CallbackMark mark{mStart, mStartStackSize, mPending, mNumber};
      if (parked)
      {
         mStart = args.end;
         if (holdArguments)
            mStartStackSize = args.first + args.count;
      }
      else
      {
         validateBufferSize(mStart + 2);
         mBuffer[mStart] = 0;
      }
      mPending = false;
      mNumberKnown = false;
      mLen = 0;
      mCallbackDepth++;
      return mark;
   }
   /// enterCallback for a call whose arguments were never pushed (see passOverArguments):
   /// the current string is left as an argument frame opened and closed would leave it,
   /// and the callback builds beyond the room such a frame keeps after it.
   CallbackMark enterCallbackPassingOver()
   {
      passOverArguments();
      const CallbackMark mark{mStart, mStartStackSize, mPending, mNumber};
      mStart += ReturnBufferSpace;
      validateBufferSize(mStart + 2);
      mBuffer[mStart] = 0;
      mPending = false;
      mCallbackDepth++;
      return mark;
   }
   void leaveCallback(const CallbackMark& mark)
   {
      // Back to the current string that enterCallback left.
      mPending = mark.pending;
      mNumber = mark.number;
      mNumberKnown = false;
      mStart = mark.start;
      mStartStackSize = mark.startCount;
      mCallbackDepth--;
   }
   /// Frees the buffers that grew away, once no callback can hold pointers into them.
   void releaseRetired();

   /// True when a push found no room (a runaway nesting); the interpreter ends
   /// the evaluation and clears it.
   bool overflowed() const { return mOverflow; }
   void clearOverflow() { mOverflow = false; }
   U32 frameCount() const { return mNumFrames; }
   U32 startCount() const { return mStartStackSize; }
   /// Drops every frame and start above the given marks (after an abandoned run).
   void unwindTo(U32 frames, U32 starts, U32 start);

   // Buffers for engine code (see Con::getReturnBuffer and relatives).
   char* getReturnBuffer(U32 size);
   char* getArgBuffer(U32 size);
   void resetArgBuffer() { mFunctionOffset = 0; }
   /// What the stack holds in memory: the buffer in use, the return buffer, and how many
   /// grown-away blocks wait for the outermost run to end.
   U32 bufferSize() const { return mBufferSize; }
   U32 returnBufferSize() const { return mReturnBufferSize; }
   U32 retiredCount() const { return mRetiredCount; }

private:
   /// What advanceIndex ends an index with.
   static constexpr char IndexSeparator = '_';
   /// The character that ends the text of a whole number set aside with its text not
   /// written (advanceIndex's separator), kept in the number's length, which such a number
   /// does not use otherwise; 0 for any other string set aside. Its text being more than
   /// the number's, the number is not known.
   static char separatorOf(const KnownNumber& number)
   {
      const U8 tested = flagsOfModel([](KnownNumber& model) { model.known = model.pending = model.isName = true; });
      const U8 index = flagsOfModel([](KnownNumber& model) { model.pending = true; });
      return (flagsOf(number) & tested) == index ? char(number.length) : 0;
   }
   /// A name set aside by advanceName, its text not written yet: asked first whether the
   /// text is not written, as most strings a rewind meets are written texts.
   static bool isSetAsideName(const KnownNumber& number)
   {
      return number.pending && isSetAsideNameByFlags(number);
   }
   /// The same in one compare, where it is expected (an array element's index rewound).
   static bool isSetAsideNameByFlags(const KnownNumber& number)
   {
      const U8 tested = flagsOfModel([](KnownNumber& model) { model.pending = model.isName = model.terminated = true; });
      const U8 name = flagsOfModel([](KnownNumber& model) { model.pending = model.isName = true; });
      return (flagsOf(number) & tested) == name;
   }
   /// Argument i of a closed frame (see argument); with KeepFloats a float's text is not
   /// written yet either, with KeepNames a name's.
   template <bool KeepFloats, bool KeepNames = false>
   [[gnu::always_inline]] const char* heldArgument(const ArgumentFrame& args, U32 i, KnownNumber* number)
   {
      char* text = mBuffer + mStartStack[args.first + i];
      KnownNumber& held = mStartNumbers[args.first + i];
      // Only damaged code continues an argument with the next one: its text is written
      // where it starts, the room kept for it ending it.
      if (held.pending &&
          !((held.known || (KeepFloats && held.isFloat) || (KeepNames && held.isName)) && held.terminated))
         writeArgumentText(text, held);
      *number = held;
      if (!held.pending)
         number->known = held.known && text[held.length] == 0;
      return text;
   }
   /// Writes the text of a pending string at `at` (a name's, a float's or a whole number's);
   /// returns its length.
   static U32 writeHeldText(char* at, const KnownNumber& number);
   /// Remembers a start; `number` tells what the string there was made of.
   void pushStart(U32 start, KnownNumber number = KnownNumber{0, 0, false})
   {
      if (mStartStackSize >= MaxStackDepth)
      {
         mOverflow = true;
         return;
      }
      mStartNumbers[mStartStackSize] = number;
      mStartStack[mStartStackSize++] = start;
   }
   /// The current string is about to change other than by a number store (its bytes
   /// are what they were after eager formatting).
   void forgetNumber()
   {
      if (mPending)
         writePendingText();
      mNumberKnown = false;
   }
   /// Writes the pending number's text at the current start.
   void writePendingText();
   static void writeArgumentText(const char* argument, KnownNumber& number);
   /// The text of a pending argument at `argument`: a name's own, a number's written there.
   static const char* pendingArgumentText(const char* argument, KnownNumber& number);
   void setFloatText(F64 value);
   /// pushFloatArgument of a float that is not a small whole number.
   void pushFloatArgumentText(F64 value);
   /// Ends the current pending number as a string on the start stack, keeping room for its text
   /// and the separator that ends it, if any (see separatorOf). Inline: every numeric argument
   /// ends so.
   [[gnu::always_inline]] void pushPendingStart(bool terminated, char separator = 0)
   {
      pushStart(mStart, KnownNumber{mNumber, U8(separator), separator == 0, true, terminated});
      mPending = false;
      mNumberKnown = false;
      mStart += NumberRoom + (separator ? 1 : 0);
      mLen = 0;
      validateBufferSize(mStart + 2);
      mBuffer[mStart] = 0;
   }
   void advanceCharText(char c);
   /// advanceCharText of a string whose text is still to be written, or beyond the room
   /// left: written and room made first.
   [[gnu::noinline]] void advanceCharTextSettling(char c);
   /// setStringValue of a text beyond the room left.
   [[gnu::noinline]] void setStringValueGrowing(const char* text, U32 len);
   /// rewind() of a current string whose text is still to be written, with nothing set
   /// aside, or set aside before a string still to be written (a name too long to copy
   /// inline included): written first.
   [[gnu::noinline]] void rewindSettling();
   /// The end of rewind(): the current string joined to the one set aside, both texts
   /// written.
   void joinSetAside();
   /// The end of rewindNumber and rewindIndexPair: the pending number given, the `starts`
   /// strings set aside dropped, the current string left empty where the first of them began.
   void rewindPendingNumber(S32* number, U32 starts)
   {
      *number = mNumber;
      mStartStackSize -= starts;
      mStart = mStartStack[mStartStackSize];
      mBuffer[mStart] = 0;
      mLen = 0;
      mPending = false;
      mNumberKnown = false;
   }
   /// Drops the current string and compares the string set aside with text; that one
   /// becomes the current string, empty.
   bool setAsideEquals(const char* text);
   void rewindTerminateText();
   /// Writes the text of the pending string on top of the start stack where it starts,
   /// and moves the current string right after it, as if it had been written at once.
   void settleTopStart();
   /// Length of the string from `previous` through the current one, whose own length
   /// is given.
   U32 joinedLength(U32 previous, U32 currentLength);
   void growTo(U32 size);
   /// The size a buffer of `current` bytes grows to when `needed` are wanted.
   static U32 grownSize(U32 current, U32 needed);
   void retire(char* block);

   char* mBuffer;
   U32 mBufferSize;
   U32 mFrameStarts[MaxStackDepth];
   ArgumentSource mFirstArgumentSources[MaxStackDepth];
   U32 mStartStack[MaxStackDepth];
   KnownNumber mStartNumbers[MaxStackDepth];
   U32 mNumFrames;
   U32 mStart;
   U32 mLen;
   U32 mStartStackSize;
   U32 mFunctionOffset;
   char* mReturnBuffer;
   U32 mReturnBufferSize;
   U32 mCallbackDepth;
   bool mOverflow;
   bool mNumberKnown;
   /// The current string's text is not written yet: it is mNumber's. With mNumberKnown
   /// false it is the text a closed frame found where it started, whose length stays mLen.
   bool mPending;
   S32 mNumber;
   char** mRetired;
   U32 mRetiredCount;
   U32 mRetiredCapacity;
};

/// Integer and float stacks of the interpreter. Index 0 is never used: the first
/// push writes entry 1. Pushes past the end are refused and flag an overflow.
struct ValueStacks
{
   enum { Size = 4096 };
   U32 intStack[Size];
   F64 floatStack[Size];
   U32 intTop = 0;
   U32 floatTop = 0;
};

extern StringValueStack gStringStack;
extern ValueStacks gValueStacks;

namespace Con
{
/// A place to build a callback's text result. Results up to 512 bytes lie on the
/// string stack, larger ones in a separate buffer.
char* getReturnBuffer(U32 size);
/// A terminated copy of len bytes of text in a return buffer (the text may overlap it).
char* copyToReturnBuffer(const char* text, U32 len);
/// The same with its length, as a function reading its arguments through ConsoleArguments
/// returns a text.
inline ConsoleText copyToReturnText(const char* text, U32 len)
{
   return ConsoleText{copyToReturnBuffer(text, len), len};
}
/// Scratch space for argument texts an engine function hands to a script call.
char* getArgBuffer(U32 size);
/// A fresh piece of the argument area holding the number as text.
char* getIntArg(S32 value);
char* getFloatArg(F64 value);
}
