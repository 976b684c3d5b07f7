/*
 * Drives the debugger's source view through its C++ methods, its script methods and mouse events,
 * and checks what it shows and what it asks of the script. Files are written to the scratch
 * directory and opened by name, and at() turns a row and column into the pixel a mouse event
 * needs. Calls from the view to script are collected as text until takeCalls() hands them over and
 * empties the record, so each check sees only the calls since the previous one. Script methods
 * count lines from 1, while rows, columns and highlights count from 0.
 */
#include "gui/editor/guiDebugger.h"
#include "gui/harness/guiTest.h"

using namespace morvel::test;

namespace
{
/// A view named View in a 400 x 100 pane at the canvas origin, its script callbacks
/// recorded. The fixture font is 7 pixels a character; rows are 14 high and their text
/// starts 44 pixels in.
class DebuggerView : public GuiTest
{
protected:
   void SetUp() override
   {
      GuiTest::SetUp();
      makeProfile("GuiDefaultProfile", "fontType = Fixture; fontSize = 12;");
      GuiControl* root = makeControl(nullptr, nullptr, "extent = \"800 600\";");
      canvas->setContentControl(root);
      // The pane is shorter than a long file, so the view has to move inside it. CurrentLine reads
      // that movement from the view's position.
      GuiControl* pane = makeControl(root, nullptr, "extent = \"400 100\";");
      view = makeControl<DbgFileView>(pane, "View");
      ASSERT_TRUE(view && view->isAwake());
      for (const char* callback : {"onSetBreakPoint", "onRemoveBreakPoint", "onSetWatch"})
         recordMethod("View", callback);
      // This callback is a plain function rather than a method of View, so it is recorded by hand:
      // it appends one line to the same variable, which lets takeCalls() return it in order with
      // the others.
      script("function DbgSetCursorWatch(%v) { $GuiTestCalls = $GuiTestCalls @ \"watch(\" @ %v @ \")\\n\"; }");
   }

   bool open(const std::string& name, const std::string& contents)
   {
      scratch.writeFile(name, contents);
      return view->open(name.c_str());
   }

   std::vector<std::string> lines() const
   {
      std::vector<std::string> texts;
      for (const DbgFileView::FileLine& line : view->getLines())
         texts.push_back(line.text);
      return texts;
   }

   /// A mouse event at a character of a row (column -1: in the gutter).
   static GuiEvent at(S32 row, S32 column, U8 clicks = 1)
   {
      GuiEvent event;
      // Aims at the middle of a character: row 1, column 5 gives x = 44 + 35 + 3 = 82 and y = 14 +
      // 7 = 21. In the gutter x is 6, well short of the text.
      event.mousePoint.set(column < 0 ? 6 : DbgFileView::TextOffset + 7 * column + 3, 14 * row + 7);
      event.mouseClickCount = clicks;
      return event;
   }

   void hover(S32 row, S32 column)
   {
      const GuiEvent event = at(row, column);
      moveTo(event.mousePoint.x, event.mousePoint.y);
   }

   // The end is exclusive: a match on the first character alone is {0, 1}, and {-1, -1} means no
   // highlight.
   std::pair<S32, S32> highlight() const { return {view->getHighlightStart(), view->getHighlightEnd()}; }

   DbgFileView* view = nullptr;
};
} // namespace

TEST_F(DebuggerView, FilesBecomeLines)
{
   const struct
   {
      const char* contents;
      std::vector<std::string> lines;
   } cases[] = {
      {"a\tb\r\nc", {"a   b", "c"}},
      {"one\ntwo\n", {"one", "two"}},
      {"one\n\ntwo", {"one", "", "two"}},
   };
   // Each case gets a new file name, because opening the file already shown keeps its state.
   int file = 0;
   for (const auto& c : cases)
   {
      ASSERT_TRUE(open("dbg/f" + std::to_string(file++) + ".cs", c.contents)) << c.contents;
      EXPECT_EQ(lines(), c.lines) << c.contents;
      EXPECT_EQ(view->getGridSize(), Point2I(1, S32(c.lines.size())));
      EXPECT_EQ(view->getCellSizeValue().y, 14);
   }
}

