// The scene window's mouse input from injected canvas events: window callbacks in
// world coordinates, objects under the mouse with enter and leave, the mouse lock,
// coordinate conversions, and callbacks that delete what the events go to.
#include "m2dSceneWindowTest.h"

using namespace morvel::test;

namespace
{
// SetUp puts a recorder for each of these on the window and on the three object names. A test's
// expected list can then show calls that should not have come as well as missing ones.
const char* const Callbacks[] = {"onMouseDown",      "onMouseUp",       "onMouseMove",
                                 "onMouseDragged",   "onRightMouseDown", "onRightMouseUp",
                                 "onRightMouseDragged", "onMouseEnter", "onMouseLeave"};

/// Board shows (-50, -37.5, 100, 75) at 8 pixels per unit: canvas (400, 300) is the
/// world's origin.
class M2dWindowInputTest : public M2dSceneWindowTest
{
protected:
   void SetUp() override
   {
      // The base fixture goes first: it makes the canvas, View and Board that frame() and the
      // tests use.
      M2dSceneWindowTest::SetUp();
      frame();
      // Near, Far and Deaf do not exist yet. The recorders are tied to the names, and a test that
      // needs such an object makes it later with place().
      for (const char* name : {"View", "Near", "Far", "Deaf"})
         for (const char* callback : Callbacks)
            recordMethod(name, callback);
   }
   // Sends a press (Make) or release (Break) through the canvas. It carries no position of its
   // own, so the callbacks report the point of the last moveTo().
   void button(U32 which, U8 action, U8 modifier = 0)
   {
      InputEvent event = GuiInput::button(which, action, modifier);
      canvas->processInputEvent(&event);
   }
   /// Calls with the window's own ones left out.
   static std::vector<std::string> objectCalls()
   {
      // takeCalls() hands over the calls since it was last asked, so this also empties the record,
      // the window's calls included. Some tests call it just to drop what came before. The search
      // is held to position 0, so only calls that begin with "View." are left out.
      std::vector<std::string> found;
      for (const std::string& call : takeCalls())
         if (call.rfind("View.", 0) != 0)
            found.push_back(call);
      return found;
   }
};
} // namespace

TEST_F(M2dWindowInputTest, WindowCallbacksGetWorldPoints)
{
   // At 8 pixels per unit, 400 / 8 - 50 = 0 across and 300 / 8 - 37.5 = 0 down.
   moveTo(400, 300);
   // The modifier comes back as the callback's first argument: 1 for the press with shift, 0 for
   // the release without it.
   button(0, InputEvent::Make, ModLShift);
   button(0, InputEvent::Break);
   EXPECT_EQ(takeCalls(), (std::vector<std::string>{
                             "View.onMouseMove(0,0.000000 0.000000,0)",
                             "View.onMouseDown(1,0.000000 0.000000,1)",
                             "View.onMouseUp(0,0.000000 0.000000,1)",
                          }));
   // The point is given in window pixels and converted on the way: 10 / 8 - 50 = -48.75 and 20 / 8
   // - 37.5 = -35. The 3 and the 1 around it reach the callback unchanged.
   eval("View.dispatchMouseEvent(\"onMouseDown\", 3, \"10 20\", 1);");
   EXPECT_EQ(takeCalls(), std::vector<std::string>{"View.onMouseDown(3,-48.750000 -35.000000,1)"});
   eval("View.setUseWindowMouseEvents(false);");
   moveTo(410, 300);
   EXPECT_TRUE(takeCalls().empty());
   // Without a scene graph the point stays in window pixels.
   eval("View.setUseWindowMouseEvents(true); View.setSceneGraph();");
   eval("View.dispatchMouseEvent(\"onMouseMove\", 0, \"10 20\", 0);");
   EXPECT_EQ(takeCalls(), std::vector<std::string>{"View.onMouseMove(0,10.000000 20.000000,0)"});
}

