#pragma once
// Shared pieces of the computer opponent tests: the fixture table with an opponent on
// it and the global generator seeded.
#include "m2dPoolAITable.h"
#include "m2dPoolTestSupport.h"
#include "M2d/m2dStreamTestSupport.h"
#include "math/mRandom.h"

#include <string>

/// The fixture table with an opponent "AI" configured by "AIConfig" (defaults), the
/// container current and the global generator seeded.
class M2dPoolAITest : public M2dPoolTest
{
protected:
   void SetUp() override
   {
      M2dPoolTest::SetUp();
      table = loadTable();
      ASSERT_NE(table, nullptr);
      eval("datablock m2dPoolAIDatablock(AIConfig) { debug = false; };");
      ai = makeAI("AI", "AIConfig");
      ASSERT_NE(ai, nullptr);
      // One step puts every object of the table into its bins.
      table->updatePhysics(m2dSceneGraph::FixedStep, stats);
      Math::setRandomSeed(58);
   }

   static m2dPoolAI* makeAI(const char* name, const char* config)
   {
      return m2dPoolAITest::makeOpponent(name, config);
   }
   m2dPoolAIDatablock& config() { return *ai->getAIConfig(); }
   bool hasLine(const std::string& text) const { return m2dTest::hasLine(lines(), text); }

   m2dSceneGraph* table = nullptr;
   m2dPoolAI* ai = nullptr;
};
