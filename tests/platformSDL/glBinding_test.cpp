/*
 * Checks how GL, GLU and WGL functions are bound from libraries: the stubs that stand in before
 * loading, the lookup and its messages about missing functions, the closing of libraries and the
 * replacing of single functions. The fixture's FakeGLDriver has a symbol table loader in which a
 * test defines or removes names, and its ConsoleCapture keeps the console messages with their
 * levels. Tests then load, call or unload, and compare stub states, messages and the loader's open
 * counts.
 */
#include "harness/consoleHarness.h"
#include "harness/fakeGLDriver.h"
#include "platformSDL/glBinding.h"

#include <gtest/gtest.h>

using morvel::test::ConsoleCapture;
using morvel::test::FakeGLDriver;

namespace
{
class GLBindingTest : public ::testing::Test
{
protected:
   GLBindingTest() { morvel::test::startConsole(); }

   /// The messages of one level, in order.
   std::vector<std::string> at(U32 level) const
   {
      std::vector<std::string> out;
      for (const auto& message : capture.messages())
         if (message.level == level)
            out.push_back(message.text);
      return out;
   }

   FakeGLDriver driver;
   ConsoleCapture capture;
};

// Message levels as at() expects them: calls to stubs are reported at 0, functions missing from a
// library at 2.
constexpr U32 Normal = 0, Warning = 1, Error = 2;

// Gives the symbol tables an address to hand out; the test that uses it looks only at which names
// were found.
void stillUnused() {}
} // namespace

TEST_F(GLBindingTest, StubsReportTheirFirstCallBeforeLoadingWithTheirGroupsMessage)
{
   // Stubs can be called without a library. They answer null or 0 here, except
   // glBeginPreserveDrawEXT, which answers -1.
   EXPECT_EQ(glGetString(GL_VERSION), nullptr);
   EXPECT_EQ(wglCreateContext(nullptr), nullptr);
   EXPECT_EQ(wglSwapBuffers(nullptr), 0);
   EXPECT_EQ(wglSwapIntervalEXT(1), 0);
   EXPECT_EQ(glBeginPreserveDrawEXT(), -1);
   // Drawing every frame without a device must not repeat the reports.
   for (int frame = 0; frame < 3; ++frame)
   {
      glBegin(GL_QUADS);
      EXPECT_EQ(glGetString(GL_VERSION), nullptr);
   }
   // Eleven calls to six functions leave six messages, in the order of the first calls. The
   // wording follows the binding group, so wglCreateContext and wglSwapBuffers differ although
   // both are WGL functions.
   EXPECT_EQ(at(Normal), (std::vector<std::string>{
                            "Could not load this GL function: glGetString",
                            "Could not load this WGLD3D function: wglCreateContext",
                            "Could not load this WGL function: wglSwapBuffers",
                            "Could not load this WGLEXT function: wglSwapIntervalEXT",
                            "Could not load this GL function: glBeginPreserveDrawEXT",
                            "Could not load this GL function: glBegin",
                         }));
}

TEST_F(GLBindingTest, TheListHasEveryGroupAtItsSize)
{
   using namespace GLBinding;
   const std::pair<Group, U32> sizes[] = {
      {Core, 336}, {VertexBuffer, 8}, {Glu, 9}, {WglPrefixed, 9}, {Wgl, 5}, {ExtMultitexture, 4},
      {ExtTextureCompression, 7}, {ExtVertexArrayRange, 4}, {ExtVertexBufferObject, 4}, {ExtFramebufferObject, 5},
      {MesaFramebufferFlipY, 1}, {WglExtPixelFormat, 3},
   };
   for (const auto& [group, size] : sizes)
      EXPECT_EQ(entryPointCount(group), size) << group;
   // The twelve groups above add up to 395, so the total also counts 15 entry points outside them.
   // A new entry point changes this number, and its group's if that is listed.
   EXPECT_EQ(entryPointCount(), 410u);
}

TEST_F(GLBindingTest, ACompleteLibraryBindsSilentlyWithoutTheOptionalVertexBufferFunctions)
{
   // The names come from the binding's own list, so the whole group is removed even if it grows.
   for (U32 i = 0; i < GLBinding::entryPointCount(); ++i)
      if (GLBinding::entryPointGroup(i) == GLBinding::VertexBuffer)
         driver.loader.undefine("opengl32", GLBinding::entryPointName(i));
   ASSERT_TRUE(GLBinding::load("opengl32", "glu32"));
   EXPECT_TRUE(GLBinding::isLoaded());
   // The removed functions cause no message, unlike a missing core, GLU or WGL function.
   EXPECT_TRUE(capture.messages().empty());
   EXPECT_FALSE(GLBinding::isStub("glVertex3f"));
   EXPECT_FALSE(GLBinding::isStub("gluBuild2DMipmaps"));
   EXPECT_FALSE(GLBinding::isStub("wglMakeCurrent"));
   EXPECT_TRUE(GLBinding::isStub("glLockVertexBufferEXT"));
   // Extension groups wait for the detection.
   EXPECT_TRUE(GLBinding::isStub("glActiveTextureARB"));
}

