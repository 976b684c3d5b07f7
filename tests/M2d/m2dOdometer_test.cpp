// Odometers: numbers put on the wheels, and the run to a destination with the
// rightmost wheel spinning and carries rolling the others on. The digit column is a
// CELL image map of ten digits, one above the other.
#include "M2d/text/m2dOdometer.h"
#include "M2d/scene/m2dSceneStats.h"
#include "console/objects/simBase.h"
#include "vgx/textureTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace morvel::test;

namespace
{
// Wheel 0 is the spinning one; the digits of the number sit on wheels 1 and up, counted from the
// right.
class M2dOdometerTest : public TextureTest
{
protected:
   void SetUp() override
   {
      // The simulation must be running before the script below can create the datablock and the
      // odometer.
      Sim::init();
      // Ten cells of 100 rows take 1000 of the 1024 rows; the remaining 24 are too few for an
      // eleventh cell.
      writeImage("digits.png", imagefiles::patternBitmap(8, 1024, GBitmap::RGB), &GBitmap::writePNG);
      Con::evaluate("datablock m2dImageMapDatablock(Digits) { mode = CELL; textureName = \"digits\"; "
                    "cellWidth = 8; cellHeight = 100; };");
      Con::evaluate("$M2dOdometer = new m2dOdometer();");
      Sim::findObject(Con::getVariable("$M2dOdometer"), odometer);
      // A fatal failure here also keeps the test body from running, so the tests use the pointer
      // without checking it.
      ASSERT_NE(odometer, nullptr);
      odometer->setSize(m2dVector(42.0f, 6.0f));
   }
   void TearDown() override { Sim::shutdown(); }

   void setDigitImages() { Con::evaluate("$M2dOdometer.setDigitBImage(Digits); $M2dOdometer.setDigitWImage(Digits);"); }
   const OdometerDigit& wheel(U32 index) const { return odometer->getWheels()[index]; }

   /// Updates in steps of dt until the current number reaches the destination and the
   /// wheels rest (at most `limit` seconds); each new value wheel 1 starts rolling to is
   /// appended to rolls. Returns the seconds until the number reached the destination.
   F32 runToDestination(F32 dt, F32 limit, std::vector<S32>* rolls = nullptr)
   {
      // The loop goes on after the number has arrived, because the last roll may still be under
      // way. The result is -1 if the limit came first, or if there was nothing to do and no update
      // ran.
      m2dSceneStats stats;
      F32 elapsed = 0.0f;
      F32 reached = -1.0f;
      bool wasRolling = false;
      while (elapsed < limit && (odometer->getCurrentNumber() != odometer->getDestination() || anyRolling()))
      {
         odometer->updateObject(elapsed, dt, stats);
         elapsed += dt;
         if (reached < 0.0f && odometer->getCurrentNumber() == odometer->getDestination())
            reached = elapsed;
         // Records a roll when it starts. One that ended and another that began within the same
         // update would look like a single roll, so dt must be short against a roll.
         if (rolls && wheel(1).rolling && !wasRolling)
            rolls->push_back(wheel(1).value);
         wasRolling = wheel(1).rolling;
      }
      return reached;
   }
   bool anyRolling() const
   {
      for (const OdometerDigit& digit : odometer->getWheels())
         if (digit.rolling)
            return true;
      return false;
   }
   // The upper edge of the digit's cell in texture coordinates, which is what a resting wheel has
   // as its position. Digits must exist.
   F32 digitTop(S32 digit) const
   {
      return dynamic_cast<m2dImageMapDatablock*>(Sim::findObject("Digits"))->getImageMapRegion(digit).minY;
   }

