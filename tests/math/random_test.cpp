#include "harness/scratchDir.h"
#include "math/mRandom.h"
#include "platform/gameInterface.h"

#include <gtest/gtest.h>

#include <set>

TEST(Random, ParkMillerSequence)
{
   MRandomLCG rng(1);
   EXPECT_EQ(rng.randI(), 16807);
   EXPECT_EQ(rng.randI(), 282475249);
   // The well-known check value: the 10000th draw from seed 1.
   for (int i = 2; i < 9999; i++)
      rng.randI();
   EXPECT_EQ(rng.randI(), 1043618065);

   MRandomLCG stuck(0);
   EXPECT_EQ(stuck.randI(), 0);
   EXPECT_EQ(stuck.randI(), 0);
}

TEST(Random, NegativeStatesWrapWithoutOverflow)
{
   // Below the Schrage threshold the product is taken in wrapping 32-bit arithmetic.
   EXPECT_EQ(MRandomLCG::step(-1), -16807);
   EXPECT_EQ(MRandomLCG::step(S32_MIN), -1);
   // Above it, Schrage's form: a zero result is lifted to the modulus.
   EXPECT_EQ(MRandomLCG::step(S32_MAX), S32_MAX);
}

TEST(Random, FloatsAreInTheUnitInterval)
{
   MRandomLCG rng(42);
   for (int i = 0; i < 1000; i++)
   {
      const F32 f = rng.randF();
      ASSERT_GE(f, 0.0f);
      ASSERT_LT(f, 1.0f);
   }
   MRandomLCG one(1);
   EXPECT_EQ(one.randF(), 16807.0f * 0x1p-31f);
}

TEST(Random, UnseededGeneratorsStepTheSharedCounter)
{
   MRandomLCG a, b;
   EXPECT_NE(a.getState(), b.getState());
   EXPECT_GE(a.getState(), 0);
   EXPECT_LE(a.getState(), 0x7FFF);
}

TEST(Random, PlatformGeneratorIsTheFirstSeededFromTheSharedCounter)
{
   MRandomLCG expected(S32(((29377u * 22695477u + 1u) >> 16) & 0x7FFFu));
   for (int i = 0; i < 3; ++i)
      EXPECT_EQ(Platform::getRandomFloat(), expected.randF());
}

TEST(Random, R250IsRepeatableAndGives31Bits)
{
   MRandomR250 a(7), b(7), c(8);
   bool differs = false;
   U32 ored = 0;
   for (int i = 0; i < 600; i++)  // past the wrap of the 250-word index
   {
      const S32 va = a.randI();
      ASSERT_EQ(va, b.randI());
      ASSERT_GE(va, 0);
      ored |= U32(va);
      differs |= va != c.randI();
   }
   EXPECT_TRUE(differs);
   EXPECT_EQ(ored, 0x7FFFFFFFu);

   a.setSeed(7);
   MRandomR250 fresh(7);
   EXPECT_EQ(a.randI(), fresh.randI());
}

TEST(Random, GlobalGeneratorSeedAndRanges)
{
   Math::setRandomSeed(1);
   EXPECT_EQ(gRandGen.getState(), 1);
   EXPECT_EQ(Math::randomInRange(10, 19), 10 + 16807 % 10);

   std::set<S32> seen;
   for (int i = 0; i < 200; i++)
   {
      const S32 v = Math::randomInRange(-2, 2);
      ASSERT_GE(v, -2);
      ASSERT_LE(v, 2);
      seen.insert(v);
   }
   EXPECT_EQ(seen.size(), 5u);

   // The whole 32-bit range has a modulus of 0: the draw itself is used.
   Math::setRandomSeed(1);
   EXPECT_EQ(Math::randomInRange(S32_MIN, S32_MAX), S32_MIN + 16807);
   EXPECT_EQ(Math::randomInRange(5, 5), 5);
}

TEST(Random, SeedIsRecordedAndReplayedThroughTheJournal)
{
   ScratchDir dir;
   const std::string path = dir / "seeds.jrn";
   GameInterface game;

   ASSERT_TRUE(game.saveJournal(path.c_str()));
   Math::setRandomSeed(1234);
   Math::setRandomSeed(-5);
   ASSERT_TRUE(game.playJournal(path.c_str(), false));

   Math::setRandomSeed(99);
   EXPECT_EQ(gRandGen.getState(), 1234);
   Math::setRandomSeed(99);
   EXPECT_EQ(gRandGen.getState(), -5);
   // A journal that has run dry leaves the given seed in place.
   Math::setRandomSeed(99);
   EXPECT_EQ(gRandGen.getState(), 99);
}
