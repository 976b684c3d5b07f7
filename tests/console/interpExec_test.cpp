// exec() and its compiled files: versions, stale files and mixed-case names.
#include "core/resManager.h"
#include "harness/consoleHarness.h"
#include "harness/zipBuilder.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <utime.h>

using morvel::test::ConsoleTest;

class InterpExec : public ConsoleTest
{
protected:
   InterpExec()
   {
      if (!gResourceManager)
      {
         ResourceManager::create();
         madeManager = true;
      }
   }
   ~InterpExec() override
   {
      if (madeManager)
         ResourceManager::destroy();
   }

   /// Moves a file's modification time into the future.
   void touchLater(const std::string& name, time_t seconds)
   {
      utimbuf times{std::time(nullptr) + seconds, std::time(nullptr) + seconds};
      ASSERT_EQ(utime(name.c_str(), &times), 0);
   }

   bool madeManager = false;
};

TEST_F(InterpExec, BrokenNewerSourceNeverRunsItsStaleCompiledFile)
{
   tempDir.writeFile("game/a.cs", "echo(\"version one\");");
   EXPECT_STREQ(Con::evaluate("return exec(\"game/a.cs\");"), "1");
   EXPECT_TRUE(capture.contains("Compiling game/a.cs..."));
   EXPECT_TRUE(capture.contains("version one"));
   EXPECT_FALSE(tempDir.readFile("game/a.cs.pbc").empty());

   capture.clear();
   tempDir.writeFile("game/a.cs", "echo(\"version two\"");
   touchLater("game/a.cs", 100);
   EXPECT_STREQ(Con::evaluate("return exec(\"game/a.cs\");"), "0");
   EXPECT_FALSE(capture.contains("version one"));
}

TEST_F(InterpExec, CompiledFileOfAnotherVersionIsIgnored)
{
   tempDir.writeFile("game/b.cs", "echo(\"from source\");");
   tempDir.writeFile("game/b.cs.pbc", std::string("\x20\0\0\0", 4));
   touchLater("game/b.cs.pbc", 100);
   EXPECT_STREQ(Con::evaluate("return exec(\"game/b.cs\");"), "1");
   EXPECT_TRUE(capture.contains("exec: Found an old PBC (game/b.cs.pbc, ver 32 < 33), ignoring."));
   EXPECT_TRUE(capture.contains("from source"));
}

TEST_F(InterpExec, NamesFromScriptsIgnoreLetterCase)
{
   tempDir.writeFile("game/Mixed.cs", "echo(\"found it\");");
   EXPECT_STREQ(Con::evaluate("return exec(\"GAME/mixed.CS\");"), "1");
   EXPECT_TRUE(capture.contains("found it"));
   EXPECT_FALSE(tempDir.readFile("game/Mixed.cs.pbc").empty());
}

TEST_F(InterpExec, CompileReportsFailure)
{
   tempDir.writeFile("game/bad.cs", "function (");
   EXPECT_STREQ(Con::evaluate("return compile(\"game/bad.cs\");"), "0");
   EXPECT_STREQ(Con::evaluate("return compile(\"game/none.cs\");"), "0");
   EXPECT_TRUE(capture.contains("compile: invalid script file game/none.cs."));
}

TEST_F(InterpExec, BacktraceListsEveryFrameOfSourceAndCompiledRuns)
{
   tempDir.writeFile("game/bt.cs", "function Bt::inner() { backtrace(); } function btOuter() { Bt::inner(); } btOuter();");
   // A compiled file's top-level code has a frame of its own; a file run from source shares
   // the caller's frame, or has none when nothing called it from script. Called from a
   // script line (which has its own frame) both therefore list the same frames.
   struct Case
   {
      bool ignoreCompiled;
      bool fromScript;
      const char* expected;
   };
   const Case cases[] = {
      {false, true, "BackTrace: ->->->btOuter->Bt::inner"},
      {true, true, "BackTrace: ->->->btOuter->Bt::inner"},
      {false, false, "BackTrace: ->->btOuter->Bt::inner"},
      {true, false, "BackTrace: ->btOuter->Bt::inner"},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(std::string(c.ignoreCompiled ? "source" : "compiled") + (c.fromScript ? " from script" : ""));
      Con::setBoolVariable("$Pref::ignorePBCs", c.ignoreCompiled);
      capture.clear();
      if (c.fromScript)
         Con::evaluate("exec(\"game/bt.cs\");");
      else
         Con::executef(2, "exec", "game/bt.cs");
      EXPECT_TRUE(capture.contains(c.expected));
   }
   Con::setBoolVariable("$Pref::ignorePBCs", false);
}

