/*
 * SetUp builds the environment from the bottom up: console, fake platform services, object model,
 * resources, textures, then the canvas, and TearDown takes it apart starting with the objects. The
 * fake services read and write the globals below, which is how tests see the clipboard and
 * input-method switches and move the real-time clock. Input helpers build events and pass them
 * straight to the canvas, so they need a test whose wantsCanvas() is true or one that sets canvas
 * itself. Script method calls come back as text through the variable $GuiTestCalls.
 */
#include "gui/harness/guiTest.h"

#include "audio/audioConsoleTypes.h"
#include "console/consoleTypes.h"
#include "core/resManager.h"
#include "gui/core/guiPlatform.h"
#include "math/mathTypes.h"
#include "platformSDL/windowCreation.h"
#include "vgx/bitmapResources.h"
#include "vgx/gFont.h"
#include "vgx/gTexManager.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace morvel::test
{
namespace
{
std::string gClipboard;
int gImeEnables = 0;
int gImeDisables = 0;
U32 gRealTime = 0;

// Resets the globals as well as the services, since they outlive a single test. The lambdas
// capture nothing and reach their state through those globals.
void installFakePlatform()
{
   gClipboard.clear();
   gImeEnables = gImeDisables = 0;
   gRealTime = 0;
   GuiPlatform::Services& services = GuiPlatform::services();
   // The pointer belongs to gClipboard and is valid only until the text next changes.
   services.getClipboard = [] { return gClipboard.c_str(); };
   services.setClipboard = [](const char* text) {
      // Null is refused and leaves the old text in place.
      if (!text)
         return false;
      gClipboard = text;
      return true;
   };
   services.enableIme = [] { gImeEnables++; };
   services.disableIme = [] { gImeDisables++; };
   services.getRealMilliseconds = [] { return gRealTime; };
}

void startGuiConsole()
{
   // Type registration and the lock directory are set up once per process, while startConsole()
   // runs for every test.
   static bool started = false;
   startConsole();
   if (started)
      return;
   started = true;
   Math::registerConsoleTypes();
   GuiProfileType::registerType();
   Audio::registerConsoleTypes();
   // The single-instance lock of this test process lives in a directory of its own,
   // which the processes it starts share.
   if (!std::getenv("MORVEL_GUI_LOCK_DIR"))
   {
      const std::string lockDir = "/tmp/morvel-gui-locks-" + std::to_string(getpid());
      mkdir(lockDir.c_str(), 0700);
      setenv("MORVEL_GUI_LOCK_DIR", lockDir.c_str(), 1);
      // Only the process that created the directory registers this cleanup; a child inherits the
      // variable and skips the block. The lock file goes first because rmdir removes only empty
      // directories.
      std::atexit([] {
         const std::string dir = std::getenv("MORVEL_GUI_LOCK_DIR");
         unlink((dir + "/MorvelTest.lock").c_str());
         rmdir(dir.c_str());
      });
   }
   setenv("XDG_RUNTIME_DIR", std::getenv("MORVEL_GUI_LOCK_DIR"), 1);
}
} // namespace

InputEvent GuiInput::key(U16 keyCode, U8 action, U8 modifier, U16 ascii)
{
   InputEvent event;
   event.deviceType = InputEvent::KeyboardDevice;
   event.objectType = InputEvent::KeyObject;
   event.objectCode = keyCode;
   event.action = action;
   event.modifier = modifier;
   event.ascii = ascii;
   event.value = action == InputEvent::Break ? 0.0f : 1.0f;
   return event;
}

InputEvent GuiInput::button(U32 button, U8 action, U8 modifier)
{
   InputEvent event;
   event.deviceType = InputEvent::MouseDevice;
   event.objectType = InputEvent::ButtonObject;
   // Button codes are consecutive, so button 2 becomes FirstButtonCode + 2.
   event.objectCode = U16(InputEvent::FirstButtonCode + button);
   event.action = action;
   event.modifier = modifier;
   event.value = action == InputEvent::Break ? 0.0f : 1.0f;
   return event;
}

InputEvent GuiInput::axis(U16 objectType, F32 value)
{
   InputEvent event;
   event.deviceType = InputEvent::MouseDevice;
   event.objectType = objectType;
   event.action = InputEvent::Move;
   event.value = value;
   return event;
}

MouseMoveEvent GuiInput::move(S32 x, S32 y, U8 modifier)
{
   MouseMoveEvent event;
   event.x = x;
   event.y = y;
   event.modifier = modifier;
   return event;
}

void GuiTest::SetUp()
{
   startGuiConsole();
   installFakePlatform();
   Sim::init();
   ResourceManager::create();
   registerBitmapResourceTypes();
   GFont::registerResourceTypes();
   TextureManager::create();
   scratch.enter();
   Con::setVariable("$GUI::fontCacheDirectory", MORVEL_FIXTURES "/gui");
   Con::setVariable("$GuiTestCalls", "");
   setWindowSize(800, 600);
   // Without a canvas the pointer stays null, and press(), moveTo(), click() and drag() would
   // dereference it.
   if (!wantsCanvas())
      return;
   canvas = new GuiCanvas;
   ASSERT_TRUE(canvas->registerObject("Canvas"));
   canvas->resize(Point2I(0, 0), Point2I(800, 600));
}

void GuiTest::TearDown()
{
   // Objects go first, while the texture and resource managers they may use still exist.
   Sim::shutdown();
   TextureManager::preDestroy();
   TextureManager::destroy();
   ResourceManager::destroy();
   GuiPlatform::resetServices();
   canvas = nullptr;
}

void GuiTest::script(const std::string& text)
{
   Con::evaluate(text.c_str(), false);
}

// The fields text needs its own closing semicolons. A failed lookup is a non-fatal test failure,
// so null can be returned.
GuiControlProfile* GuiTest::makeProfile(const char* name, const std::string& fields)
{
   script(std::string("new GuiControlProfile(") + name + ") { " + fields + " };");
   GuiControlProfile* profile = nullptr;
   Sim::findObject(name, profile);
   EXPECT_NE(profile, nullptr) << name;
   return profile;
}

// Defines a script function that appends one line to $GuiTestCalls. Arguments 1 and 2 on Foo::bar
// log "Foo.bar(1,2)". Empty second or third arguments are left out, so 1, "", 3 logs
// "Foo.bar(1,3)", and a fourth is not recorded.
void GuiTest::recordMethod(const char* ns, const char* method)
{
   const std::string name = std::string(ns) + "." + method;
   script(std::string("function ") + ns + "::" + method +
          "(%this, %a, %b, %c) { %args = %a; if (%b !$= \"\") %args = %args @ \",\" @ %b;"
          " if (%c !$= \"\") %args = %args @ \",\" @ %c;"
          " $GuiTestCalls = $GuiTestCalls @ \"" +
          name + "(\" @ %args @ \")\" @ \"\\n\"; }");
}

std::vector<std::string> GuiTest::takeCalls()
{
   std::vector<std::string> calls;
   std::string all = Con::getVariable("$GuiTestCalls");
   size_t start = 0;
   // For "A.x(1)\nB.y()\n" the ends are 6 and 12, and start then reaches the size, 13, so the
   // final newline adds no empty entry. An argument holding a newline would split into two
   // entries.
   while (start < all.size())
   {
      size_t end = all.find('\n', start);
      if (end == std::string::npos)
         end = all.size();
      calls.push_back(all.substr(start, end - start));
      start = end + 1;
   }
   Con::setVariable("$GuiTestCalls", "");
   return calls;
}

void GuiTest::setWindowSize(S32 width, S32 height)
{
   Platform::setWindowSize(U32(width), U32(height));
}

void GuiTest::advanceTime(U32 ms)
{
   Platform::advanceTime(ms);
}

void GuiTest::advanceSimTime(U32 ms)
{
   Sim::advanceTime(ms);
}

// Moves only the fake service's counter; the virtual clock and simulation time have their own
// methods.
void GuiTest::advanceRealTime(U32 ms)
{
   gRealTime += ms;
}

std::string& GuiTest::clipboard()
{
   return gClipboard;
}

int GuiTest::imeEnables()
{
   return gImeEnables;
}

int GuiTest::imeDisables()
{
   return gImeDisables;
}

// Sends the key-down only, with no ascii code and no release, and returns the canvas's answer.
bool GuiTest::press(U16 keyCode, U8 modifier)
{
   InputEvent event = GuiInput::key(keyCode, InputEvent::Make, modifier);
   return canvas->processInputEvent(&event);
}

void GuiTest::moveTo(S32 x, S32 y)
{
   MouseMoveEvent event = GuiInput::move(x, y);
   canvas->processMouseMoveEvent(&event);
}

// The events carry no position, so move the mouse with moveTo() first.
void GuiTest::click(U32 button)
{
   InputEvent down = GuiInput::button(button, InputEvent::Make);
   canvas->processInputEvent(&down);
   InputEvent up = GuiInput::button(button, InputEvent::Break);
   canvas->processInputEvent(&up);
}

void GuiTest::drag(Point2I from, Point2I to)
{
   // The move comes before the press so that the button goes down at from. The second move is a
   // single jump, with no points between.
   moveTo(from.x, from.y);
   InputEvent down = GuiInput::button(0, InputEvent::Make);
   canvas->processInputEvent(&down);
   moveTo(to.x, to.y);
   InputEvent up = GuiInput::button(0, InputEvent::Break);
   canvas->processInputEvent(&up);
}
std::string readGuiFixture(const char* name)
{
   std::ifstream in(std::string(MORVEL_FIXTURES "/gui/") + name, std::ios::binary);
   std::ostringstream out;
   out << in.rdbuf();
   return out.str();
}
} // namespace morvel::test
