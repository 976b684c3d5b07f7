#pragma once
// How the interpreter holds an argument or a string it made from a number, shared with the
// engine functions that read their arguments as numbers (ConsoleArguments).
#include "platform/types.h"

#include <cstring>

/// The whole number a string was formatted from by the stack itself, so that readers
/// take the number without parsing the text again.
struct KnownNumber
{
   S32 value;
   U8 length; ///< of the text, while known and not pending (a whole number's text is short)
   // The flags are bits: start stacks hold thousands of these, and calls keep arrays of them
   // on the native stack.
   bool known : 1;
   /// The text is not written yet: StringValueStack::NumberRoom bytes are kept for it
   /// where the string starts, and writeNumberText puts it there when it is read.
   bool pending : 1 = false;
   /// Of a pending string on the start stack: it was terminated (an argument, a compared
   /// string) rather than continued by the next string.
   bool terminated : 1 = false;
   /// Of a call's first argument on the start stack: pushed by pushArgumentText.
   bool fromVariable : 1 = false;
   /// Of a pending argument: its text is floatValue's (see pushFloatArgument), not value's.
   bool isFloat : 1 = false;
   /// Of an argument whose text is written: `length` is its text's (at most 255), so that
   /// a parameter bound to it or what it names is found without counting it.
   bool sized : 1 = false;
   /// Of a pending argument: its text is the interned name's (see pushNameArgument), whose
   /// length + 1 bytes are kept for it; a method call finds its object by the name itself.
   bool isName : 1 = false;
   /// The rest of the flags' byte, set so that making a KnownNumber writes the byte whole
   /// rather than keeping bits nobody reads.
   U8 unused : 1 = 0;
   /// Of a float: what that text reads back as (its own text is the same). Of a name: the
   /// name's address, kept in the same bytes (see setName).
   F64 floatValue = 0.0;

   void setName(const char* text) { std::memcpy(&floatValue, &text, sizeof text); }
   const char* name() const
   {
      const char* text;
      std::memcpy(&text, &floatValue, sizeof text);
      return text;
   }
};
static_assert(sizeof(KnownNumber) == 16);
