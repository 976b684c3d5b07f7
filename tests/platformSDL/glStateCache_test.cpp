/*
 * Checks which glEnable and glDisable calls the state cache holds back and when it lets them
 * through. The fixture puts recording functions into the loader's table, so whatever gets past the
 * cache lands in gDriverCalls in order. Tests make GL calls and compare the whole list, in which
 * 3042 is GL_BLEND, 3553 is GL_TEXTURE_2D and 2896 is GL_LIGHTING. Loading the binding installs
 * the cache and unloading removes it.
 */
#include "harness/consoleHarness.h"
#include "harness/fakeGLDriver.h"
#include "platformSDL/glBinding.h"
#include "platformSDL/glStateCache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using morvel::test::FakeGLDriver;

namespace
{
/// What reached the driver, as "name argument".
std::vector<std::string> gDriverCalls;

// The argument is written in decimal, so enabling GL_BLEND, 0x0BE2, gives "glEnable 3042".
void record(const char* name, GLenum value)
{
   gDriverCalls.push_back(std::string(name) + " " + std::to_string(value));
}
void fakeEnable(GLenum cap) { record("glEnable", cap); }
void fakeDisable(GLenum cap) { record("glDisable", cap); }
void fakeBegin(GLenum mode) { record("glBegin", mode); }
void fakeDrawArrays(GLenum mode, GLint, GLsizei) { record("glDrawArrays", mode); }
// The answer is fixed; the tests look only at what reached the driver before the query.
GLboolean fakeIsEnabled(GLenum cap)
{
   record("glIsEnabled", cap);
   return 1;
}
void fakeCallList(GLuint list) { record("glCallList", list); }
void fakeNewList(GLuint list, GLenum) { record("glNewList", list); }
void fakeEndList() { record("glEndList", 0); }
// Not recorded, because its test looks at the cache's context count instead.
GLRenderContext* fakeCreateContext(GLDeviceContext*)
{
   return nullptr;
}
WglBool fakeMakeCurrent(GLDeviceContext*, GLRenderContext*)
{
   record("wglMakeCurrent", 0);
   return 1;
}

class GLStateCacheTest : public ::testing::Test
{
protected:
   // The functions must be defined before the load, which looks up their addresses. The list is
   // cleared afterwards so that a test sees only its own calls.
   GLStateCacheTest()
   {
      morvel::test::startConsole();
      define("glEnable", fakeEnable);
      define("glDisable", fakeDisable);
      define("glBegin", fakeBegin);
      define("glDrawArrays", fakeDrawArrays);
      define("glIsEnabled", fakeIsEnabled);
      define("glCallList", fakeCallList);
      define("glNewList", fakeNewList);
      define("glEndList", fakeEndList);
      define("wglMakeCurrent", fakeMakeCurrent);
      define("wglCreateContext", fakeCreateContext);
      EXPECT_TRUE(GLBinding::load("opengl32", "glu32"));
      gDriverCalls.clear();
   }

   // Takes a function of any signature and stores it as the loader's general function type.
   template <class F>
   void define(const char* name, F function)
   {
      driver.loader.define("opengl32", name, reinterpret_cast<GLProc>(function));
   }

   FakeGLDriver driver;
};
} // namespace

TEST_F(GLStateCacheTest, SwitchesReachTheDriverOnlyWhenTheNextDrawSeesThemChanged)
{
   ASSERT_TRUE(GLStateCache::isInstalled());
   // A quad helper: on, draw, off; the next one turns the same switches on again.
   for (int quad = 0; quad < 3; ++quad)
   {
      glEnable(GL_TEXTURE_2D);
      glEnable(GL_BLEND);
      glBegin(GL_QUADS);
      glDisable(GL_BLEND);
      glDisable(GL_TEXTURE_2D);
   }
   // This draw finally sends the two switches turned off after the last quad. Of the twelve switch
   // calls in the loop four reach the driver, because each off and on between two quads cancels
   // out.
   glDrawArrays(GL_LINES, 0, 2);
   // In the cache's own order of switches: blending, then texturing.
   EXPECT_EQ(gDriverCalls, (std::vector<std::string>{"glEnable 3042", "glEnable 3553", "glBegin 7", "glBegin 7",
                                                     "glBegin 7", "glDisable 3042", "glDisable 3553",
                                                     "glDrawArrays 1"}));
}

