// The shot controls: the power bar's press, drag, value and release; the mojo meter
// gliding over ticks; the spin picker's point, angle and length; both meters' fill.
#include "pool/gui/guiPoolEnglishCtrl.h"
#include "pool/gui/guiPoolMojoCtrl.h"
#include "pool/gui/guiPoolPowerCtrl.h"
#include "pool/poolFixtures.h"
#include "platformSDL/glConstants.h"

#include <cmath>

using namespace morvel::test;

namespace
{
// Drives the controls both by calling their mouse methods and through the canvas. The script
// function counts each press or drag the power bar reports.
class PoolShotControls : public GuiTest
{
protected:
   void SetUp() override
   {
      GuiTest::SetUp();
      copyPoolFixtures(scratch);
      makeProfile("GuiDefaultProfile", "modal = true;");
      root = makeControl(nullptr, nullptr, "extent = \"800 600\";");
      canvas->setContentControl(root);
      script("$dragged = 0; $released = \"\"; function powerBarDragged() { $dragged++; }");
   }

   /// An awake, active power bar 110 x 20 at (100, 200), bound to $power.
   GuiPoolPowerCtrl* powerBar(const std::string& fields = "")
   {
      // The extra fields come last, so they replace the defaults before them: "extent = \"8 20\";"
      // overrides the 110 x 20.
      GuiPoolPowerCtrl* bar = makeControl<GuiPoolPowerCtrl>(
         root, "Power", "position = \"100 200\"; extent = \"110 20\"; variable = \"$power\";" + fields);
      bar->setActive(true);
      return bar;
   }

   /// An awake spin picker 100 x 100 at (200, 100).
   GuiPoolEnglishCtrl* spinPicker()
   {
      // The centre is (50, 50) in the control and (250, 150) on the canvas, and the disk has
      // radius 50.
      return makeControl<GuiPoolEnglishCtrl>(
         root, "Spin",
         "position = \"200 100\"; extent = \"100 100\"; colorBall = ballColour; greyBall = ballGrey;"
         "bitmapTick = tick;");
   }

   static int dragged() { return Con::getIntVariable("$dragged"); }

   /// Checks the corners (x, y, u, v) of the last filled quad drawn; none expected
   /// means no quad.
   void expectFill(const std::vector<std::vector<double>>& expected, const std::string& what) const
   {
      // The last quad is the fill, because a meter draws it over its frame. Colours are recorded
      // too but not compared here.
      const std::vector<GLCall> fills = draw.gl.named("glDrawArrays");
      const std::vector<double> none;
      const std::vector<double>& data = fills.empty() ? none : fills.back().data;
      // ASSERT stops before the loop could read past the end of the data when the count is wrong.
      // With nothing expected, the size must be 0 and the loop does not run.
      ASSERT_EQ(data.size(), 8 * expected.size()) << what; // x, y, u, v, r, g, b, a a corner
      for (size_t corner = 0; corner < expected.size(); corner++)
         for (size_t k = 0; k < 4; k++)
            EXPECT_NEAR(data[8 * corner + k], expected[corner][k], 1e-6) << what << " corner " << corner;
   }

   GuiControl* root = nullptr;
};
} // namespace

TEST_F(PoolShotControls, PowerBarPressesAndDrags)
{
   GuiPoolPowerCtrl* bar = powerBar();
   struct Case
   {
      bool drag;
      S32 localX;
      F32 value;
   };
   // The scale leaves 5 pixels free at each end, so 110 pixels give 100 of travel: x 55 is (55 -
   // 5) / 100 = 0.5, while 3 and 200 are clamped. A press is not snapped; a drag is, so x 60 gives
   // 0.55 x 11 = 6.05 steps, rounded to 6 / 11.
   const Case cases[] = {
      {false, 55, 0.5f},
      {false, 3, 0.0f},
      {false, 200, 1.0f},
      {true, 60, 6.0f / 11.0f}, // 0.55 of the scale: n = 6 of 11 steps
      {true, 5, 0.0f},
      {true, 110, 1.0f},
   };
   for (const Case& c : cases)
   {
      const int before = dragged();
      // Mouse events use canvas coordinates, so the bar's left edge at 100 is added.
      const GuiEvent event = mouseAt(100 + c.localX, 210);
      if (c.drag)
         bar->onMouseDragged(event);
      else
         bar->onMouseDown(event);
      EXPECT_FLOAT_EQ(bar->getValue(), c.value) << c.localX;
      EXPECT_NEAR(Con::getFloatVariable("$power"), c.value, 1e-6) << c.localX;
      // Each press or drag calls the script function exactly once, even where the value is
      // clamped.
      EXPECT_EQ(dragged(), before + 1) << c.localX;
   }

   // Through the canvas: the press locks the mouse, so a drag past the end still reaches the bar.
   drag(Point2I(155, 210), Point2I(400, 210));
   EXPECT_FLOAT_EQ(bar->getValue(), 1.0f);
   // The release must give up the lock, or later clicks would still go to the bar.
   EXPECT_EQ(canvas->getMouseLockedControl(), nullptr);
}

