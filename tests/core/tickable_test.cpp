#include "core/tickable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
std::vector<std::string> gCalls;

struct Probe : ITickable
{
   std::string name;
   explicit Probe(std::string n, bool ticking = true) : name(std::move(n)) { setProcessTicks(ticking); }
   void interpolateTick(F32 delta) override { gCalls.push_back(name + ":i" + std::to_string(S32(delta * 32))); }
   void processTick() override { gCalls.push_back(name + ":t"); }
   void advanceTime(F32 seconds) override { gCalls.push_back(name + ":a" + std::to_string(S32(seconds * 1000 + 0.5f))); }
};

struct TickFixture : ::testing::Test
{
   void SetUp() override
   {
      ITickable::resetTiming();
      gCalls.clear();
   }
};

std::vector<std::string> calls(std::initializer_list<const char*> list)
{
   return {list.begin(), list.end()};
}
} // namespace

TEST_F(TickFixture, TicksAndRemaindersOverUnevenFrames)
{
   Probe p("p");
   EXPECT_TRUE(ITickable::advanceAll(40)); // target tick 64: two ticks, 24/32 left
   EXPECT_EQ(gCalls, calls({"p:t", "p:t", "p:i24", "p:a40"}));

   gCalls.clear();
   EXPECT_FALSE(ITickable::advanceAll(10)); // target time 50 stays below tick 64
   EXPECT_EQ(gCalls, calls({"p:i14", "p:a10"}));

   gCalls.clear();
   EXPECT_TRUE(ITickable::advanceAll(30)); // 80: back to the tick state, one tick to 96
   EXPECT_EQ(gCalls, calls({"p:i0", "p:t", "p:i16", "p:a30"}));

   gCalls.clear();
   EXPECT_FALSE(ITickable::advanceAll(16)); // 96 exactly: that tick already ran
   EXPECT_EQ(gCalls, calls({"p:i0", "p:a16"}));

   gCalls.clear();
   EXPECT_TRUE(ITickable::advanceAll(1)); // 97: no remainder was left, straight to the tick
   EXPECT_EQ(gCalls, calls({"p:t", "p:i31", "p:a1"}));
}

TEST_F(TickFixture, ZeroOnAFreshStateOnlyInterpolates)
{
   Probe p("p");
   EXPECT_FALSE(ITickable::advanceAll(0));
   EXPECT_EQ(gCalls, calls({"p:i0", "p:a0"}));
}

TEST_F(TickFixture, OnlyTickingObjectsTickButAllAdvance)
{
   Probe on("on"), off("off", false);
   ITickable::advanceAll(32);
   EXPECT_EQ(gCalls, calls({"on:t", "on:i0", "on:a32", "off:a32"}));
}

namespace
{
/// Deletes a victim and creates a newcomer from inside its tick.
struct Saboteur : ITickable
{
   ITickable* victim = nullptr;
   Probe* newcomer = nullptr;
   Saboteur() { setProcessTicks(true); }
   ~Saboteur() override { delete newcomer; }
   void interpolateTick(F32) override {}
   void processTick() override
   {
      gCalls.push_back("s:t");
      delete victim;
      victim = nullptr;
      if (!newcomer)
         newcomer = new Probe("n");
   }
   void advanceTime(F32) override {}
};
} // namespace

TEST_F(TickFixture, CallbacksMayDeleteAndCreateObjects)
{
   Probe* before = new Probe("b");
   Saboteur s;
   Probe* after = new Probe("c");
   s.victim = after;
   ITickable::advanceAll(64);
   // The deleted object is never called again; the new one joins from the next round.
   EXPECT_EQ(gCalls, calls({"b:t", "s:t", "b:t", "s:t", "n:t", "b:i0", "n:i0", "b:a64", "n:a64"}));
   delete before;
}
