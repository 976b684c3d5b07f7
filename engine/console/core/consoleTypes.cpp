// The console type table and the basic types 0-14.
#include "console/consoleTypes.h"

#include "console/console.h"
#include "console/core/consoleInternal.h"
#include "console/consoleObject.h"
#include "console/objects/simBase.h"
#include "platform/scriptConversions.h"
#include "core/color.h"
#include "core/stringTable.h"
#include "core/tVector.h"

namespace
{
struct ConsoleTypeRecord
{
   // The name is kept as a pointer, so the text given to registerType must outlive the table.
   const char* name = nullptr;
   U32 size = 0;
   // A null getter marks a slot as unregistered; typeRecord relies on this.
   GetDataFunction get = nullptr;
   SetDataFunction set = nullptr;
};

/// Filled during library start-up, never emptied.
ConsoleTypeRecord gTypes[Con::MaxTypes];

const ConsoleTypeRecord* typeRecord(S32 type)
{
   // The range is tested first, since the lookup in gTypes is valid only for ids inside the table.
   // Callers get null after the error message and must not go on to use the record.
   if (type < 0 || type >= S32(Con::MaxTypes) || !gTypes[type].get)
   {
      Con::errorf("Con::getData/setData - unregistered console type %d.", type);
      return nullptr;
   }
   return &gTypes[type];
}

enum : U32
{
   NumberBufferSize = 256,
   ListBufferSize = 1024,
};

//------------------------------------------------------------------------------
// Numbers

const char* getU8(void* dptr, const EnumTable*, U32)
{
   char* text = Con::getReturnBuffer(NumberBufferSize);
   // The value is written as a number, not as the character it may stand for.
   Platform::sprintf(text, NumberBufferSize, "%d", *static_cast<U8*>(dptr));
   return text;
}

void setU8(void* dptr, S32 argc, const char** argv, const EnumTable*, U32)
{
   // The cast keeps the low eight bits, so "300" is stored as 44. With any other argument count
   // the field keeps its value, as it does in the other single-number setters.
   if (argc == 1)
      *static_cast<U8*>(dptr) = U8(scriptAtoi(argv[0]));
   else
      Con::printf("(TypeU8) Cannot set multiple args to a single S32.");
}

const char* getS32(void* dptr, const EnumTable*, U32)
{
   char* text = Con::getReturnBuffer(NumberBufferSize);
   Platform::sprintf(text, NumberBufferSize, "%d", *static_cast<S32*>(dptr));
   return text;
}

void setS32(void* dptr, S32 argc, const char** argv, const EnumTable*, U32)
{
   if (argc == 1)
      *static_cast<S32*>(dptr) = scriptAtoi(argv[0]);
   else
      Con::printf("(TypeS32) Cannot set multiple args to a single S32.");
}

const char* getBool(void* dptr, const EnumTable*, U32)
{
   return *static_cast<bool*>(dptr) ? "1" : "0";
}

void setBool(void* dptr, S32 argc, const char** argv, const EnumTable*, U32)
{
   if (argc == 1)
      *static_cast<bool*>(dptr) = Platform::strToBool(argv[0]);
   else
      Con::printf("(TypeBool) Cannot set multiple args to a single bool.");
}

const char* getF32(void* dptr, const EnumTable*, U32)
{
   char* text = Con::getReturnBuffer(NumberBufferSize);
   scriptFormatFloat(text, NumberBufferSize, *static_cast<F32*>(dptr));
   return text;
}

void setF32(void* dptr, S32 argc, const char** argv, const EnumTable*, U32)
{
   if (argc == 1)
      *static_cast<F32*>(dptr) = F32(scriptAtof(argv[0]));
   else
      Con::printf("(TypeF32) Cannot set multiple args to a single F32.");
}

//------------------------------------------------------------------------------
// Number lists: "1 2 3" or { 1, 2, 3 }

struct IntListKind
{
   typedef S32 Element;
   static constexpr const char* typeText = "Vector<S32>";
   static bool parse(const char* text, Element* out, const char** end) { return scriptParseS32(text, out, end); }
   static Element fromArgument(const char* text) { return scriptAtoi(text); }
   // The blank after each number separates the elements; getList relies on it and cuts the last
   // one off.
   static S32 format(char* buffer, U32 size, Element value) { return Platform::sprintf(buffer, size, "%d ", value); }
};

struct FloatListKind
{
   typedef F32 Element;
   static constexpr const char* typeText = "Vector<F32>";
   static bool parse(const char* text, Element* out, const char** end)
   {
      F64 value;
      // The value goes through F64 and is narrowed to F32 only after a successful parse, so a
      // failure leaves out unwritten.
      if (!scriptParseF64(text, &value, end))
         return false;
      *out = F32(value);
      return true;
   }
   static Element fromArgument(const char* text) { return F32(scriptAtof(text)); }
   static S32 format(char* buffer, U32 size, Element value)
   {
      char number[64];
      // The number is formatted on its own first so that the separating blank can be added behind
      // it.
      scriptFormatFloat(number, sizeof(number), value);
      return Platform::sprintf(buffer, size, "%s ", number);
   }
};

struct BoolListKind
{
   typedef bool Element;
   static constexpr const char* typeText = "Vector<bool>";
   static bool parse(const char* text, Element* out, const char** end)
   {
      // In the one-text form the elements are read as numbers, and any number but zero is true: "1
      // 0 2" gives true, false, true.
      S32 value;
      if (!scriptParseS32(text, &value, end))
         return false;
      *out = value != 0;
      return true;
   }
   // Separate arguments go through strToBool, the same conversion a single bool field uses.
   static Element fromArgument(const char* text) { return Platform::strToBool(text); }
   static S32 format(char* buffer, U32 size, Element value) { return Platform::sprintf(buffer, size, "%d ", value ? 1 : 0); }
};

template <class Kind>
const char* getList(void* dptr, const EnumTable*, U32)
{
   const Vector<typename Kind::Element>& list = *static_cast<Vector<typename Kind::Element>*>(dptr);
   char* text = Con::getReturnBuffer(ListBufferSize);
   // Keeps the result a valid empty text when the list has no elements.
   text[0] = 0;
   U32 used = 0;
   for (const typename Kind::Element& value : list)
   {
      if (used + 1 >= ListBufferSize)
         break;
      used += U32(Kind::format(text + used, ListBufferSize - used, value));
   }
   // Removes the separator behind the last element. For 1, 2, 3 the buffer holds "1 2 3 " with
   // used at 6, and position 5 becomes the terminator.
   if (used > 0 && text[used - 1] == ' ')
      text[used - 1] = 0;
   return text;
}

template <class Kind>
void setList(void* dptr, S32 argc, const char** argv, const EnumTable*, U32)
{
   Vector<typename Kind::Element>& list = *static_cast<Vector<typename Kind::Element>*>(dptr);
   // The old elements go before anything is parsed, so a text that does not start with a number
   // leaves the list empty rather than unchanged.
   list.clear();
   if (argc == 1)
   {
      // One number per blank-separated word; the scan stops at the first word that is
      // not a number or after the last blank.
      const char* at = argv[0];
      typename Kind::Element value;
      const char* end = nullptr;
      // "1 2 x 4" stores 1 and 2 and stops at "x"; the 4 is never reached.
      while (Kind::parse(at, &value, &end))
      {
         list.push_back(value);
         // The search starts where the number ended, so whatever follows it up to the next blank
         // is passed over.
         at = Platform::strchr(end, ' ');
         if (!at)
            break;
         at++;
      }
   }
   else if (argc > 1)
   {
      // One element is added per argument, whatever its text, so the list ends up with exactly
      // argc elements.
      for (S32 i = 0; i < argc; i++)
         list.push_back(Kind::fromArgument(argv[i]));
   }
   else
      Con::printf("%s must be set as { a, b, c, ... } or \"a b c ...\"", Kind::typeText);
}

//------------------------------------------------------------------------------
// Strings

const char* getString(void* dptr, const EnumTable*, U32)
{
   // Returns the pointer held by the field without copying; a field never set reads as an empty
   // text. The caseString and filename types share this getter.
   const char* text = *static_cast<const char**>(dptr);
   return text ? text : "";
}

void setString(void* dptr, S32 argc, const char** argv, const EnumTable*, U32)
{
   if (argc == 1)
      *static_cast<const char**>(dptr) = StringTable->insert(argv[0]);
   else
      Con::printf("(TypeString) Cannot set multiple args to a single string.");
}

void setCaseString(void* dptr, S32 argc, const char** argv, const EnumTable*, U32)
{
   // Differs from setString in the second argument to insert, which asks for a case-sensitive
   // match.
   if (argc == 1)
      *static_cast<const char**>(dptr) = StringTable->insert(argv[0], true);
   else
      Con::printf("(TypeCaseString) Cannot set multiple args to a single string.");
}

void setFilename(void* dptr, S32 argc, const char** argv, const EnumTable*, U32)
{
   if (argc != 1)
   {
      Con::printf("(TypeFilename) Cannot set multiple args to a single filename.");
      return;
   }
   // The expanded name lives on the stack, so it must be interned before the field can point to
   // it. If the expansion fails, the field keeps its old value.
   char buffer[1024];
   if (Con::expandScriptFilename(buffer, sizeof(buffer), argv[0]))
      *static_cast<const char**>(dptr) = StringTable->insert(buffer);
   else
      Con::warnf("(TypeFilename) illegal filename detected: %s", argv[0]);
}

//------------------------------------------------------------------------------
// Enumerations and flags

const char* getEnum(void* dptr, const EnumTable* tbl, U32)
{
   S32 value = *static_cast<S32*>(dptr);
   // The first entry with the value wins when several labels share one. A value outside the table,
   // or a missing table, reads as an empty text.
   if (tbl)
      for (S32 i = 0; i < tbl->size; i++)
         if (tbl->table[i].index == value)
            return tbl->table[i].label;
   return "";
}

void setEnum(void* dptr, S32 argc, const char** argv, const EnumTable* tbl, U32)
{
   if (argc != 1)
      return;
   // A label that is not in the table, or a missing table, stores 0 rather than keeping the old
   // value. Labels are compared without regard to case.
   S32 value = 0;
   if (tbl)
   {
      for (S32 i = 0; i < tbl->size; i++)
      {
         if (Platform::stricmp(tbl->table[i].label, argv[0]) == 0)
         {
            value = tbl->table[i].index;
            break;
         }
      }
   }
   *static_cast<S32*>(dptr) = value;
}

const char* getFlag(void* dptr, const EnumTable*, U32 flag)
{
   // With a mask of several bits, one set bit is enough to read as "true".
   return (*static_cast<S32*>(dptr) & S32(flag)) ? "true" : "false";
}

void setFlag(void* dptr, S32 argc, const char** argv, const EnumTable*, U32 flag)
{
   S32& bits = *static_cast<S32*>(dptr);
   bool on = true;
   if (argc == 1)
      on = Platform::strToBool(argv[0]);
   else
      Con::printf("flag must be true or false");
   // Touches only the bits of the mask, so several flag fields can share one S32. With bits at 5,
   // setting flag 2 gives 7, and clearing flag 4 gives 1.
   bits = on ? (bits | S32(flag)) : (bits & ~S32(flag));
}

//------------------------------------------------------------------------------
// Colours

const char* getColorI(void* dptr, const EnumTable*, U32)
{
   const ColorI& color = *static_cast<ColorI*>(dptr);
   char* text = Con::getReturnBuffer(NumberBufferSize);
   Platform::sprintf(text, NumberBufferSize, "%d %d %d %d", color.red, color.green, color.blue, color.alpha);
   return text;
}

const char* getColorF(void* dptr, const EnumTable*, U32)
{
   const ColorF& color = *static_cast<ColorF*>(dptr);
   // Each component is formatted into its own buffer because all four have to be complete before
   // the final text is put together.
   char parts[4][64];
   scriptFormatFloat(parts[0], sizeof(parts[0]), color.red);
   scriptFormatFloat(parts[1], sizeof(parts[1]), color.green);
   scriptFormatFloat(parts[2], sizeof(parts[2]), color.blue);
   scriptFormatFloat(parts[3], sizeof(parts[3]), color.alpha);
   char* text = Con::getReturnBuffer(NumberBufferSize);
   Platform::sprintf(text, NumberBufferSize, "%s %s %s %s", parts[0], parts[1], parts[2], parts[3]);
   return text;
}

struct ColorIKind
{
   typedef ColorI Color;
   typedef S32 Number;
   // Full alpha on this kind's 0 to 255 scale; ColorFKind uses 1.0 for the same purpose.
   static constexpr Number opaque = 255;
   static bool parse(const char* text, Number* out, const char** end) { return scriptParseS32(text, out, end); }
   static Number fromText(const char* text) { return scriptAtoi(text); }
   /// Components keep their low eight bits.
   static void store(Color& color, const Number* v)
   {
      color = ColorI(U8(v[0]), U8(v[1]), U8(v[2]), U8(v[3]));
   }
};

struct ColorFKind
{
   typedef ColorF Color;
   typedef F64 Number;
   static constexpr Number opaque = 1.0;
   static bool parse(const char* text, Number* out, const char** end) { return scriptParseF64(text, out, end); }
   static Number fromText(const char* text) { return scriptAtof(text); }
   static void store(Color& color, const Number* v) { color = ColorF(F32(v[0]), F32(v[1]), F32(v[2]), F32(v[3])); }
};

/// "r g b [a]" as one text (missing components 0, alpha opaque unless all four are read),
/// or { r, g, b [,a] } as three or four arguments.
template <class Kind>
void setColor(void* dptr, S32 argc, const char** argv, const EnumTable*, U32)
{
   // The defaults hold for whatever is not read: "255 128" as a ColorI becomes 255, 128, 0 with
   // alpha 255.
   typename Kind::Number values[4] = {0, 0, 0, Kind::opaque};
   if (argc == 1)
   {
      const char* at = argv[0];
      // The parse result moves at forward, so each round continues behind the previous number. The
      // loop stops at the first part that is not a number or after four.
      for (S32 read = 0; read < 4 && Kind::parse(at, &values[read], &at); read++)
         ;
   }
   else if (argc == 3 || argc == 4)
   {
      // Three arguments leave the fourth value alone, so the colour stays opaque.
      for (S32 i = 0; i < argc; i++)
         values[i] = Kind::fromText(argv[i]);
   }
   else
   {
      // Any other argument count returns before the store, leaving the colour as it was.
      Con::printf("Color must be set as { r, g, b [,a] }");
      return;
   }
   Kind::store(*static_cast<typename Kind::Color*>(dptr), values);
}

//------------------------------------------------------------------------------
// Object references

// The field holds a weak reference, so an object that script deletes reads as none.
const char* getSimObjectPtr(void* dptr, const EnumTable*, U32)
{
   SimObject* object = *static_cast<SimObjectPtr<SimObject>*>(dptr);
   if (!object)
      return "";
   const char* name = object->getName();
   char* text = Con::getReturnBuffer(NumberBufferSize);
   // Scripts get the object's name and not an id. An object may have no name, so the pointer goes
   // through textOrNull before it is formatted.
   Platform::sprintf(text, NumberBufferSize, "%s", Platform::textOrNull(name));
   return text;
}

void setSimObjectPtr(void* dptr, S32 argc, const char** argv, const EnumTable*, U32)
{
   // The message is all that happens for a wrong argument count; the old reference stays.
   if (argc != 1)
   {
      Con::printf("(TypeSimObjectPtr) Cannot set multiple args to a single S32.");
      return;
   }
   *static_cast<SimObjectPtr<SimObject>*>(dptr) = Sim::findObject(argv[0]);
}
} // namespace

