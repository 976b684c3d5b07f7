#pragma once
// The script value: what a local variable or a register of the register loop holds. Today
// it serves the functions the register loop runs; the whole interpreter is to hold its
// locals and temporaries in it (object ids and interned texts will join the kinds then).
//
// A value is three whole words, each written at once, so that copying a value just made
// never waits on pieces of it still being stored. Reading it follows the variables'
// rules: a float stored in a variable is an F32, a text is read as the number its text
// gives (found once, kept beside it), and an F64 made a value is given the text the string
// stack gives it (see fromFloat), written only when read as text.
#include "platform/scriptConversions.h"
#include "platform/types.h"

#include <cstring>

struct ScriptValue
{
   enum Kind : U8
   {
      Unset,     ///< a local not yet defined
      Whole,     ///< a whole number (its text is "%d")
      Single,    ///< a local holding an F32
      Text,      ///< borrowed text: a constant, an argument of the caller, the outer string
      FloatText, ///< the "%g" text of an F64 that is not a small whole number
      Outer,     ///< the current string a run found (the string stack's, untouched)
      Word,      ///< a temporary of whole-number arithmetic (32 bits, read as a value: Whole)
      Real,      ///< a temporary of float arithmetic (exact; read as a value: fromFloat)
   };
   enum : U64
   {
      /// In `head`: a Text or FloatText local's numbers are known (found when first read).
      Parsed = 0x100,
   };

   U64 head;    ///< the kind, Parsed, and a Text's length in the high half
   U64 numbers; ///< a Whole's number (a Word's), or a local's whole value, low; its F32 value high
   U64 payload; ///< a Text's pointer, a FloatText's or a Real's F64

   Kind kind() const { return Kind(U8(head)); }
   bool parsed() const { return (head & Parsed) != 0; }
   U32 length() const { return U32(head >> 32); }
   S32 whole() const { return S32(U32(numbers)); }
   F32 single() const
   {
      F32 value;
      const U32 bits = U32(numbers >> 32);
      std::memcpy(&value, &bits, sizeof(value));
      return value;
   }
   const char* text() const { return reinterpret_cast<const char*>(uintptr_t(payload)); }
   F64 real() const
   {
      F64 value;
      std::memcpy(&value, &payload, sizeof(value));
      return value;
   }

   static U64 numberWord(S32 whole, F32 single)
   {
      U32 bits;
      std::memcpy(&bits, &single, sizeof(bits));
      return U64(U32(whole)) | (U64(bits) << 32);
   }
   static U64 realBits(F64 n)
   {
      U64 bits;
      std::memcpy(&bits, &n, sizeof(bits));
      return bits;
   }
   static ScriptValue number(S32 n) { return ScriptValue{Whole, numberWord(n, F32(n)), 0}; }
   static ScriptValue singleOf(F32 f) { return ScriptValue{Single, numberWord(0, f), 0}; }
   static ScriptValue textOf(const char* t, U32 len)
   {
      return ScriptValue{Text | (U64(len) << 32), 0, U64(reinterpret_cast<uintptr_t>(t))};
   }
   static ScriptValue outer() { return ScriptValue{Outer, 0, 0}; }
   static ScriptValue empty() { return textOf("", 0); }
   /// A local made by selecting it to store into: an empty text, which reads as 0.
   static ScriptValue created() { return ScriptValue{U64(Text) | Parsed, 0, U64(reinterpret_cast<uintptr_t>(""))}; }
   /// The value the string stack's setFloatValue makes of a number: a small whole number
   /// stays whole, any other keeps its F64 for its text.
   static ScriptValue fromFloat(F64 n)
   {
      S32 whole;
      if (scriptFloatIsSmallWhole(n, &whole))
         return number(whole);
      return ScriptValue{FloatText, 0, realBits(n)};
   }
   /// The value of a float argument whose text is not written yet, given the number that
   /// text reads back as: the same text (six digits read back give them again) and, known
   /// at once, the same numbers.
   static ScriptValue fromReadBack(F64 n)
   {
      ScriptValue value = fromFloat(n);
      if (value.kind() == FloatText)
      {
         value.head |= Parsed;
         value.numbers = numberWord(scriptFloatToS32(n), F32(n));
      }
      return value;
   }
};

namespace ScriptValues
{
/// The string stack's current string (an Outer value's text).
const char* outerText();
/// Finds a Text or FloatText local's numbers, as a variable keeps them for its text.
void parse(ScriptValue& local);

/// The text of a value that is not Unset or Single; buffer holds at least 32 bytes.
inline const char* text(const ScriptValue& value, char* buffer)
{
   switch (value.kind())
   {
   case ScriptValue::Whole:
   case ScriptValue::Word:
      scriptFormatS32(buffer, value.whole());
      return buffer;
   case ScriptValue::FloatText:
   case ScriptValue::Real:
      scriptFormatFloat(buffer, 32, value.real());
      return buffer;
   case ScriptValue::Outer:
      return outerText();
   default:
      return value.text();
   }
}

/// A value as a local or a result keeps it: a local's F32 and the temporaries become the
/// values their texts are; the others stay.
inline ScriptValue settled(const ScriptValue& value)
{
   switch (value.kind())
   {
   case ScriptValue::Single:
      return ScriptValue::fromFloat(F64(value.single()));
   case ScriptValue::Real:
      return ScriptValue::fromFloat(value.real());
   case ScriptValue::Word:
      return ScriptValue::number(value.whole());
   default:
      return value;
   }
}

/// A settled value read as text is read as a whole number (the string stack's rule for
/// its current string: no number is kept).
inline U32 textInt(const ScriptValue& value)
{
   if (value.kind() == ScriptValue::Whole)
      return U32(value.whole());
   char buffer[32];
   return U32(scriptAtoi(text(value, buffer)));
}

/// The same read as a float.
inline F64 textFloat(const ScriptValue& value)
{
   if (value.kind() == ScriptValue::Whole)
      return F64(value.whole());
   char buffer[32];
   return scriptAtof(text(value, buffer));
}

/// A set local read as a float: an F32 (Whole, Single, and parsed texts keep it).
inline F32 localFloat(ScriptValue& local)
{
   if (local.kind() >= ScriptValue::Text && !local.parsed())
      parse(local);
   return local.single();
}

/// A set local read as a whole number.
inline S32 localInt(ScriptValue& local)
{
   if (local.kind() == ScriptValue::Single)
      return scriptFloatToS32(local.single());
   if (local.kind() >= ScriptValue::Text && !local.parsed())
      parse(local);
   return local.whole();
}

}
