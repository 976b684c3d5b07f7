// Picking from script: points, rectangles, circles and ellipses tested against each
// candidate's shape, lines in the order they meet objects, the masks and flags, and
// the order of the results.
#include "m2dSceneTestSupport.h"

namespace
{
class M2dScenePickingTest : public M2dSceneTest
{
protected:
   void SetUp() override
   {
      M2dSceneTest::SetUp();
      // The scene is made by script under the name Board, so that the script calls and the C++
      // helpers work on the same graph.
      graph = dynamic_cast<m2dSceneGraph*>(Sim::findObject(eval("return new m2dSceneGraph(Board);").c_str()));
   }
   // The coordinates are the centre, so a default box reaches 5 units to each side.
   m2dSceneObject* at(F32 x, F32 y, U32 layer = 0, const m2dVector& size = m2dVector(10.0f, 10.0f))
   {
      m2dSceneObject* object = makeObjectIn(graph, m2dVector(x, y), size);
      object->setLayer(layer);
      return object;
   }
   static std::string ids(std::initializer_list<m2dSceneObject*> objects)
   {
      return m2dTest::idList(std::vector<m2dSceneObject*>(objects));
   }

   m2dSceneGraph* graph = nullptr;
};

TEST_F(M2dScenePickingTest, ResultsComeLayerByLayerAndBackToFront)
{
   m2dSceneObject* behind = at(0.0f, 0.0f, 1);
   m2dSceneObject* front = at(2.0f, 0.0f, 0);
   m2dSceneObject* laterOnLayer1 = at(1.0f, 0.0f, 1);
   // Layer 0 comes first although its object was made second; within layer 1 the order of creation
   // holds.
   EXPECT_EQ(eval("return Board.pickPoint(\"2 1\");"), ids({front, behind, laterOnLayer1}));
   EXPECT_EQ(eval("return Board.pickRect(\"-1 -1\", \"1 1\");"), ids({front, behind, laterOnLayer1}));
   EXPECT_EQ(eval("return Board.pickRect(\"1 1\", \"-1 -1\");"), ids({front, behind, laterOnLayer1}));
   // The one-unit area reaches a box half a unit away; its own test leaves it out.
   EXPECT_EQ(eval("return Board.pickPoint(\"-5.5 0\");"), "");
   // Only the first box, from -5 to 5, holds this point; the others begin at x = -3 and -4.
   EXPECT_EQ(eval("return Board.pickPoint(\"-4.5 0\");"), ids({behind}));
   // The graph's own list is empty again once the script has its string.
   EXPECT_TRUE(graph->getPickResults().empty());
}

TEST_F(M2dScenePickingTest, MasksAndFlagsChooseTheCandidates)
{
   m2dSceneObject* plain = at(0.0f, 0.0f);
   m2dSceneObject* hidden = at(0.0f, 0.0f);
   m2dSceneObject* off = at(0.0f, 0.0f);
   m2dSceneObject* second = at(0.0f, 0.0f);
   hidden->setVisible(false);
   off->setEnabled(false);
   second->setGroup(2);
   EXPECT_EQ(eval("return Board.pickPoint(\"0 0\");"), ids({plain, second}));
   // The fourth argument lets hidden objects in, but a disabled one stays out.
   EXPECT_EQ(eval("return Board.pickPoint(\"0 0\", -1, -1, true);"), ids({plain, hidden, second}));
   // Masks hold one bit for each number: 4 is 1 << 2, so group 2. The layer mask 2 below means
   // layer 1, where no object lies.
   EXPECT_EQ(eval("return Board.pickPoint(\"0 0\", 4);"), ids({second}));
   EXPECT_EQ(eval("return Board.pickPoint(\"0 0\", -1, 2);"), "");
}

TEST_F(M2dScenePickingTest, AreasTestTheShapesOfTheirCandidates)
{
   m2dSceneObject* circle = at(0.0f, 0.0f);
   circle->getPhysics().setCollisionDetection(m2dCollisionDetection::Ellipse);
   circle->getPhysics().setCollisionEllipseSuperscribed(false);
   m2dSceneObject* anvil = at(40.0f, 0.0f);
   anvil->getPhysics().setImmovable(true);
   // The circle's corner region is inside its box but outside its shape.
   EXPECT_EQ(eval("return Board.pickRect(\"3.9 3.9\", \"4.9 4.9\");"), "");
   // The circle has radius 5. The corner (2, 2) is about 2.8 from its centre, while (3.9, 3.9)
   // above is about 5.5 away.
   EXPECT_EQ(eval("return Board.pickRect(\"2 2\", \"3 3\");"), ids({circle}));
   // The area reaches back to x = 8 - 3.5 = 4.5, inside the circle; from x = 9 it ends at 5.5 and
   // misses.
   EXPECT_EQ(eval("return Board.pickRadius(\"8 0\", 3.5);"), ids({circle}));
   EXPECT_EQ(eval("return Board.pickRadius(\"9 0\", 3.5);"), "");
   // An ellipse 1 wide and 3.5 high over the box's top edge (y = -5).
   EXPECT_EQ(eval("return Board.pickRadius(\"40 -9\", \"1 3.5\");"), "");
   // The ellipse now ends at y = -8 + 3.5 = -4.5, past the edge; from -9 it stopped at -5.5.
   EXPECT_EQ(eval("return Board.pickRadius(\"40 -8\", \"1 3.5\");"), ids({anvil}));
   // A tiny pick area still meets an object that never moves.
   EXPECT_EQ(eval("return Board.pickRadius(\"44.995 0\", 0.01);"), ids({anvil}));
   EXPECT_EQ(eval("return Board.pickRect(\"40 0\", \"40.01 0.01\");"), ids({anvil}));
}

TEST_F(M2dScenePickingTest, LinesListWhatTheyMeetInOrder)
{
   // The farthest object is made first and the middle one lies on layer 3, so neither creation nor
   // layer order could give the expected lists.
   m2dSceneObject* far = at(60.0f, 0.0f);
   m2dSceneObject* near = at(20.0f, 0.0f);
   m2dSceneObject* middle = at(40.0f, 0.0f, 3);
   // This box covers y from 25 to 35, so the lines along y = 0 must leave it out.
   at(40.0f, 30.0f);
   EXPECT_EQ(eval("return Board.pickLine(\"0 0\", \"100 0\");"), ids({near, middle, far}));
   EXPECT_EQ(eval("return Board.pickLine(\"100 0\", \"0 0\");"), ids({far, middle, near}));
}

TEST_F(M2dScenePickingTest, BadArgumentsWarnAndPickNothing)
{
   at(0.0f, 0.0f);
   struct Case
   {
      const char* call;
      const char* warning;
   } cases[] = {
      {"Board.pickPoint(\"1\");", "m2dSceneGraph::pickPoint - Invalid number of parameters!"},
      {"Board.pickLine(\"0 0\", \"1\");", "m2dSceneGraph::pickLine - Invalid number of parameters!"},
      {"Board.pickRect(\"0\", \"1 1\");", "m2dSceneGraph::pickRect - Invalid number of parameters!"},
      {"Board.pickRadius(\"0 0\", \"\");", "m2dSceneGraph::pickRadius() - Invalid number of parameters!"},
      {"Board.pickRadius(\"0 0\", \"0 5\");", "m2dSceneGraph::pickRadius() - Radii must be greater than 0! "
                                             "(0.000000,5.000000)"},
   };
   // Each bad call must give exactly one warning, so the lines are cleared before every case.
   for (const Case& c : cases)
   {
      clearLines();
      EXPECT_EQ(eval(std::string("return ") + c.call), "");
      EXPECT_EQ(lines(), std::vector<std::string>{c.warning});
   }
}

TEST_F(M2dScenePickingTest, ResultsStopAtTheLengthOfAScriptResult)
{
   // With four-digit ids and a space after each, 900 objects would need 4500 characters, more than
   // the 4095 allowed below.
   for (U32 i = 0; i < 900; ++i)
      at(0.0f, 0.0f, 0, m2dVector(2.0f, 2.0f));
   const std::string result = eval("return Board.pickPoint(\"0 0\");");
   EXPECT_LE(result.size(), 4095u);
   EXPECT_GE(result.size(), 4090u);
   // The list ends with the space that follows an id, so it stops between entries and does not cut
   // a number short.
   EXPECT_EQ(result.back(), ' ');
   EXPECT_EQ(lines(), std::vector<std::string>{"m2dSceneGraph::pickPoint() - Too many collisions to return to scripts!"});
}
} // namespace
