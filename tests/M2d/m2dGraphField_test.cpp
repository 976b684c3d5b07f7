// Graph fields: the curve between keys with its repeat, the bound checks, key editing,
// the base-variation samplers and the "2DGF" stream.
#include "M2d/particles/m2dGraphField.h"
#include "core/growableMemStream.h"
#include "math/mRandom.h"
#include "../console/simTestSupport.h"

#include <cmath>
#include <limits>

namespace
{
// Drives m2dGraphField and the m2dGraphSample functions with small hand-made graphs and compares
// the answers with values worked out beforehand. Setting the bounds leaves one key, holding the
// default value at time 0, so keys are added after it except where a test checks that loss.
// Refusals and mended input show up as console lines, which `capture` gathers until clearLines()
// empties it. The samplers draw from the shared gSceneRandom, so their test seeds it first.
class M2dGraphFieldTest : public SimTest
{
protected:
   /// Keys (0, 0) and (1, 10), maximum time 1.
   static void ramp(m2dGraphField& graph)
   {
      // The default value 0 becomes the key at time 0, so only the second key has to be added.
      graph.setBounds(1.0f, -100.0f, 100.0f, 0.0f);
      graph.addDataKey(1.0f, 10.0f);
   }
};

TEST_F(M2dGraphFieldTest, CurveBetweenKeysAndItsRepeat)
{
   m2dGraphField graph;
   ramp(graph);
   struct Case
   {
      F32 repeat;
      F32 time;
      F32 expected;
   };
   // Time is scaled by repeat + 1 and wraps at the maximum time: with repeat 1, 0.25 reads the
   // curve at 0.5, and 0.75 becomes 1.5 and wraps to 0.5, both giving 5. With no repeat, time is
   // held to the range, so 7 gives the last key's 10 and -3 the first key's 0. NaN gives 0 as
   // well.
   const Case cases[] = {
      {0.0f, 0.5f, 5.0f}, {0.0f, 1.0f, 10.0f},    {0.0f, 0.0f, 0.0f},  {0.0f, 0.000009f, 0.0f},
      {0.0f, -0.000009f, 0.0f}, {0.0f, 7.0f, 10.0f}, {0.0f, -3.0f, 0.0f}, {1.0f, 0.25f, 5.0f},
      {1.0f, 0.75f, 5.0f}, {0.0f, std::numeric_limits<F32>::quiet_NaN(), 0.0f},
   };
   for (const Case& c : cases)
   {
      ASSERT_TRUE(graph.setTimeRepeat(c.repeat));
      EXPECT_NEAR(graph.getGraphValue(c.time), c.expected, 0.001f) << c.time << " repeat " << c.repeat;
   }
   // There is no second key to blend with, so time 4 gives the default's 3.
   m2dGraphField single;
   single.setBounds(10.0f, 0.0f, 10.0f, 3.0f);
   EXPECT_EQ(single.getGraphValue(4.0f), 3.0f);
}

TEST_F(M2dGraphFieldTest, BoundsAreMendedWithTheirWarnings)
{
   const F32 nan = std::numeric_limits<F32>::quiet_NaN();
   struct Case
   {
      F32 maxTime, minValue, maxValue, defaultValue;
      F32 expectMaxTime, expectMin, expectMax, expectDefault;
      const char* warning;
   };
   // Reversed limits are swapped, equal ones are parted by 0.001, a default outside the range
   // becomes the minimum, and a maximum time of 0 or NaN becomes 1. The last two warnings are cut
   // before their end because only a part has to match.
   const Case cases[] = {
      {1000, 100, 0, 1, 1000, 0, 100, 1, "Value Range is not normalised! (minValue:100.000000 / maxValue:0.000000)"},
      {1, 5, 5, 5, 1, 5, 5.001f, 5, "Value Range has no scale! (minValue:5.000000 / maxValue:5.000000)"},
      {1, 0, 100, 200, 1, 0, 100, 0, "Default Value is out of range!"},
      {0, 0, 1, 0, 1, 0, 1, 0, "m2dGraphField::setBounds() - Max Time is not valid! (maxTime:0.000000"},
      {nan, 0, 1, 0, 1, 0, 1, 0, "m2dGraphField::setBounds() - Max Time is not valid! (maxTime:nan"},
   };
   for (const Case& c : cases)
   {
      clearLines();
      m2dGraphField graph;
      // This key must be gone after setBounds(), which leaves just the default's key at time 0.
      graph.addDataKey(0.5f, 9.0f);
      graph.setBounds(c.maxTime, c.minValue, c.maxValue, c.defaultValue);
      EXPECT_EQ(graph.getMaxTime(), c.expectMaxTime);
      EXPECT_EQ(graph.getMinValue(), c.expectMin);
      EXPECT_EQ(graph.getMaxValue(), c.expectMax);
      EXPECT_EQ(graph.getDefaultValue(), c.expectDefault);
      ASSERT_EQ(graph.getDataKeyCount(), 1u);
      EXPECT_EQ(graph.getDataKeyTime(0), 0.0f);
      EXPECT_EQ(graph.getDataKeyValue(0), c.expectDefault);
      EXPECT_TRUE(capture.contains(c.warning)) << c.warning;
   }
}

TEST_F(M2dGraphFieldTest, TimeRepeatRefusesNegativeAndNotANumber)
{
   m2dGraphField graph;
   ramp(graph);
   for (F32 repeat : {-1.0f, std::numeric_limits<F32>::quiet_NaN()})
   {
      // Without this, the first refusal's line would satisfy the check for the second.
      clearLines();
      EXPECT_FALSE(graph.setTimeRepeat(repeat));
      EXPECT_TRUE(capture.contains("m2dGraphField::setTimeRepeat() - Invalid Time Repeat!"));
   }
   // Both refusals left the earlier repeat of 0 in place.
   EXPECT_EQ(graph.getTimeRepeat(), 0.0f);
   EXPECT_TRUE(std::isfinite(graph.getGraphValue(0.3f)));
   EXPECT_TRUE(graph.setTimeRepeat(2.0f));
   EXPECT_EQ(graph.getTimeRepeat(), 2.0f);
}

TEST_F(M2dGraphFieldTest, KeysAreKeptInTimeOrder)
{
   m2dGraphField graph;
   graph.setBounds(1.0f, 0.0f, 10.0f, 1.0f);
   // The default's key holds index 0, so this one lands at 1. The key at 0.4 then pushes it to 2,
   // and adding 0.8 again replaces its value instead of making a second key.
   EXPECT_EQ(graph.addDataKey(0.8f, 8.0f), 1);
   EXPECT_EQ(graph.addDataKey(0.4f, 4.0f), 1);
   EXPECT_EQ(graph.addDataKey(0.8f, 7.0f), 2);
   EXPECT_EQ(graph.getDataKeyValue(2), 7.0f);
   EXPECT_EQ(graph.addDataKey(1.5f, 1.0f), -1);
   EXPECT_TRUE(capture.contains("m2dGraphField::addDataKey() - Time is out of bounds! (time:1.500000)"));
   // A time below 0 is taken and sorts before the key at 0, which makes four keys.
   EXPECT_EQ(graph.addDataKey(-0.5f, 3.0f), 0);
   EXPECT_EQ(graph.getDataKeyCount(), 4u);

   EXPECT_FALSE(graph.removeDataKey(0));
   EXPECT_TRUE(capture.contains("removeDataKey() - Cannot remove first Data-Key!"));
   EXPECT_FALSE(graph.removeDataKey(4));
   // The message gives the last valid index, not the count: 3 while there are four keys, 2 after
   // the removal below.
   EXPECT_TRUE(capture.contains("removeDataKey() - Index out of range! (4 of 3)"));
   EXPECT_TRUE(graph.removeDataKey(2));
   EXPECT_EQ(graph.getDataKeyTime(2), 0.8f);

   EXPECT_FALSE(graph.setDataKeyValue(U32(-1), 1.0f));
   EXPECT_TRUE(capture.contains("setDataKeyValue() - Index out of range! (-1 of 2)"));
   const m2dGraphField::DataKey missing = graph.getDataKeyNode(9);
   EXPECT_EQ(missing.time, 0.0f);
   EXPECT_EQ(missing.value, 0.0f);
   EXPECT_TRUE(capture.contains("getDataKeyNode() - Index out of range! (9 of 2)"));

   graph.resetDataKeys();
   ASSERT_EQ(graph.getDataKeyCount(), 1u);
   EXPECT_EQ(graph.getDataKeyValue(0), 1.0f);
}

TEST_F(M2dGraphFieldTest, SamplersSpreadAroundTheBaseAndClampOrWrap)
{
   m2dGraphField base, variation, scale;
   base.setBounds(10.0f, 0.0f, 100.0f, 50.0f);
   variation.setBounds(10.0f, 0.0f, 100.0f, 20.0f);
   scale.setBounds(10.0f, 0.0f, 100.0f, 3.0f);
   gSceneRandom.setSeed(7);
   for (int i = 0; i < 50; i++)
   {
      // The variation of 20 is spread evenly about the base of 50, half to each side, hence 40 up
      // to 60.
      const F32 plain = m2dGraphSample::baseVariation(base, variation, 0.0f, false, 0.0f);
      EXPECT_GE(plain, 40.0f);
      EXPECT_LT(plain, 60.0f);
      // The scale of 3 lifts 40 to 60 up to 120 to 180, always past the base graph's maximum, so
      // the clamp gives exactly 100.
      const F32 scaled = m2dGraphSample::scaledBaseVariation(base, variation, scale, 0.0f, false, 0.0f);
      EXPECT_EQ(scaled, 100.0f);
      const F32 wrapped = m2dGraphSample::scaledBaseVariation(base, variation, scale, 0.0f, true, 45.0f);
      EXPECT_GE(wrapped, 0.0f);
      EXPECT_LT(wrapped, 45.0f);
   }
   // The same seed draws the same values.
   gSceneRandom.setSeed(7);
   const F32 first = m2dGraphSample::baseVariation(base, variation, 0.0f, false, 0.0f);
   gSceneRandom.setSeed(7);
   EXPECT_EQ(m2dGraphSample::baseVariation(base, variation, 0.0f, false, 0.0f), first);
}

TEST_F(M2dGraphFieldTest, StreamCarriesBoundsRepeatAndKeys)
{
   m2dGraphField graph;
   ramp(graph);
   graph.addDataKey(0.5f, -4.0f);
   graph.setTimeRepeat(1.0f);
   GrowableMemStream stream;
   ASSERT_TRUE(graph.saveStream(stream, 2, 0));
   const U32 size = stream.getStreamSize();
   // A second request in the same save run writes nothing.
   ASSERT_TRUE(graph.saveStream(stream, 2, 0));
   EXPECT_EQ(stream.getStreamSize(), size);

   m2dGraphField loaded;
   Vector<m2dSceneObject*> objects;
   // Writing left the position at the end, so the stream is rewound before it is read.
   stream.setPosition(0);
   ASSERT_TRUE(loaded.loadStream(stream, nullptr, objects, false));
   EXPECT_EQ(loaded.getTimeRepeat(), 1.0f);
   EXPECT_EQ(loaded.getMinValue(), -100.0f);
   ASSERT_EQ(loaded.getDataKeyCount(), 3u);
   EXPECT_EQ(loaded.getDataKeyValue(1), -4.0f);
   // With repeat 1, time 0.75 wraps to 0.5 and lands on the key of -4, so this depends on the
   // repeat and the keys together.
   EXPECT_EQ(loaded.getGraphValue(0.75f), graph.getGraphValue(0.75f));

   // A stored time scale that runs the curve backwards reads the first key, not memory
   // before it.
   GrowableMemStream backwards;
   m2dFieldWriter write(backwards);
   // The tag and fields are written by hand because setTimeRepeat() refuses a negative repeat.
   // With -3 the scale is -2, so time 0.5 reads the curve at -1, before its start. The 1 expected
   // is neither 5 nor 10, the values paired with times 0.5 and 1.
   write(m2dStreamTag("2DGF"))(1u)(-3.0f)(1.0f)(0.0f)(10.0f)(1.0f)(2u)(0.5f)(5.0f)(1.0f)(10.0f);
   backwards.setPosition(0);
   m2dGraphField reversed;
   ASSERT_TRUE(reversed.loadStream(backwards, nullptr, objects, false));
   EXPECT_EQ(reversed.getGraphValue(0.5f), 1.0f);

   // A stream cut short fails the load.
   GrowableMemStream shortStream;
   // Four bytes short is one F32 missing from the end.
   shortStream.write(size - 4, stream.getBuffer());
   shortStream.setPosition(0);
   m2dGraphField partial;
   EXPECT_FALSE(partial.loadStream(shortStream, nullptr, objects, false));
}
} // namespace
