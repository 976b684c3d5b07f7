// The math console types: text in, value, text out; and as fields and variables in script.
#include "console/consoleObject.h"
#include "console/consoleTypes.h"
#include "console/objects/simBase.h"
#include "harness/consoleHarness.h"
#include "math/mMath.h"
#include "math/mathTypes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
// Tests here pass the type ids straight to the Con functions, so the constructor registers the
// math types before a test body runs.
class MathTypesTest : public morvel::test::ConsoleTest
{
protected:
   MathTypesTest() { Math::registerConsoleTypes(); }

   // Writes argv into element `index` and returns the text read back, so one comparison covers
   // both parsing and printing. An empty argv is passed on with a count of 0, which is how the
   // tests try a set without arguments.
   static std::string set(S32 type, void* value, std::vector<const char*> argv, S32 index = 0)
   {
      Con::setData(type, value, index, S32(argv.size()), argv.data());
      return Con::getData(type, value, index);
   }
};

TEST_F(MathTypesTest, RegisteredNames)
{
   const char* names[] = {"Point2I", "Point2F", "Point3F", "Point4F", "RectI",
                          "RectF",   "MatrixPosition", "MatrixRotation", "Box3F"};
   // Relies on the ids from TypePoint2I to TypeBox3F being consecutive and in the order of
   // `names`. A type added between them needs its name here too, or the index runs past the array.
   for (S32 id = TypePoint2I; id <= TypeBox3F; id++)
      EXPECT_STREQ(Con::getTypeName(id), names[id - TypePoint2I]);
}

TEST_F(MathTypesTest, NumberTypesFromOneTextOrOneArgumentPerComponent)
{
   // Each row first stores `start` and then applies `argv`, so `expected` shows which components
   // the second set left alone. Reading stops at the first word that is no number: "0.5 x 3" over
   // "1 2" gives "0.5 2", and the 3 never reaches y. Integer types clamp and cut toward zero, so
   // "99999999999 -7.9" becomes 2147483647 and -7. Box3F takes one text only, so even six separate
   // arguments are refused.
   struct Case
   {
      S32 type;
      const char* start;  ///< set first, as one text
      std::vector<const char*> argv;
      const char* expected;
      const char* usage;  ///< printed when the count is wrong ("" for none)
   } cases[] = {
      {TypePoint2I, "1 2", {"5"}, "5 2", ""},  // components not read keep their values
      {TypePoint2I, "1 2", {"3", "4"}, "3 4", ""},
      {TypePoint2I, "1 2", {"99999999999 -7.9"}, "2147483647 -7", ""},
      {TypePoint2I, "1 2", {"1", "2", "3"}, "1 2", "Point2I must be set as { x, y } or \"x y\""},
      {TypePoint2F, "1 2", {"0.5 x 3"}, "0.5 2", ""},
      {TypePoint2F, "1 2", {"1e3", "-2.5"}, "1000 -2.5", ""},
      {TypePoint2F, "1 2", {"nan inf"}, "1 2", ""},
      {TypePoint2F, "1 2", {}, "1 2", "Point2F must be set as { x, y } or \"x y\""},
      {TypePoint3F, "1 2 3", {"4", "5", "6"}, "4 5 6", ""},
      {TypePoint3F, "1 2 3", {"4", "5"}, "1 2 3", "Point3F must be set as { x, y, z } or \"x y z\""},
      {TypePoint4F, "1 2 3 4", {"9 8"}, "9 8 3 4", ""},
      {TypePoint4F, "1 2 3 4", {"1", "2", "3"}, "1 2 3 4", "Point4F must be set as { x, y, z, w } or \"x y z w\""},
      {TypeRectI, "0 0 0 0", {"10 20 300 400"}, "10 20 300 400", ""},
      {TypeRectI, "0 0 0 0", {"1", "2", "3", "4.7"}, "1 2 3 4", ""},
      {TypeRectI, "1 2 3 4", {"1", "2"}, "1 2 3 4", "RectI must be set as { x, y, w, h } or \"x y w h\""},
      {TypeRectF, "0 0 0 0", {"0.25 0.5 640 480"}, "0.25 0.5 640 480", ""},
      {TypeRectF, "1 2 3 4", {"1", "2", "3", "4", "5"}, "1 2 3 4", "RectF must be set as { x, y, w, h } or \"x y w h\""},
      {TypeBox3F, "0 0 0 0 0 0", {"-1 -2 -3 1 2 3"}, "-1 -2 -3 1 2 3", ""},
      {TypeBox3F, "0 0 0 0 0 0", {"1 2 3"}, "1 2 3 0 0 0", ""},
      {TypeBox3F, "1 1 1 2 2 2", {"1", "2", "3", "4", "5", "6"}, "1 1 1 2 2 2",
       "Box3F must be set as \"xMin yMin zMin xMax yMax zMax\""},
   };
   for (const Case& c : cases)
   {
      // Raw memory takes the place of a variable of whichever type the row names, so it must be as
      // large and as strictly aligned as the most demanding type in the table.
      alignas(16) U8 storage[64] = {};
      set(c.type, storage, {c.start});
      // Dropping what the start value printed leaves only the messages of the set under test.
      capture.clear();
      EXPECT_EQ(set(c.type, storage, c.argv), c.expected) << Con::getTypeName(c.type) << " " << c.expected;
      if (*c.usage)
         EXPECT_EQ(capture.texts(), std::vector<std::string>{c.usage});
      else
         EXPECT_TRUE(capture.texts().empty()) << c.expected;
   }
}