TEST_F(DebuggerView, ReopeningTheShownFileKeepsItsBreakFlags)
{
   ASSERT_TRUE(open("dbg/a.cs", "x\ny\nz\n"));
   script("View.setBreakPosition(2); View.setBreak(2); View.setBreakPosition(3);"
          "View.setBreak(0); View.setBreak(4); View.setBreakPosition(-1);");
   const auto flags = [&] {
      std::string text;
      for (const DbgFileView::FileLine& line : view->getLines())
         text += std::string(line.breakPosition ? "p" : "-") + (line.breakpoint ? "b" : "-") + " ";
      return text;
   };
   EXPECT_EQ(flags(), "-- pb p- ");
   script("$again = View.open(\"dbg/a.cs\");");
   EXPECT_TRUE(Con::getBoolVariable("$again"));
   EXPECT_EQ(flags(), "-- pb p- ");
   // Only the breakpoint goes; the mark that a break is possible on the line stays.
   script("View.removeBreak(2);");
   EXPECT_EQ(flags(), "-- p- p- ");
   ASSERT_TRUE(open("dbg/b.cs", "q\n"));
   ASSERT_TRUE(view->open("dbg/a.cs"));
   EXPECT_EQ(flags(), "-- -- -- ") << "loading again resets the flags";
}

TEST_F(DebuggerView, NamesThatLeaveTheGameTreeOrDoNotLoadAreRefused)
{
   ASSERT_TRUE(open("dbg/a.cs", "kept\n"));
   scratch.writeFile("outside.cs", "secret\n");
   const std::string absolute = scratch / "outside.cs";
   const struct
   {
      const char* name;
      const char* message; // "" for none
   } cases[] = {
      {absolute.c_str(), "refusing"},
      {"../outside.cs", "refusing"},
      {"dbg/../../outside.cs", "refusing"},
      {"dbg/missing.cs", "DbgFileView: unable to open file dbg/missing.cs."},
      {"", ""},
   };
   for (const auto& c : cases)
   {
      capture.clear();
      script(std::string("$opened = View.open(\"") + c.name + "\");");
      EXPECT_FALSE(Con::getBoolVariable("$opened")) << c.name;
      // For an entry without a message both sides are false, so it is judged by the result and the
      // kept lines alone.
      EXPECT_EQ(capture.contains(c.message) && *c.message, *c.message != 0) << c.name;
      EXPECT_EQ(lines(), std::vector<std::string>{"kept"}) << c.name;
   }
}

TEST_F(DebuggerView, GutterClicksAskTheScript)
{
   ASSERT_TRUE(open("dbg/a.cs", "x\ny\nz\n"));
   script("View.setBreakPosition(1); View.setBreakPosition(2); View.setBreak(2);");
   for (S32 row : {0, 1, 2})
      view->onMouseDown(at(row, -1));
   EXPECT_EQ(takeCalls(), (std::vector<std::string>{"View.onSetBreakPoint(1)", "View.onRemoveBreakPoint(2)"}));
   EXPECT_FALSE(view->getLines()[0].breakpoint) << "the view changes no flag itself";
   EXPECT_TRUE(view->getLines()[1].breakpoint);
}

TEST_F(DebuggerView, FindingGoesOnAfterTheLastMatchThenStartsOver)
{
   ASSERT_TRUE(open("dbg/a.cs", "x x\nabc\nX\n"));
   // The steps share the view's search position, so their order matters. Case is ignored, which
   // lets "x" match the "X" in row 2. The failed fourth search resets the position, and the fifth
   // starts again at the top.
   const struct
   {
      const char* text;
      bool found;
      S32 row;
      std::pair<S32, S32> highlight;
   } steps[] = {
      {"x", true, 0, {0, 1}},
      {"x", true, 0, {2, 3}},
      {"x", true, 2, {0, 1}},
      {"x", false, -1, {-1, -1}},
      {"X", true, 0, {0, 1}},
      {"BC", true, 1, {1, 3}},
      {"zz", false, -1, {-1, -1}},
   };
   for (const auto& step : steps)
   {
      script(std::string("$found = View.findString(\"") + step.text + "\");");
      EXPECT_EQ(Con::getBoolVariable("$found"), step.found) << step.text;
      EXPECT_EQ(view->getSelectedCell().y, step.row) << step.text;
      EXPECT_EQ(highlight(), step.highlight) << step.text;
   }
}

