// Namespaces: lookup along parent links, the lookup cache, links and packages.
#include "console/core/consoleInternal.h"
#include "harness/consoleHarness.h"

#include <string>

namespace
{
// Each callback answers with its own text, so a call shows which definition ran.
template <int N>
const char* answer(SimObject*, S32, const char**)
{
   // Each N has its own static string, built on the first call, so the returned pointer stays
   // valid after the function ends.
   static const std::string text = "def" + std::to_string(N);
   return text.c_str();
}

// Runs against the global namespace registry, where namespaces and their commands outlive a test.
// The tests therefore use names of their own, and the destructor undoes only the active packages.
class ConsoleNamespaceTest : public morvel::test::ConsoleTest
{
protected:
   static StringTableEntry name(const char* text) { return StringTable->insert(text); }

   /// What calling `fn` through the namespace gives ("<none>" when nothing is found).
   static std::string call(Namespace* ns, const char* fn)
   {
      Namespace::Entry* entry = ns->lookup(name(fn));
      if (!entry)
         return "<none>";
      // The function name itself is argv[0] and counts as an argument, which is why the commands
      // here are registered with a range of 1 to 1.
      const char* argv[] = {fn};
      return entry->execute(1, argv, &gEvalState);
   }

   // Taking down the package at index 0 also takes down those activated after it, so the loop
   // needs few passes even after the test with 512 packages.
   ~ConsoleNamespaceTest() override
   {
      // Packages are global state: leave none active for the next test.
      while (Namespace::getActivePackageCount())
         Namespace::deactivatePackage(Namespace::getActivePackage(0));
   }
};

TEST_F(ConsoleNamespaceTest, NearerDefinitionsShadowInheritedOnes)
{
   // Fresh namespaces on every run of the test.
   static int run = 0;
   std::string parentName = "NsShadowParent" + std::to_string(run);
   // The number goes up only after both names are made, so parent and child share it.
   std::string childName = "NsShadowChild" + std::to_string(run++);
   Namespace* parent = Con::lookupNamespace(parentName.c_str());
   Namespace* child = Con::lookupNamespace(childName.c_str());
   parent->addCommand(name("speak"), answer<1>, "", 1, 1);
   parent->addCommand(name("walk"), answer<2>, "", 1, 1);
   ASSERT_TRUE(Con::linkNamespaces(parentName.c_str(), childName.c_str()));
   // The child has no "speak" yet, so the parent's answers. This call also builds the child's
   // lookup table.
   EXPECT_EQ(call(child, "speak"), "def1");

   // The cache was built by the call above; changes must show through it.
   child->addCommand(name("speak"), answer<3>, "", 1, 1);
   parent->addCommand(name("run"), answer<4>, "", 1, 1);
   EXPECT_EQ(call(child, "speak"), "def3");
   EXPECT_EQ(call(child, "walk"), "def2");
   EXPECT_EQ(call(child, "run"), "def4");
   EXPECT_EQ(call(parent, "speak"), "def1");
   EXPECT_EQ(call(child, "fly"), "<none>");

   Vector<Namespace::Entry*> list;
   // The list holds each visible function once, sorted by name and with the nearest definition.
   // The "speak" of the parent is hidden by the child's, which leaves three entries from four
   // definitions.
   child->getEntryList(&list);
   ASSERT_EQ(list.size(), 3u);
   EXPECT_STREQ(list[0]->mFunctionName, "run");
   EXPECT_STREQ(list[1]->mFunctionName, "speak");
   EXPECT_EQ(list[1]->mNamespace, child);
   EXPECT_STREQ(list[2]->mFunctionName, "walk");
}

TEST_F(ConsoleNamespaceTest, EachNameAndPackageFindsItsOwnNamespaceWhateverWasFoundLast)
{
   // A null name stands for the global namespace and a null package for the layer outside any
   // package.
   const StringTableEntry names[] = {name("NsFindA"), name("NsFindB"), nullptr};
   const StringTableEntry packages[] = {nullptr, name("NsFindPackage")};
   Namespace* first[3][2];
   // The first round records what each of the six pairs gives and the second compares. Each find
   // follows one for another pair and is then repeated at once, so a remembered last result must
   // be checked against both name and package.
   for (U32 round = 0; round < 2; round++)
      for (U32 n = 0; n < 3; n++)
         for (U32 p = 0; p < 2; p++)
         {
            Namespace* found = Namespace::find(names[n], packages[p]);
            EXPECT_EQ(found->mName, names[n]);
            EXPECT_EQ(found->mPackage, packages[p]);
            if (round == 0)
               first[n][p] = found;
            EXPECT_EQ(found, first[n][p]) << "the same namespace again, also right after another";
            EXPECT_EQ(Namespace::find(names[n], packages[p]), found) << "and twice in a row";
         }
   EXPECT_EQ(first[2][0], Namespace::global());
}

TEST_F(ConsoleNamespaceTest, RedefinitionReusesTheEntry)
{
   Namespace* ns = Con::lookupNamespace("NsRedefine");
   ns->addCommand(name("again"), answer<1>, "", 1, 1);
   Namespace::Entry* first = ns->lookup(name("again"));
   ns->addCommand(name("again"), answer<2>, "", 1, 1);
   // The entry keeps its address when the function is defined again, so pointers to it stay valid
   // and reach the new callback.
   EXPECT_EQ(ns->lookup(name("again")), first);
   EXPECT_EQ(call(ns, "again"), "def2");
}

TEST_F(ConsoleNamespaceTest, ObjectNamespaceOverrideDisappearsAfterTheLastUnlink)
{
   Namespace* cls = Con::lookupNamespace("NsClassLevel");
   Namespace* obj = Con::lookupNamespace("NsObjectLevel");
   cls->addCommand(name("onHit"), answer<1>, "", 1, 1);
   obj->addCommand(name("onHit"), answer<2>, "", 1, 1);
   obj->addCommand(name("onMiss"), answer<3>, "", 1, 1);

   // Links between the same pair are counted: two links make 2, the first unlink leaves 1 and the
   // parent stays, and the second reaches 0 and removes it.
   ASSERT_TRUE(Con::linkNamespaces("NsClassLevel", "NsObjectLevel"));
   ASSERT_TRUE(Con::linkNamespaces("NsClassLevel", "NsObjectLevel")) << "a second link only counts";
   EXPECT_EQ(call(obj, "onHit"), "def2");

   ASSERT_TRUE(Con::unlinkNamespaces("NsClassLevel", "NsObjectLevel"));
   EXPECT_EQ(obj->getParent(), cls) << "one link remains";
   ASSERT_TRUE(Con::unlinkNamespaces("NsClassLevel", "NsObjectLevel"));
   EXPECT_EQ(obj->getParent(), nullptr);
   EXPECT_EQ(call(obj, "onHit"), "def2");
   Con::lookupNamespace("NsClassLevel")->addCommand(name("onlyInClass"), answer<4>, "", 1, 1);
   // The parent's new command must not be reachable any more, neither through the link nor through
   // a table built while it existed.
   EXPECT_EQ(call(obj, "onlyInClass"), "<none>");
}

TEST_F(ConsoleNamespaceTest, TablesOffAChangedLinkHoldAndTablesThroughItAreMadeAgain)
{
   Namespace* base = Con::lookupNamespace("NsMoveBase");
   Namespace* leaf = Con::lookupNamespace("NsMoveLeaf");
   Namespace* apart = Con::lookupNamespace("NsMoveApart");
   base->addCommand(name("inherited"), answer<1>, "", 1, 1);
   apart->addCommand(name("own"), answer<2>, "", 1, 1);
   ASSERT_TRUE(Con::linkNamespaces("NsMoveBase", "NsMoveLeaf"));
   EXPECT_EQ(call(leaf, "inherited"), "def1");
   EXPECT_EQ(call(apart, "own"), "def2");
   // The table's address serves as evidence: if it is the same later, the table was not rebuilt.
   Namespace::Entry** apartTable = apart->mHashTable;
   // This number identifies the state of links and definitions that the tables were built for.
   const U32 linked = Namespace::getCacheSequence();

   ASSERT_TRUE(Con::unlinkNamespaces("NsMoveBase", "NsMoveLeaf"));
   EXPECT_NE(Namespace::getCacheSequence(), linked);
   EXPECT_EQ(call(leaf, "inherited"), "<none>") << "the leaf's table went through the link";
   EXPECT_EQ(call(apart, "own"), "def2");
   EXPECT_EQ(apart->mHashTable, apartTable) << "a table off the link is kept";

   ASSERT_TRUE(Con::linkNamespaces("NsMoveBase", "NsMoveLeaf"));
   // Going back to the old links brings back the old number, so tables made for that state count
   // as current again.
   EXPECT_EQ(Namespace::getCacheSequence(), linked) << "linked back: the sequence of before";
   EXPECT_EQ(call(leaf, "inherited"), "def1");
   EXPECT_EQ(call(apart, "own"), "def2");
   EXPECT_EQ(apart->mHashTable, apartTable);

   // A definition anywhere makes every table again.
   ASSERT_TRUE(Con::unlinkNamespaces("NsMoveBase", "NsMoveLeaf"));
   apart->addCommand(name("later"), answer<3>, "", 1, 1);
   ASSERT_TRUE(Con::linkNamespaces("NsMoveBase", "NsMoveLeaf"));
   // Had the old number come back here, tables made before "later" was defined would pass for
   // current and the new function would not be found.
   EXPECT_NE(Namespace::getCacheSequence(), linked);
   EXPECT_EQ(call(apart, "later"), "def3");
   EXPECT_EQ(call(leaf, "inherited"), "def1");
}

TEST_F(ConsoleNamespaceTest, ConflictingLinksAreRefusedWithTheirMessages)
{
   ASSERT_TRUE(Con::linkNamespaces("NsConflictA", "NsConflictChild"));
   // A child has at most one parent, so a second, different one is refused and the first link
   // stays.
   EXPECT_FALSE(Con::linkNamespaces("NsConflictB", "NsConflictChild"));
   EXPECT_FALSE(Con::unlinkNamespaces("NsConflictB", "NsConflictChild"));
   // Nothing to unlink is refused quietly: the error is for a link to another parent.
   EXPECT_FALSE(Con::unlinkNamespaces("NsConflictA", "NsNeverLinked")) << "nothing to unlink";
   // Two messages for three refusals: the unlink of a namespace that has no parent adds none.
   EXPECT_EQ(capture.texts(),
             (std::vector<std::string>{
                "Error: cannot change namespace parent linkage for NsConflictChild from NsConflictA to NsConflictB.",
                "Error, cannot unlink namespace parent linkage for NsConflictChild for NsConflictA."}));
   EXPECT_EQ(Con::lookupNamespace("NsConflictChild")->getParent(), Con::lookupNamespace("NsConflictA"));
}

TEST_F(ConsoleNamespaceTest, LinksThatWouldCloseALoopAreRefused)
{
   // Script objects link namespaces named by script text, so a loop must not be
   // possible: lookups would walk it forever.
   ASSERT_TRUE(Con::linkNamespaces("NsLoopRoot", "NsLoopMiddle"));
   ASSERT_TRUE(Con::linkNamespaces("NsLoopMiddle", "NsLoopLeaf"));
   // The chain is root, middle, leaf. Putting the root below the leaf would close it into a ring.
   EXPECT_FALSE(Con::linkNamespaces("NsLoopLeaf", "NsLoopRoot"));
   // A namespace linked to itself is the shortest loop and needs no existing link to arise.
   EXPECT_FALSE(Con::linkNamespaces("NsLoopSelf", "NsLoopSelf"));
   EXPECT_EQ(capture.texts(),
             (std::vector<std::string>{
                "Error: cannot link namespace NsLoopRoot below NsLoopLeaf: NsLoopLeaf already derives from NsLoopRoot.",
                "Error: cannot link namespace NsLoopSelf below NsLoopSelf: NsLoopSelf already derives from NsLoopSelf."}));
   EXPECT_EQ(Con::lookupNamespace("NsLoopRoot")->getParent(), nullptr);
   // A name that exists nowhere forces a walk to the end of the chain, which shows that it does
   // end.
   EXPECT_EQ(call(Con::lookupNamespace("NsLoopLeaf"), "anything"), "<none>");
}

TEST_F(ConsoleNamespaceTest, PackagesLayerAndUnlayerInOrder)
{
   Namespace* global = Namespace::global();
   global->addCommand(name("pkgTestFn"), answer<0>, "", 1, 1);
   // With a null name, find gives the package's own layer of global functions. Filling it has no
   // effect on calls until the package is activated.
   Namespace::find(nullptr, name("PkgTestA"))->addCommand(name("pkgTestFn"), answer<1>, "", 1, 1);
   Namespace::find(nullptr, name("PkgTestB"))->addCommand(name("pkgTestFn"), answer<2>, "", 1, 1);
   EXPECT_TRUE(Namespace::isPackage(name("PkgTestA")));
   EXPECT_FALSE(Namespace::isPackage(name("PkgTestNone")));

   Namespace::activatePackage(name("PkgTestA"));
   EXPECT_EQ(call(global, "pkgTestFn"), "def1");
   Namespace::activatePackage(name("PkgTestA"));
   EXPECT_EQ(Namespace::getActivePackageCount(), 1u) << "activating twice keeps one copy";
   Namespace::activatePackage(name("PkgTestB"));
   EXPECT_EQ(call(global, "pkgTestFn"), "def2");
   // The entry found belongs to global itself even with two packages active, so code that holds
   // the global namespace pointer sees the top layer without looking it up again.
   EXPECT_EQ(global->lookup(name("pkgTestFn"))->mNamespace, global);

   // Definitions go to the layer of their own package while the layers are down.
   Namespace::unlinkPackages();
   EXPECT_EQ(call(global, "pkgTestFn"), "def0");
   Namespace::relinkPackages();
   // Unlinking the layers keeps the list of active packages, so relinking can restore them in the
   // same order, with B on top again.
   EXPECT_EQ(Namespace::getActivePackageCount(), 2u);
   EXPECT_EQ(Namespace::getActivePackage(0), name("PkgTestA"));
   EXPECT_EQ(call(global, "pkgTestFn"), "def2");

   Namespace::deactivatePackage(name("PkgTestB"));
   EXPECT_EQ(call(global, "pkgTestFn"), "def1");
   Namespace::activatePackage(name("PkgTestB"));
   // A is now the lower layer and B the upper one. A cannot be taken out from under B, so both go
   // and the plain definition answers.
   Namespace::deactivatePackage(name("PkgTestA"));
   EXPECT_EQ(Namespace::getActivePackageCount(), 0u) << "later packages go down with an earlier one";
   EXPECT_EQ(call(global, "pkgTestFn"), "def0");
}

TEST_F(ConsoleNamespaceTest, PackagedClassMethodsKeepInheritance)
{
   Namespace* base = Con::lookupNamespace("NsPkgBase");
   Namespace* derived = Con::lookupNamespace("NsPkgDerived");
   base->addCommand(name("inherited"), answer<1>, "", 1, 1);
   derived->addCommand(name("act"), answer<2>, "", 1, 1);
   ASSERT_TRUE(Con::linkNamespaces("NsPkgBase", "NsPkgDerived"));
   // This defines "act" for the same class name but in a package, which makes it a separate
   // namespace until activation.
   Namespace::find(name("NsPkgDerived"), name("PkgTestC"))->addCommand(name("act"), answer<3>, "", 1, 1);

   Namespace::activatePackage(name("PkgTestC"));
   EXPECT_EQ(call(derived, "act"), "def3");
   // The package defines no "inherited", so the call has to pass through its layer to the class
   // and on to the base.
   EXPECT_EQ(call(derived, "inherited"), "def1");
   // Links made while a package is active go to the lowest layer.
   EXPECT_FALSE(Con::linkNamespaces("NsPkgOther", "NsPkgDerived"));
   Namespace::deactivatePackage(name("PkgTestC"));
   EXPECT_EQ(call(derived, "act"), "def2");
   // With the layer gone the class must hang directly below its base again.
   EXPECT_EQ(derived->getParent(), base);
}

TEST_F(ConsoleNamespaceTest, AtMost512PackagesAreActive)
{
   for (int i = 0; i < 512; i++)
      Namespace::activatePackage(name(("PkgLimit" + std::to_string(i)).c_str()));
   ASSERT_EQ(Namespace::getActivePackageCount(), 512u);
   capture.clear();
   // The limit is reached, so this one is refused with a message and the 512 active packages stay
   // as they are.
   Namespace::activatePackage(name("PkgLimitOneTooMany"));
   EXPECT_EQ(Namespace::getActivePackageCount(), 512u);
   EXPECT_EQ(capture.texts(), std::vector<std::string>{
                                 "ActivatePackage(PkgLimitOneTooMany) failed - Max package limit reached: 512"});
}

TEST_F(ConsoleNamespaceTest, TabCompletionCandidateRule)
{
   // The candidate must share the first baseLen characters with prev, ignoring case. Forward, it
   // must sort after prev and before the best so far: after "SimGroup", "SimObject" beats
   // "SimSet". Backward, it must sort before prev and after the best: before "SimSet", "SimGroup"
   // loses to "SimObject". When prev is just the prefix, nothing sorts before it, so going
   // backward takes the greatest match.
   struct Case
   {
      const char* prev;
      const char* best;
      const char* candidate;
      S32 baseLen;
      bool forward;
      bool expected;
   } cases[] = {
      {"Sim", nullptr, "SimGroup", 3, true, true},
      {"Sim", nullptr, "Other", 3, true, false},
      {"Sim", "SimSet", "simGroup", 3, true, true},      // letter case ignored
      {"SimGroup", nullptr, "SimGroup", 3, true, false}, // must be greater
      {"SimGroup", "SimSet", "SimObject", 3, true, true},
      {"Sim", nullptr, "SimSet", 3, false, true}, // backwards from the prefix: the greatest
      {"Sim", "SimSet", "SimGroup", 3, false, false},
      {"SimSet", nullptr, "SimGroup", 3, false, true},
      {"SimSet", "SimObject", "SimGroup", 3, false, false},
   };
   for (const Case& c : cases)
      EXPECT_EQ(Namespace::canTabComplete(c.prev, c.best, c.candidate, c.baseLen, c.forward), c.expected)
         << c.prev << " / " << (c.best ? c.best : "-") << " / " << c.candidate << " forward " << c.forward;
}
} // namespace

TEST(ConsoleNamespaceEntry, ArgumentRangeTakesTheCountsItsBoundsAllow)
{
   // A bound of 0 leaves its side open; markers (-1, -2) take no count.
   struct Case
   {
      S32 minArgs, maxArgs, argc;
      bool taken;
   };
   // The first two numbers are the bounds and the third is the count tried. With {3, 0} the count
   // 2 is too few while 21 is fine, and {5, 3} has its minimum above its maximum, so no count
   // fits.
   const Case cases[] = {{0, 0, 1, true},   {0, 0, 20, true},  {2, 2, 1, false}, {2, 2, 2, true},
                         {2, 2, 3, false},  {3, 0, 2, false},  {3, 0, 21, true}, {0, 4, 4, true},
                         {0, 4, 5, false},  {-1, -2, 1, false}, {-1, -2, 0, false}, {5, 3, 4, false}};
   for (const Case& c : cases)
   {
      Namespace::Entry entry;
      entry.setArgumentRange(c.minArgs, c.maxArgs);
      EXPECT_EQ(entry.takesArgumentCount(c.argc), c.taken) << c.minArgs << ".." << c.maxArgs << " argc " << c.argc;
   }
}