TEST_F(MathTypesTest, MatrixPositionIsTheFourthColumn)
{
   MatrixF matrix(Point3F(0.5f, 0.0f, 0.25f));  // a rotation that setting the position must keep
   const MatrixF rotation = matrix;
   // The fourth number is printed only when it is not 1: here w is 1 and three numbers come back,
   // while the next line sets w to 2 and gets four.
   EXPECT_EQ(set(TypeMatrixPosition, &matrix, {"1 2 3"}), "1 2 3");
   EXPECT_EQ(set(TypeMatrixPosition, &matrix, {"1 2 3 2"}), "1 2 3 2");
   EXPECT_EQ(set(TypeMatrixPosition, &matrix, {"4", "5"}), "4 5 3 2");  // separate arguments change only theirs
   EXPECT_EQ(set(TypeMatrixPosition, &matrix, {"7"}), "7 0 0");        // one text starts from 0 0 0 1
   capture.clear();
   EXPECT_EQ(set(TypeMatrixPosition, &matrix, {"1", "2", "3", "4", "5"}), "7 0 0");
   EXPECT_EQ(capture.texts(), std::vector<std::string>{"Matrix position must be set as { x, y, z, w } or \"x y z w\""});
   // The indices leave out 3, 7, 11 and 15, the fourth column of a matrix stored row by row. The
   // others must be exactly unchanged after all the sets above, the refused one included.
   for (U32 i : {0u, 1u, 2u, 4u, 5u, 6u, 8u, 9u, 10u, 12u, 13u, 14u})
      EXPECT_EQ(matrix[i], rotation[i]) << i;

   // Elements of a matrix array are whole matrices apart.
   MatrixF pair[2];
   set(TypeMatrixPosition, pair, {"1 2 3"}, 1);
   EXPECT_EQ(pair[1].getPosition(), Point3F(1, 2, 3));
   EXPECT_EQ(pair[0].getPosition(), Point3F(0, 0, 0));
   // The position occupies elements 3, 7 and 11. If index 1 moved the target by one float instead
   // of a whole matrix, x would land in element 4 of the first matrix and this would read 1.
   EXPECT_EQ(pair[0][4], 0.0f);
   EXPECT_EQ(std::string(Con::getData(TypeMatrixPosition, pair, 1)), "1 2 3");
}

TEST_F(MathTypesTest, MatrixRotationIsAnAxisAndDegrees)
{
   MatrixF matrix;
   // With no arguments the matrix is left without rotation, which reads back as the x axis and 0
   // degrees.
   EXPECT_EQ(set(TypeMatrixRotation, &matrix, {}), "1 0 0 0");
   set(TypeMatrixPosition, &matrix, {"1 2 3 2"});

   set(TypeMatrixRotation, &matrix, {"0 0 1 90"});
   float x, y, z, angle;
   // The angle goes from degrees into matrix elements and back, so its last digits may differ; the
   // numbers are parsed and compared with a tolerance instead of as text. The assertion on 4 keeps
   // unset floats from being compared.
   ASSERT_EQ(std::sscanf(Con::getData(TypeMatrixRotation, &matrix, 0), "%g %g %g %g", &x, &y, &z, &angle), 4);
   EXPECT_NEAR(z, 1.0f, 1e-6f);
   EXPECT_NEAR(angle, 90.0f, 1e-3f);
   MatrixF expected;
   // The console type takes degrees but AngAxisF takes radians, hence the conversion.
   AngAxisF(Point3F(0, 0, 1), mDegToRad(90.0f)).setMatrix(expected);
   for (U32 i : {0u, 1u, 2u, 4u, 5u, 6u, 8u, 9u, 10u})
      EXPECT_NEAR(matrix[i], expected[i], 1e-6f) << i;
   EXPECT_EQ(std::string(Con::getData(TypeMatrixPosition, &matrix, 0)), "1 2 3 2");  // translation kept

   set(TypeMatrixRotation, &matrix, {"1", "0", "0", "180"});
   // A half turn about x keeps x and negates y and z, so diagonal elements 5 and 10 become cos 180
   // = -1.
   EXPECT_NEAR(matrix[5], -1.0f, 1e-6f);
   EXPECT_NEAR(matrix[10], -1.0f, 1e-6f);

   // A wrong count says how to set it and leaves no rotation.
   capture.clear();
   set(TypeMatrixRotation, &matrix, {"0", "1"});
   EXPECT_EQ(capture.texts(),
             std::vector<std::string>{"Matrix rotation must be set as { x, y, z, angle } or \"x y z angle\""});
   // i % 5 == 0 picks 0, 5 and 10, the diagonal, so this expects the exact identity. The half turn
   // set before is lost, unlike a position, which survives a wrong count.
   for (U32 i : {0u, 1u, 2u, 4u, 5u, 6u, 8u, 9u, 10u})
      EXPECT_EQ(matrix[i], (i % 5 == 0) ? 1.0f : 0.0f) << i;
   EXPECT_EQ(std::string(Con::getData(TypeMatrixPosition, &matrix, 0)), "1 2 3 2");
}

} // namespace