   m2dOdometer* odometer = nullptr;
};

TEST_F(M2dOdometerTest, WithoutBothDigitImagesANumberChangesNothing)
{
   Con::evaluate("$M2dOdometer.setDigitBImage(Digits); $M2dOdometer.setNumber(42);");
   EXPECT_EQ(odometer->getCurrentNumber(), 0);
   EXPECT_EQ(odometer->getDestination(), 0);
   EXPECT_EQ(wheel(1).value, 0);
   // A name that finds no image map counts as no image, so the number is still refused.
   Con::evaluate("$M2dOdometer.setDigitWImage(NoSuchImage); $M2dOdometer.setNumber(42);");
   EXPECT_EQ(odometer->getCurrentNumber(), 0);
}

TEST_F(M2dOdometerTest, ANumberSetsTheWheelsItHasDigitsFor)
{
   setDigitImages();
   Con::evaluate("$M2dOdometer.setNumber(42);");
   EXPECT_EQ(wheel(1).value, 2);
   EXPECT_EQ(wheel(2).value, 4);
   EXPECT_FLOAT_EQ(wheel(2).position, digitTop(4));
   Con::evaluate("$M2dOdometer.setNumber(7);");
   EXPECT_EQ(wheel(1).value, 7);
   // Wheels beyond the number's digits keep what they showed: the wheels now read 47 while the
   // current number is 7.
   EXPECT_EQ(wheel(2).value, 4);
   EXPECT_EQ(odometer->getCurrentNumber(), 7);

   // Seven digits: the first six are shown.
   odometer->setNumber(1234567, false);
   // Wheel 1 holds the 6 and wheel 6 the 1; the final 7 is dropped.
   for (U32 i = 1; i <= 6; i++)
      EXPECT_EQ(wheel(i).value, S32(7 - i)) << i;
}

TEST_F(M2dOdometerTest, RunsToTheDestinationOneTurnPerSecondAtHeightSix)
{
   setDigitImages();
   odometer->setNumber(42, false);
   Con::evaluate("$M2dOdometer.setDestination(45);");
   std::vector<S32> rolls;
   const F32 seconds = runToDestination(0.01f, 10.0f, &rolls);
   EXPECT_EQ(odometer->getCurrentNumber(), 45);
   // A wheel's value becomes the new digit as its roll starts, so going from 42 to 45 records 3, 4
   // and 5.
   EXPECT_EQ(rolls, (std::vector<S32>{3, 4, 5}));
   EXPECT_EQ(wheel(1).value, 5);
   // Three units at one turn each take three seconds; the tolerance is ten updates.
   EXPECT_NEAR(seconds, 3.0f, 0.1f);
}

TEST_F(M2dOdometerTest, ARollFromNineCarriesIntoTheNextWheel)
{
   setDigitImages();
   odometer->setNumber(19, false);
   // With true as the second argument the number becomes the destination and is run to, not put on
   // the wheels.
   odometer->setNumber(20, true);
   runToDestination(0.01f, 10.0f);
   EXPECT_EQ(odometer->getCurrentNumber(), 20);
   EXPECT_EQ(wheel(1).value, 0);
   // After the roll past 9 the wheel must rest on the first cell of the column, not on a position
   // below the last one.
   EXPECT_FLOAT_EQ(wheel(1).position, digitTop(0));
   EXPECT_EQ(wheel(2).value, 2);
   EXPECT_FALSE(anyRolling());
}

TEST_F(M2dOdometerTest, WheelsExistOnlyWhileRegistered)
{
   setDigitImages();
   m2dImageMapDatablock* digits = dynamic_cast<m2dImageMapDatablock*>(Sim::findObject("Digits"));
   // The same image map serves as both digit images and is locked once for each.
   EXPECT_EQ(digits->getLockCount(), 2u);
   odometer->deleteObject();
   EXPECT_EQ(digits->getLockCount(), 0u);

   // Never registered, so it has no wheels to put a number on.
   m2dOdometer unregistered;
   unregistered.setNumber(42, false);
   EXPECT_EQ(unregistered.getCurrentNumber(), 0);
   EXPECT_TRUE(unregistered.getWheels().empty());
}
} // namespace