TEST_F(PoolShotControls, PowerBarValueFromScriptAndRelease)
{
   GuiPoolPowerCtrl* bar = powerBar("command = \"$released = $ThisControl;\";");
   script("Power.setValue(\"0.3\");");
   EXPECT_FLOAT_EQ(F32(Con::getFloatVariable("$power")), 0.3f);
   script("$got = Power.getValue();");
   EXPECT_FLOAT_EQ(F32(Con::getFloatVariable("$got")), 0.3f);
   // Above the default range of 0 to 1, so the value becomes 1.
   script("Power.setValue(7);");
   EXPECT_FLOAT_EQ(bar->getValue(), 1.0f);
   // Setting the value from script does not count as a drag, so a script function that sets the
   // bar is not called back.
   EXPECT_EQ(dragged(), 0);

   // The command runs on release with $ThisControl holding the bar's id.
   bar->onMouseUp(mouseAt(150, 210));
   EXPECT_EQ(Con::getIntVariable("$released"), S32(bar->getId()));
}

TEST_F(PoolShotControls, NarrowPowerBarTakesTheRangeStart)
{
   // Eight pixels are fewer than the two 5-pixel ends, so no travel is left to divide by. The bar
   // then takes the start of its range, 0.25, wherever the mouse is.
   GuiPoolPowerCtrl* bar = powerBar("extent = \"8 20\"; range = \"0.25 1\";");
   for (S32 x : {100, 104, 300})
   {
      bar->onMouseDown(mouseAt(x, 210));
      EXPECT_EQ(bar->getValue(), 0.25f) << x;
      bar->onMouseDragged(mouseAt(x, 210));
      EXPECT_EQ(bar->getValue(), 0.25f) << x;
   }
   // Ticks that leave no step (ticks + 1 = 0) do not snap and stay finite.
   GuiPoolPowerCtrl* noSteps = makeControl<GuiPoolPowerCtrl>(root, nullptr, "extent = \"110 20\"; ticks = -1;");
   noSteps->setActive(true);
   // (60 - 5) / 100 = 0.55 comes back unchanged, where the default ticks would have snapped it to
   // 6 / 11.
   noSteps->onMouseDragged(mouseAt(60, 10));
   EXPECT_FLOAT_EQ(noSteps->getValue(), 0.55f);
}

TEST_F(PoolShotControls, InactiveOrSleepingControlsIgnoreTheMouse)
{
   GuiPoolPowerCtrl* bar = powerBar("command = \"$released = 1;\";");
   GuiPoolEnglishCtrl* picker = spinPicker();
   // Has no parent, so it is active but never wakes; this separates the two reasons for ignoring
   // the mouse.
   GuiPoolPowerCtrl* asleep = makeControl<GuiPoolPowerCtrl>(nullptr, nullptr, "extent = \"110 20\";");
   asleep->setActive(true);
   recordMethod("Spin", "onMouseUp");
   bar->setActive(false);
   picker->setActive(false);
   for (GuiControl* control : {static_cast<GuiControl*>(bar), static_cast<GuiControl*>(picker),
                               static_cast<GuiControl*>(asleep)})
   {
      // A point that would matter if it were accepted: past the bar's right end, and inside the
      // picker's disk at (30, 20).
      control->onMouseDown(mouseAt(230, 120));
      control->onMouseDragged(mouseAt(230, 120));
      control->onMouseUp(mouseAt(230, 120));
   }
   EXPECT_EQ(bar->getValue(), 0.5f);
   EXPECT_EQ(asleep->getValue(), 0.5f);
   EXPECT_EQ(picker->getSpinPoint(), Point2I(50, 50));
   EXPECT_EQ(dragged(), 0);
   EXPECT_STREQ(Con::getVariable("$released"), "");
   EXPECT_EQ(takeCalls(), std::vector<std::string>());

   // Made inactive while pressed, the bar lets the mouse go on release but runs no command.
   bar->setActive(true);
   // The bar's own press callback now switches it off, so the release reaches a bar that is
   // already inactive while it holds the mouse.
   script("function powerBarDragged() { Power.setActive(false); }");
   drag(Point2I(155, 210), Point2I(160, 210));
   EXPECT_EQ(canvas->getMouseLockedControl(), nullptr);
   EXPECT_STREQ(Con::getVariable("$released"), "");
}

