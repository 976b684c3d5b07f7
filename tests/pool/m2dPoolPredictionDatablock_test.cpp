// The aiming guide's configuration: its fields (one listed twice), the pulse image
// maps it holds, and the guide's warning about a configuration that is not one.
#include "M2d/sprites/m2dImageMapDatablock.h"
#include "pool/guide/m2dPoolPrediction.h"
#include "console/objects/simBase.h"
#include "vgx/textureTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace morvel::test;

namespace
{
// Each test gets a fresh Sim holding one image map, Pulse, which is a valid pulse image in the
// first test and a configuration of the wrong class in the second.
class M2dPoolPredictionDatablockTest : public TextureTest
{
protected:
   void SetUp() override
   {
      Sim::init();
      writeImage("pulse.png", imagefiles::patternBitmap(8, 8, GBitmap::RGB), &GBitmap::writePNG);
      Con::evaluate("datablock m2dImageMapDatablock(Pulse) { mode = FULL; textureName = \"pulse\"; };");
      Sim::findObject("Pulse", pulse);
      ASSERT_NE(pulse, nullptr);
   }
   void TearDown() override { Sim::shutdown(); }

   m2dImageMapDatablock* pulse = nullptr;
};
} // namespace

TEST_F(M2dPoolPredictionDatablockTest, FieldsAndPulseImagesAreTakenWhenItRegisters)
{
   Con::evaluate("datablock m2dPoolPredictionDatablock(Arrows) { arrowHalfThickness = 3; cueballLayer = 7;"
                 " cuePulseImage = Pulse; targetPulseImage = Pulse; };");
   m2dPoolPredictionDatablock* config = nullptr;
   Sim::findObject("Arrows", config);
   ASSERT_NE(config, nullptr);
   EXPECT_TRUE(config->isUsable());
   EXPECT_EQ(config->mArrowHalfThickness, 3.0f);
   // Read through the script as well as from the member, so the field has to work in both
   // directions.
   EXPECT_EQ(std::string(Con::evaluate("return Arrows.arrowHalfThickness;")), "3");
   EXPECT_EQ(config->mCueballLayer, 7);
   // Not set by the script above, so 11 is the default.
   EXPECT_EQ(config->mTargetLayer, 11);
   EXPECT_EQ(config->getCuePulseImage(), pulse);
   // Both pulse fields name the same map and each takes its own lock, hence 2; deleting the
   // configuration has to give back both.
   EXPECT_EQ(pulse->getLockCount(), 2u);
   config->deleteObject();
   EXPECT_EQ(pulse->getLockCount(), 0u);
}

TEST_F(M2dPoolPredictionDatablockTest, GuideWarnsAboutAConfigurationThatIsNotOne)
{
   // Pulse exists, so the name is found and only its class is wrong. The guide still registers,
   // and its id ends the warning.
   const std::string id = Con::evaluate("return new m2dPoolPrediction() { config = Pulse; };");
   m2dPoolPrediction* guide = nullptr;
   Sim::findObject(id.c_str(), guide);
   ASSERT_NE(guide, nullptr);
   EXPECT_EQ(guide->getUsableConfig(), nullptr);
   EXPECT_TRUE(capture.contains("m2dPoolPrediction::onAdd() - m2dPoolPrediction Datablock is invalid! (" + id + ")"));
}
