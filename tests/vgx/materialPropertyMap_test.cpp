/*
 * Feeds parameter strings to addMapping and checks the entries that findEntry then returns. The
 * fixture's map helper does both steps for the tests that use a MaterialPropertyMap directly, and
 * every test gets a fresh map. The last test goes through script instead, where the function looks
 * the map up by object name. Warnings and errors are read from the captured console output, which
 * has to be cleared before a step whose output is checked on its own.
 */
#include "vgx/materialPropertyMap.h"

#include "console/simTestSupport.h"

#include <string>
#include <vector>

namespace
{
class MaterialPropertyMapTest : public SimTest
{
protected:
   // The first string is the material name and the rest are its parameters, so argv must not be
   // empty. A refused mapping records a failure but the lookup still runs, so the result can be
   // null.
   const MaterialPropertyMap::MapEntry* map(std::vector<const char*> argv)
   {
      EXPECT_TRUE(materials.addMapping(S32(argv.size()), argv.data()));
      return materials.findEntry(argv[0]);
   }

   MaterialPropertyMap materials;
};

struct Color
{
   F32 r, g, b, a;
};

void expectColor(const ColorF& actual, Color expected)
{
   EXPECT_FLOAT_EQ(actual.red, expected.r);
   EXPECT_FLOAT_EQ(actual.green, expected.g);
   EXPECT_FLOAT_EQ(actual.blue, expected.b);
   EXPECT_FLOAT_EQ(actual.alpha, expected.a);
}

// Turns a null name into text, so that the case table can say that no map was given.
const char* textOf(StringTableEntry name)
{
   return name ? name : "(none)";
}
} // namespace

TEST_F(MaterialPropertyMapTest, ParametersFillTheEntry)
{
   struct Case
   {
      std::vector<const char*> argv;
      const char* detail;
      const char* environment;
      F32 strength;
      S32 sound;
      Color first, second;
   };
   // In the wood row the first three numbers go to both colours, the fourth is the alpha of the
   // first (1) and the fifth that of the second (0). Sound -1 and opaque black are what an entry
   // holds when the parameter is not given.
   const Case cases[] = {
      {{"grass", "detail: grassDetail", "environment: envMap 0.5"}, "grassDetail", "envMap", 0.5f, -1,
       {0, 0, 0, 1}, {0, 0, 0, 1}},
      {{"wood", "color: 1 0.5 0.25 1 0"}, "(none)", "(none)", 0, -1, {1, 0.5f, 0.25f, 1}, {1, 0.5f, 0.25f, 0}},
      // Missing colour components read as 0, alpha included.
      {{"felt", "COLOR:\t0.2 0.4"}, "(none)", "(none)", 0, -1, {0.2f, 0.4f, 0, 0}, {0.2f, 0.4f, 0, 0}},
      // A map name without a strength gives strength 0; prefixes ignore letter case.
      {{"rail", "Environment:  chrome", "SOUND: 7 loud", "Detail:\tgrain"}, "grain", "chrome", 0, 7,
       {0, 0, 0, 1}, {0, 0, 0, 1}},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.argv[0]);
      const MaterialPropertyMap::MapEntry* entry = map(c.argv);
      // Stops before the null entry is read; this ends the whole test, so later rows do not run.
      ASSERT_NE(entry, nullptr);
      EXPECT_STREQ(entry->name, c.argv[0]);
      EXPECT_STREQ(textOf(entry->detailMapName), c.detail);
      EXPECT_STREQ(textOf(entry->environMapName), c.environment);
      EXPECT_FLOAT_EQ(entry->environMapFactor, c.strength);
      EXPECT_EQ(entry->sound, c.sound);
      expectColor(entry->puffColor[0], c.first);
      expectColor(entry->puffColor[1], c.second);
   }
   EXPECT_EQ(materials.findEntry("stone"), nullptr);
}

TEST_F(MaterialPropertyMapTest, MappingANameAgainReplacesTheMapsAndKeepsTheRest)
{
   map({"grass", "detail: grassDetail", "environment: envMap 0.5", "color: 1 0.5 0.25 1 0", "sound: 3"});
   // Drops the output of the first mapping, since lines() is compared as a whole with one warning.
   capture.clear();
   const MaterialPropertyMap::MapEntry* entry = map({"Grass", "environment: other"});

   EXPECT_EQ(lines(), std::vector<std::string>{"Warning, overwriting material properties for: Grass"});
   // "Grass" leads to the entry made for "grass": the name ignores letter case and the entry is
   // reused.
   EXPECT_EQ(entry, materials.findEntry("grass"));
   // The second call names no detail map, so the old one is gone, while the sound and colours it
   // also leaves out stay.
   EXPECT_EQ(entry->detailMapName, nullptr);
   EXPECT_STREQ(entry->environMapName, "other");
   EXPECT_EQ(entry->sound, 3);
   expectColor(entry->puffColor[0], {1, 0.5f, 0.25f, 1});
   expectColor(entry->puffColor[1], {1, 0.5f, 0.25f, 0});
}

TEST_F(MaterialPropertyMapTest, UnknownParametersWarnAndEmptyOnesAreIgnored)
{
   const MaterialPropertyMap::MapEntry* entry = map({"grass", "", "shiny: yes", "detail: d"});
   // The exact comparison also shows that the empty string gives no message.
   EXPECT_EQ(lines(), std::vector<std::string>{"Warning, misunderstood material parameter: shiny: yes in materialEntry grass"});
   EXPECT_STREQ(entry->detailMapName, "d");
}

TEST_F(MaterialPropertyMapTest, ScriptFunctionNeedsTheNamedMapObject)
{
   const char* const call = "return addMaterialMapping(\"grass\", \"detail: d\", \"sound: 2\");";
   // No object of that name, then an object of another class under the name.
   EXPECT_STREQ(Con::evaluate(call), "0");
   EXPECT_TRUE(capture.contains("Error, cannot find the global material map object"));
   capture.clear();
   Con::evaluate("new ScriptObject(MaterialPropertyMap);");
   EXPECT_STREQ(Con::evaluate(call), "0");
   EXPECT_TRUE(capture.contains("Error, cannot find the global material map object"));
   // Frees the name, so that the lookup below cannot meet the ScriptObject.
   Con::evaluate("MaterialPropertyMap.delete();");

   Con::evaluate("new MaterialPropertyMap(MaterialPropertyMap);");
   EXPECT_STREQ(Con::evaluate(call), "1");
   MaterialPropertyMap* global = nullptr;
   ASSERT_TRUE(Sim::findObject("MaterialPropertyMap", global));
   const MaterialPropertyMap::MapEntry* entry = global->findEntry("GRASS");
   ASSERT_NE(entry, nullptr);
   EXPECT_STREQ(entry->detailMapName, "d");
   EXPECT_EQ(entry->sound, 2);
}
