// Script values of any shape through the math console types (points, rectangles,
// matrix parts, boxes): every setter and getter must cope with any text and any number
// of arguments, and what a getter prints must set the same value again. The first byte
// picks the type; the rest is split at line breaks into the arguments.
#include "console/console.h"
#include "console/consoleTypes.h"
#include "harness/consoleStartup.h"
#include "math/mBox.h"
#include "math/mMatrix.h"
#include "math/mPoint.h"
#include "math/mRect.h"
#include "math/mathTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace
{
struct Values
{
   Point2I point2I;
   Point2F point2F;
   Point3F point3F;
   Point4F point4F;
   RectI rectI;
   RectF rectF;
   MatrixF matrix;
   Box3F box;

   void* slot(S32 type)
   {
      switch (type)
      {
      case TypePoint2I: return &point2I;
      case TypePoint2F: return &point2F;
      case TypePoint3F: return &point3F;
      case TypePoint4F: return &point4F;
      case TypeRectI: return &rectI;
      case TypeRectF: return &rectF;
      case TypeBox3F: return &box;
      default: return &matrix;
      }
   }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   static bool started = false;
   if (!started)
   {
      started = true;
      morvel::test::startConsole();
      Math::registerConsoleTypes();
      Con::setBoolVariable("Con::logBufferEnabled", false);
   }
   if (size == 0)
      return 0;
   const S32 type = TypePoint2I + S32(data[0] % (TypeBox3F - TypePoint2I + 1));
   std::vector<std::string> parts(1);
   for (size_t i = 1; i < size && parts.size() <= 20; i++)
   {
      if (data[i] == '\n')
         parts.emplace_back();
      else
         parts.back().push_back(char(data[i]));
   }
   std::vector<const char*> argv;
   for (const std::string& part : parts)
      argv.push_back(part.c_str());

   Values values;
   Con::setData(type, values.slot(type), 0, S32(argv.size()), argv.data(), nullptr, 0);
   const std::string text = Con::getData(type, values.slot(type), 0, nullptr, 0);
   const char* again[] = {text.c_str()};
   Con::setData(type, values.slot(type), 0, 1, again, nullptr, 0);
   Con::getData(type, values.slot(type), 0, nullptr, 0);
   return 0;
}