TEST_F(PoolShotControls, MojoGlidesTowardItsTarget)
{
   struct Case
   {
      F32 start;
      const char* target;
      std::vector<F32> values; // after each tick
      bool movingAfter;
   };
   // A tick moves the value by at most 0.05 and lands exactly on a nearer target, as with 0.52.
   // Targets are held to the range, so "2" ends at 1 and "-3" at 0. Arrival does not end the
   // motion; the next tick does, so 0.7 after four ticks and 0.45 after one still count as moving.
   const Case cases[] = {
      {0.5f, "0.52", {0.52f, 0.52f}, false},
      {0.5f, "0.7", {0.55f, 0.6f, 0.65f, 0.7f}, true},
      {0.5f, "0.45", {0.45f}, true},
      {0.5f, "2", {0.55f, 0.6f, 0.65f, 0.7f, 0.75f, 0.8f, 0.85f, 0.9f, 0.95f, 1.0f, 1.0f}, false},
      {0.1f, "-3", {0.05f, 0.0f, 0.0f, 0.0f}, false},
   };
   ITickable::resetTiming();
   for (const Case& c : cases)
   {
      GuiPoolMojoCtrl* mojo = makeControl<GuiPoolMojoCtrl>(root, "Mojo", "value = " + std::to_string(c.start) + ";");
      script(std::string("Mojo.setMojo(\"") + c.target + "\");");
      for (size_t tick = 0; tick < c.values.size(); tick++)
      {
         // Advances by the length of one tick, so each listed value stands for a single step.
         ITickable::advanceAll(ITickable::TickMs);
         EXPECT_NEAR(mojo->getValue(), c.values[tick], 1e-6) << c.target << " tick " << tick + 1;
      }
      EXPECT_EQ(mojo->isMoving(), c.movingAfter) << c.target;
      // Frees the name Mojo for the next case and ends this control's ticking.
      mojo->deleteObject();
   }
}

TEST_F(PoolShotControls, MojoMovesOnlyWhileAwakeAndKeepsItsAimOnSetValue)
{
   ITickable::resetTiming();
   GuiPoolMojoCtrl* mojo = makeControl<GuiPoolMojoCtrl>(root, "Mojo", "variable = \"$mojo\";");
   // setMojo sets the target and setValue the current value. The second call must not cancel the
   // first: the meter continues from 0.2 towards 1.
   script("Mojo.setMojo(1); Mojo.setValue(0.2);");
   EXPECT_FLOAT_EQ(F32(Con::getFloatVariable("$mojo")), 0.2f);
   EXPECT_TRUE(mojo->isMoving());
   ITickable::advanceAll(ITickable::TickMs);
   EXPECT_NEAR(mojo->getValue(), 0.25f, 1e-6);

   root->removeObject(mojo);
   ASSERT_FALSE(mojo->isAwake());
   // Four ticks would have carried an awake meter from 0.25 to 0.45. Asleep it stands still, and
   // on waking it takes one step to 0.3 without catching up.
   ITickable::advanceAll(4 * ITickable::TickMs);
   EXPECT_NEAR(mojo->getValue(), 0.25f, 1e-6);
   root->addObject(mojo);
   ITickable::advanceAll(ITickable::TickMs);
   EXPECT_NEAR(mojo->getValue(), 0.3f, 1e-6);
}