TEST_F(M2dWindowInputTest, ObjectsUnderTheMouseGetEnterTheEventAndLeave)
{
   // Near spans -5 to 5 across and Far 3 to 13, so x = 0 touches Near alone and x = 4 touches
   // both. Deaf lies exactly on Near but is not set to use mouse events.
   eval("View.setUseObjectMouseEvents(true);");
   place(m2dVector(0, 0), m2dVector(10, 10), "Near")->setUseMouseEvents(true);
   m2dSceneObject* far = place(m2dVector(8, 0), m2dVector(10, 10), "Far");
   far->setUseMouseEvents(true);
   far->setLayer(1);
   place(m2dVector(0, 0), m2dVector(10, 10), "Deaf");

   // Starts at the window's corner, world (-50, -37.5), clear of the objects, so that the next
   // move is what enters Near.
   moveTo(0, 0);
   moveTo(400, 300); // onto Near only
   // Enter comes before the event that caused it, and both carry the same point.
   EXPECT_EQ(objectCalls(), (std::vector<std::string>{"Near.onMouseEnter(0,0.000000 0.000000,0)",
                                                      "Near.onMouseMove(0,0.000000 0.000000,0)"}));
   EXPECT_EQ(window->getObjectsUnderMouseCount(), 1u) << "Deaf is picked but not kept";
   moveTo(432, 300); // (4, 0): both, the lower layer number first
   button(0, InputEvent::Make);
   // Near was already under the mouse, so Far alone gets an enter. After that, each event goes to
   // Near first and then to Far.
   EXPECT_EQ(objectCalls(), (std::vector<std::string>{"Far.onMouseEnter(0,4.000000 0.000000,0)",
                                                      "Near.onMouseMove(0,4.000000 0.000000,0)",
                                                      "Far.onMouseMove(0,4.000000 0.000000,0)",
                                                      "Near.onMouseDown(0,4.000000 0.000000,1)",
                                                      "Far.onMouseDown(0,4.000000 0.000000,1)"}));
   button(0, InputEvent::Break);
   // Drops the calls of the release, so that the next list holds the leaves alone.
   objectCalls();
   moveTo(0, 0);
   // The leaves carry the new point outside the objects, and no move follows them, since neither
   // object is under the mouse any more.
   EXPECT_EQ(objectCalls(), (std::vector<std::string>{"Near.onMouseLeave(0,-50.000000 -37.500000,1)",
                                                      "Far.onMouseLeave(0,-50.000000 -37.500000,1)"}));

   // Switching forgets the objects under the mouse without telling them.
   moveTo(400, 300);
   objectCalls();
   eval("View.setUseObjectMouseEvents(false);");
   EXPECT_EQ(window->getObjectsUnderMouseCount(), 0u);
   moveTo(0, 0);
   moveTo(401, 300);
   EXPECT_TRUE(objectCalls().empty());
   eval("View.setUseObjectMouseEvents(true);");
   // 402 / 8 - 50 = 0.25. Near gets a fresh enter although the mouse was already over it at 401,
   // because the list was emptied while object events were off.
   moveTo(402, 300);
   EXPECT_EQ(objectCalls(), (std::vector<std::string>{"Near.onMouseEnter(0,0.250000 0.000000,1)",
                                                      "Near.onMouseMove(0,0.250000 0.000000,1)"}));
}

TEST_F(M2dWindowInputTest, TheFilterChoosesWhichObjectsHear)
{
   // As bits, -1 lets everything through, while 2 has only bit 1 set, matching the layer Far is
   // put on. Near stays out because of this mask. Far is hidden as well, and hears only once the
   // third argument is true.
   eval("View.setUseObjectMouseEvents(true); View.setObjectMouseEventFilter(-1, 2);");
   place(m2dVector(0, 0), m2dVector(10, 10), "Near")->setUseMouseEvents(true);
   m2dSceneObject* far = place(m2dVector(0, 0), m2dVector(10, 10), "Far");
   far->setUseMouseEvents(true);
   far->setLayer(1);
   far->setVisible(false);
   moveTo(400, 300);
   EXPECT_TRUE(objectCalls().empty());
   eval("View.setObjectMouseEventFilter(-1, -1, true);");
   moveTo(401, 300);
   EXPECT_EQ(objectCalls().size(), 4u) << "enter and move for both";
}

TEST_F(M2dWindowInputTest, LockMouseHoldsTheMouseWhileAButtonIsDown)
{
   // The pass with the lock on comes last, which is why the script getter after the loop must read
   // 1.
   for (bool lock : {false, true})
   {
      window->setLockMouse(lock);
      moveTo(400, 300);
      for (U32 which : {0u, 1u})
      {
         button(which, InputEvent::Make);
         // One comparison serves both passes: with the lock on, the window must be the canvas's
         // locked control during the press, and with it off it must not be.
         EXPECT_EQ(canvas->getMouseLockedControl() == window, lock) << which;
         button(which, InputEvent::Break);
         EXPECT_EQ(canvas->getMouseLockedControl(), nullptr) << which;
      }
   }
   EXPECT_EQ(eval("return View.getLockMouse();"), "1");
}

