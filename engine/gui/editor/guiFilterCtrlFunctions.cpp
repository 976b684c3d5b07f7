// GuiFilterCtrl's script methods.
#include "gui/editor/guiFilterCtrl.h"

#include "console/console.h"
#include "gui/editor/guiPlotPixel.h"

#include <cstdio>
#include <cstring>
#include <string>

ConsoleMethod(GuiFilterCtrl, getValue, const char*, 2, 2, "Return a tuple containing all the values in the filter.")
{
   std::string values;
   // Holds the longest F32 in this format: sign, 39 digits, point, 5 decimals and a blank make 47
   // characters.
   char number[64];
   for (F32 value : object->get())
   {
      std::snprintf(number, sizeof(number), "%1.5f ", value);
      values += number;
   }
   // An empty filter returns an empty string; otherwise the text ends in a blank.
   char* result = Con::getReturnBuffer(U32(values.size() + 1));
   std::memcpy(result, values.c_str(), values.size() + 1);
   return result;
}

ConsoleMethod(GuiFilterCtrl, setValue, void, 3, 20,
              "(f1, f2, ...)Reset the filter to use the specified points, spread equidistantly across the domain.")
{
   Vector<F32> values;
   // setValue("0 0.5 1") and setValue(0, 0.5, 1) give the same three points. The separate form
   // takes up to 18 values, the list has no such limit, and an empty list leaves the filter
   // without points.
   if (argc == 3)
   {
      // One argument: a list of numbers separated by blanks.
      for (const char* at = argv[2]; *at;)
      {
         while (*at == ' ')
            ++at;
         if (!*at)
            break;
         // The number is read in place, then its characters are skipped up to the next blank.
         values.push_back(F32(scriptAtof(at)));
         while (*at && *at != ' ')
            ++at;
      }
   }
   else
      for (S32 i = 2; i < argc; ++i)
         values.push_back(F32(scriptAtof(argv[i])));
   object->set(values);
}

ConsoleMethod(GuiFilterCtrl, identity, void, 2, 2, "Reset the filtering.")
{
   object->identity();
}