TEST_F(InterpExec, UnwritableCompiledFileRunsTheSourceWithItsOwnFrame)
{
   // A directory where the compiled file would go: writing it fails, so the source runs
   // from memory, with the same top-level locals a compiled run would have.
   tempDir.makeDir("game/ro.cs.pbc");
   tempDir.writeFile("game/ro.cs", "%x = 5; echo(\"x is \" @ %x);");
   EXPECT_STREQ(Con::executef(2, "exec", "game/ro.cs"), "1");
   EXPECT_TRUE(capture.contains("x is 5"));
   EXPECT_FALSE(capture.contains("Accessing local variable in global scope"));
}

TEST_F(InterpExec, AScriptOutsideEveryFolderRunsFromSourceWithoutWritingOrErrors)
{
   tempDir.writeFile("top.cs", "%x = 5; echo(\"x is \" @ %x);");
   EXPECT_STREQ(Con::executef(2, "exec", "top.cs"), "1");
   EXPECT_TRUE(capture.contains("x is 5"));
   for (const auto& message : capture.messages())
      EXPECT_EQ(message.level, 0u) << message.text;
   EXPECT_FALSE(std::filesystem::exists("top.cs.pbc"));

   tempDir.writeFile("broken.cs", "echo(\"never\"");
   capture.clear();
   EXPECT_STREQ(Con::executef(2, "exec", "broken.cs"), "0");
   for (const std::string& text : capture.texts())
      EXPECT_NE(text, "never");
}

TEST_F(InterpExec, LocalsDefinedInTheCallersFrameFromOutsideAreSeenAtOnce)
{
   // A local read before it exists, then defined by other code in the running frame
   // (a source file run by exec, a token stored by nextToken), is found on the next read.
   Con::setBoolVariable("$Pref::ignorePBCs", true);
   tempDir.writeFile("game/late.cs", "%late = \"file\"; %known = \"changed\";");
   Con::evaluate("function readLate(%how) { %known = \"kept\"; %out = \"\";"
                 "  for (%i = 0; %i < 2; %i++) {"
                 "    %out = %out @ \"[\" @ %late @ \",\" @ %known @ \"]\";"
                 "    if (%how $= \"exec\") exec(\"game/late.cs\"); else nextToken(\"token rest\", \"late\", \" \");"
                 "  }"
                 "  return %out; }");
   EXPECT_STREQ(Con::evaluate("return readLate(exec);"), "[,kept][file,changed]");
   EXPECT_STREQ(Con::evaluate("return readLate(token);"), "[,kept][token,kept]");
   Con::setBoolVariable("$Pref::ignorePBCs", false);
}

TEST_F(InterpExec, WholeFileReadsKeepWhatArrivesAndRefuseHugeSizes)
{
   // A deflated member may claim up to about 1000 times what it holds.
   std::string huge = buildZip({ZipMember("claims.cs", morvel::test::noise(140000), 8)});
   claimUncompressedSize(huge, 128u << 20);
   std::string longer = buildZip({ZipMember("claims.cs", "echo(\"what arrived\");", 8)});
   claimUncompressedSize(longer, 5000);
   tempDir.writeFile("huge.zip", huge);
   tempDir.writeFile("longer.zip", longer);
   // A sparse file past 4 GB must not read as its size cut to 32 bits.
   tempDir.writeFile("game/sparse.cs", "echo(\"cut short\");");
   std::filesystem::resize_file(tempDir / "game/sparse.cs", (1ull << 32) + 20);
   const char* mods[] = {"huge", "longer", "game"};
   gResourceManager->setModPaths(3, mods);

   for (const char* call : {"exec(\"huge/claims.cs\")", "compile(\"huge/claims.cs\")", "exec(\"game/sparse.cs\")"})
   {
      capture.clear();
      EXPECT_STREQ(Con::evaluate((std::string("return ") + call + ";").c_str()), "0") << call;
      EXPECT_TRUE(capture.contains("a whole file may hold")) << call;
   }
   EXPECT_FALSE(capture.contains("cut short"));

   capture.clear();
   EXPECT_STREQ(Con::evaluate("return exec(\"longer/claims.cs\");"), "1");
   EXPECT_TRUE(capture.contains("what arrived"));
}
