// Script values of any shape through the basic console types: every setter and getter
// must cope with any text and any number of arguments. The first byte picks the type;
// the rest is split at line breaks into the arguments.
#include "console/console.h"
#include "console/consoleObject.h"
#include "console/consoleTypes.h"
#include "core/color.h"
#include "core/tVector.h"
#include "harness/consoleStartup.h"

#include <cstdint>
#include <string>
#include <vector>

namespace
{
// One variable for each kind of storage the console types write to. Each input gets a fresh set,
// so no value carries over from one run to the next.
struct Values
{
   U8 u8 = 0;
   S32 s32 = 0;
   Vector<S32> ints;
   bool boolean = false;
   Vector<bool> bools;
   F32 f32 = 0;
   Vector<F32> floats;
   const char* text = nullptr;
   S32 bits = 0;
   ColorI colorI;
   ColorF colorF;
   SimObject* object = nullptr;

   // The address goes to setData and getData untyped, so it must point at a variable of the kind
   // `type` expects. Types not listed share the object pointer.
   void* slot(S32 type)
   {
      switch (type)
      {
      case TypeU8: return &u8;
      case TypeS32: case TypeEnum: return &s32;
      case TypeS32Vector: return &ints;
      case TypeBool: return &boolean;
      case TypeBoolVector: return &bools;
      case TypeF32: return &f32;
      case TypeF32Vector: return &floats;
      case TypeString: case TypeCaseString: case TypeFilename: return &text;
      case TypeFlag: return &bits;
      case TypeColorI: return &colorI;
      case TypeColorF: return &colorF;
      default: return &object;
      }
   }
};

const EnumTable::Enums gLabels[] = {{0, "normal"}, {1, "warning"}, {2, "error"}};
const EnumTable gTable(3, gLabels);
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   static bool started = false;
   if (!started)
   {
      started = true;
      morvel::test::startConsole();
      Con::setBoolVariable("Con::logBufferEnabled", false);
   }
   if (size == 0)
      return 0;
   // The remainder keeps the type within 0 to TypeSimObjectPtr, whatever the byte.
   const S32 type = S32(data[0] % (TypeSimObjectPtr + 1));
   // Starts with one empty part, so a one-byte input still passes one argument, an empty text.
   std::vector<std::string> parts(1);
   // Stops at the eighth line break, which opens a ninth part that stays empty. The bytes "1 2\n3"
   // after the first give two arguments, "1 2" and "3".
   for (size_t i = 1; i < size && parts.size() <= 8; i++)
   {
      if (data[i] == '\n')
         parts.emplace_back();
      else
         parts.back().push_back(char(data[i]));
   }
   // Taken only once the splitting is over: adding to parts could move the strings and leave these
   // pointers dangling.
   std::vector<const char*> argv;
   for (const std::string& part : parts)
      argv.push_back(part.c_str());

   Values values;
   Con::setData(type, values.slot(type), 0, S32(argv.size()), argv.data(), &gTable, 4);
   // Held in a string of its own, so the setter below does not read from storage it may be
   // changing.
   std::string text = Con::getData(type, values.slot(type), 0, &gTable, 4);
   Con::setData(type, values.slot(type), 0, 1, std::vector<const char*>{text.c_str()}.data(), &gTable, 4);
   return 0;
}