TEST_F(PoolShotControls, SpinPointAngleAndLength)
{
   GuiPoolEnglishCtrl* picker = spinPicker();
   struct Case
   {
      bool drag;
      Point2I local;
      Point2I point; // the spin point afterwards
      F32 angle;
      F32 length;
   };
   // Angles run anticlockwise from the right with y upwards. Straight right gives 360, which keeps
   // 0 for the centre. Length is distance over the radius of 50: (80, 90) is exactly 50 away and
   // still accepted, (5, 5) is about 64 away and ignored, and (55, 52) is about 5 away and snaps.
   // The cases share one picker, so the ignored press shows the point before it.
   const Case cases[] = {
      {false, {75, 50}, {75, 50}, 360.0f, 0.5f},
      {false, {50, 25}, {50, 25}, 90.0f, 0.5f},
      {false, {25, 50}, {25, 50}, 180.0f, 0.5f},
      {false, {50, 90}, {50, 90}, 270.0f, 0.8f},
      {false, {80, 90}, {80, 90}, 306.8699f, 1.0f}, // (30, -40) below right
      {false, {5, 5}, {80, 90}, 306.8699f, 1.0f},   // outside the disk: nothing changes
      {true, {55, 52}, {50, 50}, 0.0f, 0.0f},       // near the centre: snaps to it
      {true, {20, 20}, {20, 20}, 135.0f, F32(std::sqrt(1800.0) / 50.0)},
   };
   for (const Case& c : cases)
   {
      const GuiEvent event = mouseAt(200 + c.local.x, 100 + c.local.y);
      if (c.drag)
         picker->onMouseDragged(event);
      else
         picker->onMouseDown(event);
      EXPECT_EQ(picker->getSpinPoint(), c.point) << c.local.x << "," << c.local.y;
      script("$angle = Spin.getEnglishAngle(); $length = Spin.getEnglishLength(); $english = Spin.getEnglish();");
      EXPECT_NEAR(Con::getFloatVariable("$angle"), c.angle, 1e-3) << c.local.x << "," << c.local.y;
      EXPECT_NEAR(Con::getFloatVariable("$length"), c.length, 1e-6) << c.local.x << "," << c.local.y;
      // Both in canvas coordinates.
      const std::string canvasPoint = std::to_string(200 + c.point.x) + " " + std::to_string(100 + c.point.y);
      // The method and the global variable must agree, so scripts may read either one.
      EXPECT_EQ(Con::getVariable("$english"), canvasPoint);
      EXPECT_EQ(Con::getVariable("$cueEnglish"), canvasPoint);
   }
   picker->onMouseUp(mouseAt(0, 0));
}

TEST_F(PoolShotControls, SpinPickerScriptMethodsAndRelease)
{
   GuiPoolEnglishCtrl* picker = spinPicker();
   recordMethod("Spin", "onMouseUp");
   // Fractions are cut off, not rounded: (260.9, 140.2) becomes (260, 140), less the picker's
   // corner (200, 100) gives (60, 40).
   script("Spin.setEnglish(\"260.9 140.2\");");
   EXPECT_EQ(picker->getSpinPoint(), Point2I(60, 40));
   EXPECT_STREQ(Con::getVariable("$cueEnglish"), "260 140");
   // Far beyond what an integer can hold, so the range has to be dealt with before the numbers are
   // used as a point.
   script("Spin.setEnglish(\"1e30 -1e30\");"); // far outside: ignored
   EXPECT_EQ(picker->getSpinPoint(), Point2I(60, 40));
   script("Spin.resetEnglish();");
   EXPECT_EQ(picker->getSpinPoint(), Point2I(50, 50));
   EXPECT_EQ(picker->getAngle(), 0.0f);

   // A new size puts the point back in the new centre.
   script("Spin.setEnglish(\"270 150\");");
   // The new centre is half of 60 x 40, and the published point becomes (200 + 30, 100 + 20).
   picker->resize(Point2I(200, 100), Point2I(60, 40));
   EXPECT_EQ(picker->getSpinPoint(), Point2I(30, 20));
   EXPECT_STREQ(Con::getVariable("$cueEnglish"), "230 120");

   // Through the canvas: the release reports its modifier, canvas point and clicks.
   moveTo(240, 125);
   InputEvent down = GuiInput::button(0, InputEvent::Make);
   canvas->processInputEvent(&down);
   // The 4 is the modifier, which must come back as the first argument of the script's onMouseUp.
   InputEvent up = GuiInput::button(0, InputEvent::Break, 4);
   canvas->processInputEvent(&up);
   EXPECT_EQ(takeCalls(), std::vector<std::string>{"Spin.onMouseUp(4,240 125,1)"});
   EXPECT_EQ(canvas->getMouseLockedControl(), nullptr);
}

TEST_F(PoolShotControls, SpinPickerDrawsTheBallAndTheTick)
{
   GuiPoolEnglishCtrl* picker = spinPicker();
   // The 4 x 4 tick is centred on the point, so its corner is (275 - 2, 150 - 2) = (273, 148). The
   // ball comes first, or it would cover the tick.
   script("Spin.setEnglish(\"275 150\");");
   draw.clear();
   picker->onRender(Point2I(200, 100), RectI(200, 100, 100, 100));
   const std::string white = " 255 255 255 255";
   EXPECT_EQ(draw.drawing(),
             (std::vector<std::string>{"bitmap 200,100 100x100" + white, "bitmap 273,148 4x4" + white}));
}

