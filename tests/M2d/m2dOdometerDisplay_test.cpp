// An odometer on the real window: the frame picture shows around the wheels, and each
// wheel shows the cell of its digit column that holds its digit.
#include "M2d/text/m2dOdometer.h"
#include "gui/controls/controlDrawing.h"
#include "m2dSceneDisplayTest.h"

#include <string>

using namespace morvel::test;

namespace
{
constexpr U32 CellHeight = 16;

/// Digit d's colour in a digit column; the two columns differ in blue.
ColorI digitColour(U32 digit, U8 blue)
{
   return ColorI(U8(25 * digit), U8(250 - 25 * digit), blue);
}

class M2dOdometerDisplayTest : public M2dSceneDisplayTest
{
protected:
   /// The image map `name`: a column of ten 8-pixel-wide cells, digit 0 at the top, each
   /// of one colour.
   void makeDigitColumn(const std::string& name, U8 blue)
   {
      GBitmap column(8, 10 * CellHeight, false, GBitmap::RGBA);
      for (U32 y = 0; y < 10 * CellHeight; y++)
         for (U32 x = 0; x < 8; x++)
            column.setColor(x, y, digitColour(y / CellHeight, blue));
      scratch.writeFile(name + ".png", imagefiles::writeWith(column, &GBitmap::writePNG));
      script("datablock m2dImageMapDatablock(" + name + ") { mode = CELL; textureName = \"" + name +
             "\"; cellWidth = 8; cellHeight = " + std::to_string(CellHeight) + "; };");
   }
};

TEST_F(M2dOdometerDisplayTest, ShowsItsFrameAndTheDigitsOfTheNumber)
{
   ASSERT_NO_FATAL_FAILURE(openScene());
   const ColorI frameColour(0, 0, 255);
   script("datablock m2dImageMapDatablock(Frame) { mode = FULL; textureName = \"" +
          writePlainImage(scratch, "frame", 32, 32, frameColour) + "\"; };");
   const U8 blueB = 40, blueW = 200;
   makeDigitColumn("DigitsB", blueB);
   makeDigitColumn("DigitsW", blueW);
   script("$Counter = new m2dOdometer() { scenegraph = Board; };"
          "$Counter.setFrameImage(Frame); $Counter.setDigitBImage(DigitsB); $Counter.setDigitWImage(DigitsW);"
          "$Counter.setNumber(295);");
   m2dOdometer* counter = nullptr;
   Sim::findObject(Con::getVariable("$Counter"), counter);
   ASSERT_NE(counter, nullptr);
   counter->setSize(m2dVector(70.0f, 10.0f));
   show(counter, m2dVector(50.0f, 37.5f));

   // The object covers pixels 120..680 by 260..340. Wheels are 80 pixels wide and
   // 4.8 pixels inside the top and bottom edges; wheel i is centred at
   // x = 624 - 78.8 i. The frame shows in the strip right of wheel 0 and above the wheels.
   EXPECT_EQ(pixel(672, 300), frameColour) << "right of the wheels";
   EXPECT_EQ(pixel(400, 262), frameColour) << "above the wheels";
   // Wheel 0 turns on column B, the others show the number's digits from the right on
   // column W; each wheel shows its digit's cell from top to bottom.
   const struct
   {
      U32 wheel, digit;
      U8 blue;
   } wheels[] = {{0, 0, blueB}, {1, 5, blueW}, {2, 9, blueW}, {3, 2, blueW}, {4, 0, blueW}};
   for (const auto& w : wheels)
   {
      SCOPED_TRACE(testing::Message() << "wheel " << w.wheel);
      const S32 x = S32(624.0f - 78.8f * F32(w.wheel));
      for (S32 y : {270, 300, 330})
         EXPECT_EQ(pixel(x, y), digitColour(w.digit, w.blue)) << "row " << y;
   }
}

TEST_F(M2dOdometerDisplayTest, AnOdometerOverAnotherCoversItsWheels)
{
   ASSERT_NO_FATAL_FAILURE(openScene());
   const ColorI frameColour(0, 0, 255);
   script("datablock m2dImageMapDatablock(Frame) { mode = FULL; textureName = \"" +
          writePlainImage(scratch, "frame", 32, 32, frameColour) + "\"; };");
   makeDigitColumn("DigitsB", 40);
   makeDigitColumn("DigitsW", 200);
   m2dOdometer* counters[2] = {};
   for (m2dOdometer*& counter : counters)
   {
      script("$Counter = new m2dOdometer() { scenegraph = Board; };"
             "$Counter.setFrameImage(Frame); $Counter.setDigitBImage(DigitsB); $Counter.setDigitWImage(DigitsW);"
             "$Counter.setNumber(295);");
      Sim::findObject(Con::getVariable("$Counter"), counter);
      ASSERT_NE(counter, nullptr);
      counter->setSize(m2dVector(70.0f, 10.0f));
   }
   // The second lies 5.6 pixels lower (frame rows 265.6..345.6, wheels 270.4..340.8):
   // its frame's top strip covers the first one's wheels (264.8..335.2), and its wheels
   // the first one's frame below them. Wheel 3 (x 347.6..427.6) shows digit 2.
   show(counters[0], m2dVector(50.0f, 37.5f));
   show(counters[1], m2dVector(50.0f, 38.2f));
   EXPECT_EQ(pixel(400, 268), frameColour) << "the second frame over the first wheels";
   EXPECT_EQ(pixel(400, 338), digitColour(2, 200)) << "the second wheels over the first frame";
}
} // namespace