TEST_F(M2dWindowInputTest, CoordinateConversions)
{
   // With 100 units across 800 pixels the scale stays 8, but the world's origin is now the
   // window's top left corner: pixel (80, 16) is world (10, 2).
   eval("View.setCurrentCameraArea(\"0 0 100 75\");");
   EXPECT_EQ(eval("return View.getWorldPoint(\"0 0\");"), "0.000000 0.000000");
   EXPECT_EQ(eval("return View.getWorldPoint(\"80 16\");"), "10.000000 2.000000");
   EXPECT_EQ(eval("return View.getWindowPoint(\"10 2\");"), "80.000000 16.000000");
   // The window fills the canvas from (0, 0), so window and canvas points are equal here. The
   // moved window below tells them apart.
   EXPECT_EQ(eval("return View.getCanvasPoint(\"3 4\");"), "3 4");
   moveTo(80, 16);
   EXPECT_EQ(eval("return View.getMousePosition();"), "10.000000 2.000000");
   EXPECT_EQ(eval("return View.getWindowExtents();"), "0 0 800 600");

   // A window at (100, 50) in its parent: the test runs in the parent's coordinates.
   GuiControl* root = makeControl(nullptr, nullptr, "extent = \"800 600\";");
   canvas->setContentControl(root);
   root->addObject(window);
   window->resize(Point2I(100, 50), Point2I(400, 300));
   // 100 units now span 400 pixels, 4 per unit. World (99.9, 74.9) is pixel (399.6, 299.6) of the
   // window, just inside, while x = 100 falls on pixel 400, just outside. The left and top edges
   // belong to the window, the right and bottom ones do not.
   eval("View.setCurrentCameraArea(\"0 0 100 75\");");
   const struct
   {
      const char* world;
      const char* inside;
   } points[] = {{"0 0", "1"}, {"99.9 74.9", "1"}, {"100 10", "0"}, {"-0.1 10", "0"}, {"10 75", "0"}};
   for (const auto& point : points)
      EXPECT_EQ(eval(std::string("return View.getIsWindowPoint(\"") + point.world + "\");"), point.inside)
         << point.world;
   EXPECT_EQ(eval("return View.getCanvasPoint(\"3 4\");"), "103 54");
   EXPECT_EQ(eval("return View.getWindowExtents();"), "100 50 400 300");

   capture.clear();
   // One number is not a point: each method reports it, in the order called here.
   for (const char* method : {"getWorldPoint", "getWindowPoint", "getCanvasPoint", "getIsWindowPoint"})
      eval(std::string("return View.") + method + "(\"1\");");
   EXPECT_EQ(capture.texts(), (std::vector<std::string>{
                                 "m2dSceneObject::getWorldPoint() - Invalid number of parameters!",
                                 "m2dSceneObject::getWindowPoint() - Invalid number of parameters!",
                                 "m2dSceneObject::getCanvasPoint() - Invalid number of parameters!",
                                 "m2dSceneObject::getIsWindowPoint() - Invalid number of parameters!",
                              }));
}

TEST_F(M2dWindowInputTest, SceneGraphsAreFoundByNameAndChecked)
{
   capture.clear();
   // NotAGraph exists but is no scene graph, and Missing does not exist. Both give the same
   // message, and the window keeps the graph it has.
   eval("new SimObject(NotAGraph); View.setSceneGraph(NotAGraph); View.setSceneGraph(Missing);");
   EXPECT_EQ(capture.texts(), (std::vector<std::string>{
                                 "m2dSceneWindow::setSceneGraph() - Couldn't find object 'NotAGraph'.",
                                 "m2dSceneWindow::setSceneGraph() - Couldn't find object 'Missing'.",
                              }));
   EXPECT_EQ(window->getSceneGraph(), graph);
   // Taking a new graph must also detach the window from Board, the old one.
   eval("new m2dSceneGraph(Other); View.setSceneGraph(Other);");
   EXPECT_FALSE(graph->isSceneWindowAttached(window));
   eval("Other.delete();");
   EXPECT_EQ(window->getSceneGraph(), nullptr) << "a removed graph lets its windows go";
}

TEST_F(M2dWindowInputTest, CallbacksMayDeleteWhatTheEventsGoTo)
{
   // Each row deletes the receiver, another object under the mouse, the graph or the window from
   // inside a callback. Nothing is expected in the loop: the test is that the whole sequence runs
   // to its end.
   const struct
   {
      const char* callback;
      const char* body;
   } deletions[] = {
      {"Near::onMouseEnter", "%this.delete();"},
      {"Near::onMouseDown", "Far.delete();"},
      {"Far::onMouseMove", "Board.delete();"},
      {"View::onMouseDown", "View.delete();"},
      {"Near::onMouseMove", "View.delete();"},
      {"Near::onMouseLeave", "Near.delete(); Far.delete(); Board.delete();"},
   };
   for (const auto& deletion : deletions)
   {
      // A round may destroy the window or the graph, so each one gets a new fixture. Tearing down
      // first pairs with the SetUp the test framework has already run, and leaves the last SetUp
      // to the framework's own TearDown.
      TearDown();
      SetUp();
      eval("View.setUseObjectMouseEvents(true);");
      place(m2dVector(0, 0), m2dVector(10, 10), "Near")->setUseMouseEvents(true);
      // Near and Far overlap at the world's origin, so the move to (400, 300) enters both, the
      // move to the corner leaves both, and (404, 300), world (0.5, 0), enters them again.
      place(m2dVector(1, 0), m2dVector(10, 10), "Far")->setUseMouseEvents(true);
      eval(std::string("function ") + deletion.callback + "(%this) { " + deletion.body + " }");
      moveTo(400, 300);
      button(0, InputEvent::Make);
      button(0, InputEvent::Break);
      moveTo(0, 0);
      moveTo(404, 300);
      button(1, InputEvent::Make);
      button(1, InputEvent::Break);
      // View may be gone by now, so script checks before sending one more event directly.
      eval("if (isObject(View)) View.dispatchMouseEvent(\"onMouseDown\", 0, \"400 300\", 1);");
      frame();
      // An empty body replaces the deleting one, so this callback deletes nothing after its own
      // round.
      eval(std::string("function ") + deletion.callback + "(%this) {}");
   }
}