TEST_F(GLStateCacheTest, OtherSwitchesPassAtOnceAndQueriesSeeWhatWasAskedFor)
{
   // Blending is held back, so lighting overtakes it. The query then sends the held change first,
   // or the driver would answer with the old state.
   glDisable(GL_BLEND);
   glEnable(GL_LIGHTING);
   glIsEnabled(GL_BLEND);
   EXPECT_EQ(gDriverCalls, (std::vector<std::string>{"glEnable 2896", "glDisable 3042", "glIsEnabled 3042"}));
}

TEST_F(GLStateCacheTest, AContextMadeCurrentOrAListCalledLeavesTheDriversSwitchesUnknown)
{
   const struct
   {
      const char* name;
      void (*change)();
   } cases[] = {
      {"context made current", [] { wglMakeCurrent(nullptr, nullptr); }},
      {"list called", [] { glCallList(1); }},
   };
   const U32 contexts = GLStateCache::contextCount();
   // The count goes up although the fake driver returns no context.
   wglCreateContext(nullptr);
   EXPECT_EQ(GLStateCache::contextCount(), contexts + 1) << "what a context keeps is made again";
   for (const auto& c : cases)
   {
      SCOPED_TRACE(c.name);
      // This draw tells the cache that blending is on. Without the change that follows, the second
      // glEnable would be dropped as already known.
      glEnable(GL_BLEND);
      glBegin(GL_QUADS);
      c.change();
      gDriverCalls.clear();
      // The driver may have blending off now: asking for it again must reach it.
      glEnable(GL_BLEND);
      glBegin(GL_QUADS);
      EXPECT_EQ(gDriverCalls, (std::vector<std::string>{"glEnable 3042", "glBegin 7"}));
      gDriverCalls.clear();
   }
}

TEST_F(GLStateCacheTest, SwitchesGoStraightIntoADisplayListBeingCompiled)
{
   // Still held when the list starts, so it is sent before glNewList; otherwise it would end up
   // inside the list.
   glEnable(GL_BLEND);
   glNewList(5, 0x1300);  // compile only
   glDisable(GL_BLEND);
   glEndList();
   glBegin(GL_QUADS);
   // The list did not change the driver's blending; what is known of it is not trusted.
   EXPECT_EQ(gDriverCalls, (std::vector<std::string>{"glEnable 3042", "glNewList 5", "glDisable 3042",
                                                     "glEndList 0", "glBegin 7"}));
   gDriverCalls.clear();
   // Blending was last enabled outside the list, yet the request is sent again because the cache
   // forgot the state when the list was compiled.
   glEnable(GL_BLEND);
   glBegin(GL_QUADS);
   EXPECT_EQ(gDriverCalls, (std::vector<std::string>{"glEnable 3042", "glBegin 7"}));
}

TEST_F(GLStateCacheTest, UnloadingTakesTheCacheAwayWithTheDriver)
{
   // No draw follows, so this request is still held when the driver is unloaded.
   glEnable(GL_BLEND);
   GLBinding::unload();
   EXPECT_FALSE(GLStateCache::isInstalled());
   EXPECT_TRUE(GLBinding::isStub("glEnable"));
   EXPECT_TRUE(GLBinding::load("opengl32", "glu32"));
   // The list has not been cleared since the start, so the single entry also shows that unloading
   // did not send the held request to the old driver.
   glBegin(GL_QUADS);
   // What was asked of the old driver is not handed to the new one.
   EXPECT_EQ(gDriverCalls, std::vector<std::string>{"glBegin 7"});
}
