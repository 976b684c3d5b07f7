#pragma once
// The fixture every GUI test uses: the console with the GUI console types, the object
// model, the resource manager with the image and font readers, the fixture fonts as the
// font cache, a window size set by the test, a lock directory of this test process,
// the virtual clock, the texture manager over a recording GL table (no GL context),
// and one canvas created and deleted around each test.
// Builders for input events and a recorder of script method calls live here too.
#include "gui/core/guiCanvas.h"
#include "gui/harness/guiDrawRecorder.h"
#include "harness/consoleHarness.h"
#include "platform/event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace morvel::test
{
/// Input events as the platform delivers them.
namespace GuiInput
{
InputEvent key(U16 keyCode, U8 action, U8 modifier = 0, U16 ascii = 0);
/// button 0 left, 1 right, 2 middle.
InputEvent button(U32 button, U8 action, U8 modifier = 0);
InputEvent axis(U16 objectType, F32 value);
MouseMoveEvent move(S32 x, S32 y, U8 modifier = 0);
} // namespace GuiInput

/// The bytes of a file in the GUI fixtures folder.
std::string readGuiFixture(const char* name);

class GuiTest : public ::testing::Test
{
protected:
   void SetUp() override;
   void TearDown() override;
   /// Tests of createCanvas make their own.
   virtual bool wantsCanvas() const { return true; }

   /// Evaluates script text (a failure shows in the console capture).
   static void script(const std::string& text);
   /// A registered profile with the given field assignments ("tab = true; ...").
   static GuiControlProfile* makeProfile(const char* name, const std::string& fields = "");
   /// A registered control of the class, added to parent (when given).
   template <class T = GuiControl>
   static T* makeControl(GuiControl* parent, const char* name = nullptr, const std::string& fields = "");

   /// Makes every script method `method` of namespace ns append
   /// "ns.method(arg1,arg2,...)" to the call log (the object's id is not listed).
   static void recordMethod(const char* ns, const char* method);
   /// The call log since the last call, then cleared.
   static std::vector<std::string> takeCalls();

   /// Window size the canvas reads.
   static void setWindowSize(S32 width, S32 height);
   /// Advances the virtual clock.
   static void advanceTime(U32 ms);
   /// Advances simulation time (scheduled events run).
   static void advanceSimTime(U32 ms);
   /// Advances the real-time clock the GUI reads (it starts at 0 in every test).
   static void advanceRealTime(U32 ms);

   /// The in-memory clipboard the GUI reads and writes.
   static std::string& clipboard();
   /// How often the GUI switched the input method on and off.
   static int imeEnables();
   static int imeDisables();

   // Canvas input shortcuts.
   bool press(U16 keyCode, U8 modifier = 0);
   void moveTo(S32 x, S32 y);
   void click(U32 button = 0);
   /// Left button down at from, moved to to, up there.
   void drag(Point2I from, Point2I to);

   /// Records GL calls (textures upload into it) from before the canvas exists.
   GuiDrawRecorder draw;
   GuiCanvas* canvas = nullptr;
   ConsoleCapture capture;
   ScratchDir scratch;
};

template <class T>
T* GuiTest::makeControl(GuiControl* parent, const char* name, const std::string& fields)
{
   // Created the way GUI scripts create controls.
   script(std::string("$GuiTestNew = new ") + T::getStaticClassRep()->getClassName() + "(" + (name ? name : "") +
          ") { " + fields + " };");
   T* control = nullptr;
   EXPECT_TRUE(Sim::findObject(Con::getVariable("$GuiTestNew"), control)) << fields;
   if (control && parent)
      parent->addObject(control);
   return control;
}
} // namespace morvel::test