TEST_F(DebuggerView, FindTextsAreCutWithoutSplittingACharacter)
{
   // 150 two-byte characters: 255 bytes keep 127 of them.
   std::string accents;
   for (int i = 0; i < 150; ++i)
      accents += "\xC3\xA9";
   // The leading "x" moves the match to byte 1. Highlights count bytes, so 127 characters of two
   // bytes end at 1 + 254.
   ASSERT_TRUE(open("dbg/a.cs", "x" + accents + "\n"));
   EXPECT_TRUE(view->findString(accents.c_str()));
   EXPECT_EQ(highlight(), std::make_pair(1, 1 + 254));
}

TEST_F(DebuggerView, HoveringAVariableWhileStopped)
{
   ASSERT_TRUE(open("dbg/a.cs", "echo($foo::bar);\n"));
   script("View.setCurrentLine(1, true);");
   hover(0, 12); // on "bar"
   canvas->renderFrame(false, false);
   canvas->renderFrame(false, false);
   // Two frames give a single call: an unchanged variable is not sent again. With nothing under
   // the mouse, as below, the empty call comes with each frame.
   EXPECT_EQ(takeCalls(), std::vector<std::string>{"watch($foo::bar)"});
   EXPECT_STREQ(view->getWatchVariable(), "$foo::bar");

   hover(0, 1); // on "echo"
   canvas->renderFrame(false, false);
   canvas->renderFrame(false, false);
   EXPECT_EQ(takeCalls(), (std::vector<std::string>{"watch()", "watch()"}));

   script("View.setCurrentLine(-1, true);");
   hover(0, 12);
   canvas->renderFrame(false, false);
   EXPECT_EQ(takeCalls(), std::vector<std::string>{"watch()"}) << "running: nothing to watch";
}

TEST_F(DebuggerView, DoubleClickOnTheSelectedRowWatchesTheVariable)
{
   ASSERT_TRUE(open("dbg/a.cs", "x\n   %count = 1;\n"));
   view->onMouseDown(at(1, 0));
   view->onMouseUp(at(1, 0));
   hover(1, 5);
   canvas->renderFrame(false, false);
   // Drops the calls made by hovering, so that the next check sees the double click alone.
   takeCalls();
   view->onMouseDown(at(1, 5, 2));
   EXPECT_EQ(takeCalls(), std::vector<std::string>{"View.onSetWatch(%count)"});
   EXPECT_EQ(highlight(), std::make_pair(3, 9));
}

TEST_F(DebuggerView, DraggingHighlightsTextUpToPastTheLineEnd)
{
   ASSERT_TRUE(open("dbg/a.cs", "abcdef\n"));
   view->onMouseDown(at(0, 2));
   EXPECT_TRUE(view->isMouseLocked());
   const struct
   {
      S32 column;
      std::pair<S32, S32> highlight;
   } drags[] = {
      {4, {2, 5}},
      {0, {0, 3}},
      {40, {2, 7}}, // past the end: one beyond the text
   };
   for (const auto& d : drags)
   {
      view->onMouseDragged(at(0, d.column));
      EXPECT_EQ(highlight(), d.highlight) << d.column;
   }
   // The highlight past the end is drawn over the text only: 6 characters from 2.
   draw.clear();
   canvas->renderFrame(false, false);
   bool found = false;
   // Only the start of the entry is compared, which leaves the colour open. The x is 44 + 2 * 7 =
   // 58, the width is four characters and 2 pixels more, and the height passes the 14-pixel row by
   // 3 on either side.
   for (const std::string& op : draw.drawing())
      found = found || op.rfind("fill 58,-3 30x20 ", 0) == 0;
   EXPECT_TRUE(found);
   view->onMouseUp(at(0, 40));
   EXPECT_FALSE(view->isMouseLocked());
}

TEST_F(DebuggerView, CurrentLine)
{
   std::string thirty;
   for (int i = 1; i <= 30; ++i)
      thirty += "line\n";
   ASSERT_TRUE(open("dbg/a.cs", thirty));
   script("View.setCurrentLine(12, false); $current = View.getCurrentLine();");
   EXPECT_EQ(view->getSelectedCell().y, 11);
   // Line 12 becomes the fifth visible row.
   EXPECT_EQ(view->getPosition().y, -14 * 7);
   EXPECT_STREQ(Con::getVariable("$current"), "\t-1") << "the arrow stays where it was";

   script("View.setCurrentLine(3, true); $current = View.getCurrentLine();");
   EXPECT_STREQ(Con::getVariable("$current"), "dbg/a.cs\t3");
   EXPECT_EQ(view->getPosition().y, 0) << "never scrolled past the top";
}