namespace Con
{
void registerType(const char* typeName, S32 type, U32 size, GetDataFunction getFunc, SetDataFunction setFunc)
{
   if (type < 0 || type >= S32(MaxTypes))
   {
      errorf("Con::registerType - type id %d of \"%s\" is out of range.", type, typeName);
      return;
   }
   // Registering an id again replaces the earlier record without a message, so every type needs an
   // id of its own.
   gTypes[type] = ConsoleTypeRecord{typeName, size, getFunc, setFunc};
}

const char* getTypeName(S32 type)
{
   // Returns null for ids out of range and for unregistered ones alike, and prints no error,
   // unlike typeRecord; callers have to test for null.
   return type >= 0 && type < S32(MaxTypes) ? gTypes[type].name : nullptr;
}

void setData(S32 type, void* dptr, S32 index, S32 argc, const char** argv, const EnumTable* tbl, U32 flag)
{
   // The index is scaled by the registered size, so element 2 of an S32 array lies 8 bytes behind
   // dptr. typeRecord tests only the getter, so each registration has to supply a setter too.
   if (const ConsoleTypeRecord* record = typeRecord(type))
      record->set(static_cast<U8*>(dptr) + dsize_t(index) * record->size, argc, argv, tbl, flag);
}

const char* getData(S32 type, void* dptr, S32 index, const EnumTable* tbl, U32 flag)
{
   const ConsoleTypeRecord* record = typeRecord(type);
   // An unregistered type reads as an empty text after the error message, so the result is never
   // null for that reason.
   return record ? record->get(static_cast<U8*>(dptr) + dsize_t(index) * record->size, tbl, flag) : "";
}

void registerBasicTypes()
{
   // Must run before getData or setData is used on these types. The size given is the step between
   // array elements, so it has to match the field's C++ type; for the list types it is the size of
   // the Vector object, not of its contents.
   registerType("char", TypeU8, sizeof(U8), getU8, setU8);
   registerType("int", TypeS32, sizeof(S32), getS32, setS32);
   registerType("intList", TypeS32Vector, sizeof(Vector<S32>), getList<IntListKind>, setList<IntListKind>);
   registerType("bool", TypeBool, sizeof(bool), getBool, setBool);
   registerType("boolList", TypeBoolVector, sizeof(Vector<bool>), getList<BoolListKind>, setList<BoolListKind>);
   registerType("float", TypeF32, sizeof(F32), getF32, setF32);
   registerType("floatList", TypeF32Vector, sizeof(Vector<F32>), getList<FloatListKind>, setList<FloatListKind>);
   registerType("string", TypeString, sizeof(const char*), getString, setString);
   registerType("caseString", TypeCaseString, sizeof(const char*), getString, setCaseString);
   registerType("filename", TypeFilename, sizeof(const char*), getString, setFilename);
   registerType("enumval", TypeEnum, sizeof(S32), getEnum, setEnum);
   registerType("flag", TypeFlag, sizeof(S32), getFlag, setFlag);
   registerType("ColorI", TypeColorI, sizeof(ColorI), getColorI, setColor<ColorIKind>);
   registerType("ColorF", TypeColorF, sizeof(ColorF), getColorF, setColor<ColorFKind>);
   registerType("SimObjectPtr", TypeSimObjectPtr, sizeof(SimObjectPtr<SimObject>), getSimObjectPtr, setSimObjectPtr);
}
} // namespace Con
