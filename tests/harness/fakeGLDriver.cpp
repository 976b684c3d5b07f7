/*
 * Backs the GL binding with fake libraries. The constructor fills the loader's symbol tables with
 * a do-nothing stub for each library entry point, then defines the few queries that answer from
 * the driver's fields. These fakes are plain functions without an object argument, so they reach
 * the fields through gDriver, which the constructor sets and the destructor clears. Both also call
 * GLBinding::unload next to the change of loader.
 */
#include "harness/fakeGLDriver.h"

#include "platformSDL/glBinding.h"

#include <cstring>

namespace morvel::test
{
namespace
{
FakeGLDriver* gDriver = nullptr;

/// Stands for every entry point a test does not call.
void unusedEntryPoint() {}

const GLubyte* fakeGetString(GLenum name)
{
   const std::string* text = nullptr;
   switch (name)
   {
   case GL_VENDOR: text = &gDriver->vendor; break;
   case GL_RENDERER: text = &gDriver->renderer; break;
   case GL_VERSION: text = &gDriver->version; break;
   case GL_EXTENSIONS: text = &gDriver->extensions; break;
   default: return nullptr;
   }
   return reinterpret_cast<const GLubyte*>(text->c_str());
}

void fakeGetIntegerv(GLenum name, GLint* value)
{
   // Other names leave the caller's variable as it was.
   if (name == GL_MAX_TEXTURE_UNITS_ARB)
      *value = gDriver->maxTextureUnits;
}

void fakeGetFloatv(GLenum name, GLfloat* value)
{
   if (name == GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT)
      *value = gDriver->maxAnisotropy;
}

const char* fakeGetExtensionsString(GLDeviceContext*)
{
   return gDriver->wglExtensions.c_str();
}

WglBool fakeSwapInterval(S32 interval)
{
   gDriver->swapIntervals.push_back(interval);
   return 1;
}

GLProc fakeGetProcAddress(const char* name)
{
   // Checked first, so a test can hide even the two functions picked out by name below.
   if (gDriver->missingDriverFunctions.count(name))
      return nullptr;
   if (std::strcmp(name, "wglGetExtensionsStringARB") == 0)
      return gDriver->wglExtensionsOffered ? reinterpret_cast<GLProc>(fakeGetExtensionsString) : nullptr;
   if (std::strcmp(name, "wglSwapIntervalEXT") == 0)
      return reinterpret_cast<GLProc>(fakeSwapInterval);
   // An unrecognised name still yields a callable address, so a function counts as present unless
   // the test lists it as missing.
   return unusedEntryPoint;
}

/// Entry points found through the driver's lookup rather than in a library.
bool foundThroughDriver(GLBinding::Group group)
{
   // Depends on the order of the Group enumerators: one closed range, plus everything from
   // WglExtString on.
   return (group >= GLBinding::ExtMultitexture && group <= GLBinding::MesaFramebufferFlipY) ||
          group >= GLBinding::WglExtString;
}
} // namespace

FakeGLDriver::FakeGLDriver()
{
   gDriver = this;
   loader.addLibrary("glu32");
   for (U32 i = 0; i < GLBinding::entryPointCount(); ++i)
   {
      const GLBinding::Group group = GLBinding::entryPointGroup(i);
      if (!foundThroughDriver(group))
         loader.define(group == GLBinding::Glu ? "glu32" : "opengl32", GLBinding::entryPointName(i), unusedEntryPoint);
   }
   // Must follow the loop, so that these take the place of stubs defined there under the same
   // names.
   loader.define("opengl32", "glGetString", reinterpret_cast<GLProc>(fakeGetString));
   loader.define("opengl32", "glGetIntegerv", reinterpret_cast<GLProc>(fakeGetIntegerv));
   loader.define("opengl32", "glGetFloatv", reinterpret_cast<GLProc>(fakeGetFloatv));
   loader.define("opengl32", "wglGetProcAddress", reinterpret_cast<GLProc>(fakeGetProcAddress));
   GLBinding::unload();
   LibraryLoading::setLoader(&loader);
}

FakeGLDriver::~FakeGLDriver()
{
   // Done in the destructor body, while the loader member still exists.
   GLBinding::unload();
   LibraryLoading::setLoader(nullptr);
   gDriver = nullptr;
}

FakeGLDriver* FakeGLDriver::current()
{
   return gDriver;
}
} // namespace morvel::test