/// An object with a field of each math type.
class MathFieldProbe : public SimObject
{
   typedef SimObject Parent;

public:
   Point2I cell;
   Point3F position;
   RectI bounds;
   Box3F box;
   MatrixF transform;

   static void initPersistFields()
   {
      Parent::initPersistFields();
      addField("cell", TypePoint2I, Offset(cell, MathFieldProbe));
      addField("position", TypePoint3F, Offset(position, MathFieldProbe));
      addField("bounds", TypeRectI, Offset(bounds, MathFieldProbe));
      addField("box", TypeBox3F, Offset(box, MathFieldProbe));
      // This field and the next share one matrix. The position type writes the fourth column and
      // the rotation type the 3x3 part, so setting either keeps the other.
      addField("offset", TypeMatrixPosition, Offset(transform, MathFieldProbe));
      addField("turn", TypeMatrixRotation, Offset(transform, MathFieldProbe));
   }
   DECLARE_CONOBJECT(MathFieldProbe);
};
IMPLEMENT_CONOBJECT(MathFieldProbe);

namespace
{
// Sim starts after the base constructors have set up the console and its types, and shuts down
// before the base destructors run, so simulation objects never outlast the console they use.
class MathFieldsInScript : public MathTypesTest
{
protected:
   MathFieldsInScript() { Sim::init(); }
   ~MathFieldsInScript() override { Sim::shutdown(); }
};

TEST_F(MathFieldsInScript, FieldsAndVariablesReadAndWriteAsText)
{
   Con::evaluate("new MathFieldProbe(MathProbe) { cell = \"3 4\"; position = \"1 2 3\"; };");
   MathFieldProbe* probe = dynamic_cast<MathFieldProbe*>(Sim::findObject("MathProbe"));
   // The cast gives null both when no object has the name and when it has another class; stopping
   // here protects the dereferences below.
   ASSERT_NE(probe, nullptr);
   EXPECT_EQ(probe->cell, Point2I(3, 4));
   EXPECT_EQ(probe->position, Point3F(1, 2, 3));

   // SPC joins its operands with one space, so box receives "0 0 0 1 2 3" and its max is the
   // probe's position. The turn comes after the offset to show that a rotation leaves the
   // translation alone.
   Con::evaluate("MathProbe.bounds = 10 SPC 20 SPC 30 SPC 40;"
                 "MathProbe.box = \"0 0 0\" SPC MathProbe.position;"
                 "MathProbe.offset = \"5 6 7\";"
                 "MathProbe.turn = \"0 0 1 0\";");
   EXPECT_EQ(probe->bounds, RectI(10, 20, 30, 40));
   EXPECT_EQ(probe->box.max, Point3F(1, 2, 3));
   EXPECT_EQ(probe->transform.getPosition(), Point3F(5, 6, 7));
   EXPECT_STREQ(Con::evaluate("return MathProbe.bounds @ \"|\" @ MathProbe.offset @ \"|\" @ MathProbe.cell;"),
                "10 20 30 40|5 6 7|3 4");
   EXPECT_STREQ(Con::evaluate("return VectorAdd(MathProbe.position, \"1 1 1\");"), "2 3 4");

   // The binding outlives the test: the variable must stay valid.
   static Point3F bound;
   Con::addVariable("$MathTest::bound", TypePoint3F, &bound);
   Con::evaluate("$MathTest::bound = \"9 8 7\";");
   EXPECT_EQ(bound, Point3F(9, 8, 7));
   // The variable is bound to the address of `bound` and has no value of its own, so a change made
   // directly in C++ shows at the next read.
   bound.set(1, 0.5f, 0);
   EXPECT_STREQ(Con::getVariable("$MathTest::bound"), "1 0.5 0");
   // Deletes the probe while Sim is still running; `probe` dangles from here on.
   Con::evaluate("MathProbe.delete();");
}
} // namespace
