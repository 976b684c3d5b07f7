// Script files of any bytes as the debugger's source view reads them: every byte other
// than a line feed, tab or carriage return lands in exactly one line, and no line keeps
// a tab, carriage return or line feed.
#include "gui/editor/guiDebugger.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   const char* text = reinterpret_cast<const char*>(data);
   const std::vector<DbgFileView::FileLine> lines = DbgFileView::readLines(text, U32(size));
   size_t plain = 0, tabs = 0;
   for (size_t i = 0; i < size; ++i)
      if (text[i] == '\t')
         ++tabs;
      else if (text[i] != '\n' && text[i] != '\r')
         ++plain;
   size_t kept = 0;
   for (const DbgFileView::FileLine& line : lines)
   {
      if (line.text.find_first_of("\t\r\n") != std::string::npos)
         __builtin_trap();
      kept += line.text.size();
   }
   if (kept != plain + 3 * tabs)
      __builtin_trap();
   return 0;
}