TEST_F(GLBindingTest, MissingFunctionsAreReportedOncePerFunctionAndPerKindAndLoadingStillSucceeds)
{
   // One GL and one GLU function, and one from each of the two WGL groups: the prefixed context
   // functions and those with fixed names.
   driver.loader.undefine("opengl32", "glAccum");
   driver.loader.undefine("glu32", "gluOrtho2D");
   driver.loader.undefine("opengl32", "wglShareLists");
   driver.loader.undefine("opengl32", "wglSwapBuffers");
   EXPECT_TRUE(GLBinding::load("opengl32", "glu32"));
   // Each kind names its missing functions and then adds one closing line. The two WGL groups
   // share theirs, so four functions give three closing lines.
   EXPECT_EQ(at(Error), (std::vector<std::string>{
                           " Missing OpenGL function 'glAccum'",
                           "You are missing some OpenGL functions.  That's bad.",
                           " Missing GLU function 'gluOrtho2D'",
                           "You are missing some GLU functions.  That's bad.",
                           " Missing WGL function 'wglShareLists'",
                           " Missing WGL function 'wglSwapBuffers'",
                           "You are missing some WGL Functions.  That's REALLY bad.",
                        }));
   EXPECT_TRUE(GLBinding::isStub("glAccum"));
   capture.clear();
   // The load has already reported this function as an error, yet its stub still reports the first
   // call.
   glAccum(0, 0);
   EXPECT_EQ(at(Normal), std::vector<std::string>{"Could not load this GL function: glAccum"});
}

TEST_F(GLBindingTest, ContextFunctionsAreLookedUpWithTheLibrarysPrefix)
{
   const struct
   {
      const char* library;
      const char* prefix;
   } cases[] = {{"opengl2d3d.dll", "wd3d"}, {"opengl32", "wgl"}, {"3dfxvgl", "wgl"}};
   // These nine are the WglPrefixed group without its prefix, so wglMakeCurrent is looked up as
   // wd3dMakeCurrent in opengl2d3d.dll.
   const char* bareNames[] = {"CopyContext", "CreateContext", "DeleteContext", "GetCurrentContext", "GetCurrentDC",
                              "GetProcAddress", "MakeCurrent", "ShareLists", "DescribeLayerPlane"};
   for (const auto& c : cases)
   {
      SCOPED_TRACE(c.library);
      SymbolTableLoader loader;
      loader.addLibrary("glu32");
      // Functions of this group keep their full names in every library, even where the context
      // functions are renamed.
      for (U32 i = 0; i < GLBinding::entryPointCount(); ++i)
         if (GLBinding::entryPointGroup(i) == GLBinding::Wgl)
            loader.define(c.library, GLBinding::entryPointName(i), stillUnused);
      for (const char* bare : bareNames)
         loader.define(c.library, std::string(c.prefix) + bare, stillUnused);
      LibraryLoading::setLoader(&loader);
      capture.clear();
      GLBinding::load(c.library, "glu32");
      // The tables hold no core GL or GLU functions, so messages about those are expected. Only
      // one that mentions WGL would show a lookup under the wrong name.
      for (const auto& message : capture.messages())
         EXPECT_EQ(message.text.find("WGL"), std::string::npos) << message.text;
      EXPECT_FALSE(GLBinding::isStub("wglMakeCurrent"));
      EXPECT_FALSE(GLBinding::isStub("wglSwapBuffers"));
      // The loader lives for one round of the loop. Its libraries must be closed and the fixture's
      // loader put back before it is destroyed.
      GLBinding::unload();
      LibraryLoading::setLoader(&driver.loader);
   }
}

TEST_F(GLBindingTest, ALibraryThatDoesNotOpenFailsTheLoadAndKeepsTheOtherOpen)
{
   // The load fails as a whole, but the library that did open is kept for the next attempt.
   EXPECT_FALSE(GLBinding::load("opengl32", "no-such-glu"));
   EXPECT_EQ(driver.loader.openCount("opengl32"), 1u);
   // The next load only opens what is still missing.
   driver.loader.addLibrary("no-such-glu");
   EXPECT_TRUE(GLBinding::load("opengl32", "no-such-glu"));
   // A second open would make this 2, and the single unload below would then leave one open.
   EXPECT_EQ(driver.loader.openCount("opengl32"), 1u);
   GLBinding::unload();
   EXPECT_EQ(driver.loader.openCount("opengl32"), 0u);
   EXPECT_FALSE(GLBinding::isLoaded());
   EXPECT_TRUE(GLBinding::isStub("glBegin"));
}

TEST_F(GLBindingTest, LibrariesAreClosedByTheLoaderThatOpenedThem)
{
   ASSERT_TRUE(GLBinding::load("opengl32", "glu32"));
   // Another loader installed while the libraries are open must not be handed their handles.
   SymbolTableLoader other;
   // This loader knows no libraries, so the counts below can reach zero only if the closing goes
   // to the driver's loader.
   LibraryLoading::setLoader(&other);
   GLBinding::unload();
   LibraryLoading::setLoader(&driver.loader);
   EXPECT_EQ(driver.loader.openCount("opengl32"), 0u);
   EXPECT_EQ(driver.loader.openCount("glu32"), 0u);
}

TEST_F(GLBindingTest, SetEntryPointReplacesOneFunctionAndNullRestoresItsStub)
{
   // Static because the lambda must capture nothing to become a plain function pointer. It is
   // cleared because it outlives a single run of the test.
   static std::vector<GLenum> begun;
   begun.clear();
   EXPECT_TRUE(GLBinding::setEntryPoint("glBegin", reinterpret_cast<GLProc>(+[](GLenum mode) { begun.push_back(mode); })));
   glBegin(GL_TRIANGLES);
   EXPECT_EQ(begun, std::vector<GLenum>{GL_TRIANGLES});
   EXPECT_TRUE(GLBinding::setEntryPoint("glBegin", nullptr));
   EXPECT_TRUE(GLBinding::isStub("glBegin"));
   // An unknown name is refused even when the function given is null.
   EXPECT_FALSE(GLBinding::setEntryPoint("glNoSuchThing", nullptr));
}