TEST_F(PoolShotControls, MetersFillTheirShareOfTheRange)
{
   // The 20 x 10 pictures lie in the top left of 32 x 16 textures.
   const double u = 20.0 / 32.0, v = 10.0 / 16.0;
   // Half of 110 pixels ends at x 155. The texture coordinate is halved as well, so the picture is
   // cut off there and not squeezed into the shorter fill.
   const std::vector<std::vector<double>> half = {
      {100, 200, 0, 0}, {155, 200, 0.5 * u, 0}, {155, 220, 0.5 * u, v}, {100, 220, 0, v}};
   struct Case
   {
      const char* fields;
      std::vector<std::vector<double>> corners;
   };
   // The share is taken within the range: 0 in -1 to 1 is (0 + 1) / 2 = 0.5. A range of no width
   // and a fill of 0.0001 x 110 = 0.011 pixels both draw no quad at all.
   const Case cases[] = {
      {"value = 0.5;", half},
      {"range = \"-1 1\"; value = 0;", half},
      // Beyond the range the fill still ends at the control's edge.
      {"range = \"0 10\"; value = 20;", {{100, 200, 0, 0}, {210, 200, u, 0}, {210, 220, u, v}, {100, 220, 0, v}}},
      {"range = \"1 1\"; value = 1;", {}},
      {"value = 0.0001;", {}},
   };
   for (const Case& c : cases)
   {
      GuiPoolPowerCtrl* bar = powerBar(std::string("colorMeter = meterColour; greyMeter = meterGrey; ") + c.fields);
      draw.clear();
      bar->onRender(bar->getPosition(), RectI(0, 0, 800, 600));
      expectFill(c.corners, c.fields);
      // Removes the bar before the next case creates another one named Power.
      bar->deleteObject();
   }

   // The mojo meter fills from the bottom: 0.25 of 40 pixels, over its frame.
   GuiPoolMojoCtrl* mojo = makeControl<GuiPoolMojoCtrl>(
      root, nullptr,
      "position = \"10 20\"; extent = \"30 40\"; value = 0.25; colorMeter = meterColour; greyMeter = meterGrey;"
      "colorFrame = meterFrame;");
   draw.clear();
   mojo->onRender(mojo->getPosition(), RectI(0, 0, 800, 600));
   EXPECT_EQ(draw.drawing().front(), "bitmap 10,20 30x40 255 255 255 255");
   // 0.25 x 40 = 10 rows, so the fill's top is 20 + 40 - 10 = 50 and the picture is read from
   // three quarters of its height down.
   expectFill({{10, 50, 0, 0.75 * v}, {40, 50, u, 0.75 * v}, {40, 60, u, v}, {10, 60, 0, v}}, "mojo");
}

TEST_F(PoolShotControls, MeterFillPictureFollowsTheActiveState)
{
   // The texture bound for the fill: the colour picture, the grey one while inactive,
   // none (an untextured quad) unless both are named.
   auto fillTexture = [this](GuiControl* control) {
      draw.clear();
      control->onRender(control->getPosition(), RectI(0, 0, 800, 600));
      U32 bound = 0;
      bool textured = false;
      // Replays the recorded calls, keeping track of the bound texture and of whether texturing is
      // on, up to the first quad drawn from arrays.
      for (const GLCall& call : draw.gl.calls)
      {
         if (call.name == "glBindTexture")
            bound = U32(call.arg(1));
         else if (call.name == "glEnable" && call.arg(0) == GL_TEXTURE_2D)
            textured = true;
         else if (call.name == "glDisable" && call.arg(0) == GL_TEXTURE_2D)
            textured = false;
         else if (call.name == "glDrawArrays")
            return textured ? S32(bound) : 0;
      }
      // Nothing was filled, which is kept apart from the 0 of an untextured fill.
      return -1;
   };
   GuiPoolPowerCtrl* bar = powerBar("colorMeter = meterColour; greyMeter = meterGrey;");
   const S32 colour = fillTexture(bar);
   EXPECT_GT(colour, 0);
   bar->setActive(false);
   // The same bar is drawn again, so only its active state can account for the different texture.
   const S32 grey = fillTexture(bar);
   EXPECT_GT(grey, 0);
   EXPECT_NE(grey, colour);
   // The grey picture is not named, so even an active bar falls back to the plain quad.
   GuiPoolPowerCtrl* plain = powerBar("colorMeter = meterColour;");
   EXPECT_EQ(fillTexture(plain), 0);
}
