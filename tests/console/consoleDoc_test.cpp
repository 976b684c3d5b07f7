// The documentation dump of classes and functions.
#include "console/core/consoleDoc.h"
#include "console/consoleTypes.h"
#include "console/objects/simBase.h"
#include "harness/consoleHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using morvel::test::ConsoleTest;

// Checks the class and function dump by declaring a small script class and comparing the printed
// lines. Its fields are registered in initPersistFields and its methods by ConsoleMethod, so they
// are known before a test runs. The dump is read back through the fixture's capture, and
// containsRun looks for blocks of neighbouring lines, since other classes are dumped too.
class DocSample : public SimObject
{
   typedef SimObject Parent;

public:
   S32 size = 0;

   static void initPersistFields()
   {
      Parent::initPersistFields();
      addGroup("Looks", "How it looks");
      addField("size", TypeS32, Offset(size, DocSample), "How big it is.");
      endGroup("Looks");
      addDeprecatedField("oldSize");
   }

   DECLARE_CONOBJECT(DocSample);
};

IMPLEMENT_CONOBJECT(DocSample);

ConsoleMethod(DocSample, grow, void, 3, 3, "(int by) Grows the sample.")
{
}

ConsoleMethod(DocSample, shrink, S32, 2, 2, "Makes it smaller.")
{
   return 0;
}

namespace
{
/// True when `part` occurs in `all` as consecutive lines.
bool containsRun(const std::vector<std::string>& all, const std::vector<std::string>& part)
{
   // An empty part would count as found, because std::search then returns the start of the range.
   return std::search(all.begin(), all.end(), part.begin(), part.end()) != all.end();
}
}

class ConsoleDocTest : public ConsoleTest
{
};

TEST_F(ConsoleDocTest, FunctionsWithoutPackagesAreAnEmptyGlobalBlock)
{
   Con::dumpFunctions();
   EXPECT_EQ(capture.texts(), (std::vector<std::string>{"namespace Global {", "};", ""}));
}

TEST_F(ConsoleDocTest, SampleClassWithMethodsAndFields)
{
   Con::dumpClasses();
   std::vector<std::string> lines = capture.texts();
   EXPECT_TRUE(containsRun(lines, {"class  DocSample : public SimObject {", "  public:"}));
   // The parenthesized start of the usage text becomes the parameter list and the rest becomes the
   // description.
   EXPECT_TRUE(containsRun(lines, {"   /*!  Grows the sample. */", "   virtual void grow(int by) {}"}));
   // Without such a list the parameters are left empty. S32 is printed as int.
   EXPECT_TRUE(containsRun(lines, {"   /*! Makes it smaller. */", "   virtual int shrink() {}"}));
   EXPECT_TRUE(containsRun(lines, {"", "   /*! @name Looks", "   ", "   How it looks", "   @{ */", "   /*!",
                                   "   How big it is.", "   ", "    */", "   int size;", "   /// @}", ""}));
   // A deprecated field gets a fixed text and the type word "deprecated".
   EXPECT_TRUE(containsRun(lines, {"   /*!",
                                   "   @deprecated This member is deprecated, which means that its value is always "
                                   "undefined.",
                                   "    */", "   deprecated oldSize;", "};", ""}));
}
