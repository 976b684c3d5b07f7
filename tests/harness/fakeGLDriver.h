#pragma once
// A GL driver made of fake libraries for tests of the GL binding and of code that draws
// through it. While it lives, the binding's loader opens "opengl32" and "glu32" from
// symbol tables that export every entry point; the answers of the driver's queries
// (strings, integers, extension lookups) are the fields below. Replace any entry point
// with loader.define before GLBinding::load to record or check what callers do.
#include "platformSDL/libraryLoader.h"

#include <set>
#include <string>
#include <vector>

namespace morvel::test
{
class FakeGLDriver
{
public:
   FakeGLDriver();
   ~FakeGLDriver();
   FakeGLDriver(const FakeGLDriver&) = delete;
   FakeGLDriver& operator=(const FakeGLDriver&) = delete;

   /// The driver while one lives (for the fake entry points).
   static FakeGLDriver* current();

   SymbolTableLoader loader;
   std::string vendor = "Fake Vendor";
   std::string renderer = "Fake Renderer";
   std::string version = "1.1 Fake";
   std::string extensions;
   /// The context-function extension text; null (not offered) when `wglExtensionsOffered` is false.
   std::string wglExtensions;
   bool wglExtensionsOffered = true;
   S32 maxTextureUnits = 4;
   F32 maxAnisotropy = 8.0f;
   /// Names the driver's extension lookup does not know.
   std::set<std::string> missingDriverFunctions;
   /// Intervals passed to the swap-interval function, in order.
   std::vector<S32> swapIntervals;
};
} // namespace morvel::test
