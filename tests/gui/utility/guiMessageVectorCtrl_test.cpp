#include "gui/containers/guiScrollCtrl.h"
#include "gui/harness/guiTest.h"
#include "gui/utility/guiMessageVectorCtrl.h"
#include "gui/utility/messageLayout.h"
#include "vgx/gFont.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace morvel::test;
using MessageLayout::Range;
using MessageLayout::Segment;
using MessageLayout::Special;

namespace
{
/// Counts the messages it lays out; its fields are set by name, as a script-made view's.
class CountingView : public GuiMessageVectorCtrl
{
public:
   CountingView()
   {
      setModStaticFields(true);
      setModDynamicFields(true);
   }
   void lineInserted(U32 index) override
   {
      ++inserted;
      GuiMessageVectorCtrl::lineInserted(index);
   }
   int inserted = 0;
};

/// The fixture font draws 7 pixels a character in lines 12 high (baseline 10). A view
/// named View, 70 wide (10 characters; continuation lines 60), sits in a scroll view
/// at the canvas's corner; Vec is its vector.
class MessageView : public GuiTest
{
protected:
   void SetUp() override
   {
      GuiTest::SetUp();
      makeProfile("GuiDefaultProfile", "fontType = Fixture; fontSize = 12; modal = true;");
      makeProfile("MessageProfile", "fontType = Fixture; fontSize = 12; modal = true;"
                                    "fontColors[0] = \"10 0 0 255\"; fontColors[2] = \"0 20 0 255\";");
      root = makeControl(nullptr, nullptr, "extent = \"800 600\";");
      canvas->setContentControl(root);
      scroll = makeControl<GuiScrollCtrl>(root, nullptr, "vScrollBar = alwaysOn; hScrollBar = alwaysOff;");
      view = new CountingView;
      ASSERT_TRUE(view->registerObject("View"));
      view->setStaticField("profile", "MessageProfile");
      view->setStaticField("extent", "70 12");
      scroll->addObject(view);
      ASSERT_TRUE(view->isAwake());
      script("View.allowedMatches[0] = abc; new MessageVector(Vec);");
      ASSERT_TRUE(Sim::findObject("Vec", vec));
      font = view->getControlProfile()->getFont();
   }

   static std::vector<Range> lines(const GuiMessageVectorCtrl::LaidOutMessage& message) { return message.lines; }

   /// Each text drawing call: its first glyph's corner, glyph count and colour.
   std::vector<std::string> textRuns() const
   {
      std::vector<std::string> runs;
      for (const GLCall& call : draw.gl.calls)
      {
         if (call.name != "glDrawArrays" || call.data.size() < 8)
            continue;
         char text[96];
         std::snprintf(text, sizeof(text), "%d,%d glyphs=%d %d %d %d", int(call.data[0]), int(call.data[1]) - 10,
                       int(call.arg(2)) / 4, int(call.data[4]), int(call.data[5]), int(call.data[6]));
         runs.push_back(text);
      }
      return runs;
   }

   void pressAt(Point2I local)
   {
      const Point2I at = view->localToGlobalCoord(local);
      moveTo(at.x, at.y);
      InputEvent down = GuiInput::button(0, InputEvent::Make);
      canvas->processInputEvent(&down);
   }
   void releaseAt(Point2I local)
   {
      const Point2I at = view->localToGlobalCoord(local);
      moveTo(at.x, at.y);
      InputEvent up = GuiInput::button(0, InputEvent::Break);
      canvas->processInputEvent(&up);
   }

   GuiControl* root = nullptr;
   GuiScrollCtrl* scroll = nullptr;
   CountingView* view = nullptr;
   MessageVector* vec = nullptr;
   GFont* font = nullptr;
};

} // namespace

namespace MessageLayout
{
void PrintTo(const Range& r, std::ostream* os)
{
   *os << "(" << r.start << "," << r.end << ")";
}
void PrintTo(const Segment& s, std::ostream* os)
{
   *os << "[" << s.special << ":" << s.start << "," << s.end << "]";
}
void PrintTo(const Special& s, std::ostream* os)
{
   *os << "{" << s.matchIndex << ":" << s.start << "," << s.end << "}";
}
} // namespace MessageLayout

TEST_F(MessageView, SpecialWordsStartAtALowerCaseSchemeAndEndBeforeABlank)
{
   const struct
   {
      std::vector<const char*> matches;
      const char* text;
      std::vector<Special> expected;
   } cases[] = {
      {{"abc"}, "see ABC://x.y/z now", {{0, 4, 14}}},
      {{"ABC"}, "see ABC://x.y/z now", {}},
      {{"abc"}, "abc:/x abc", {}},
      // The earliest occurrence wins, whichever match finds it; each ends at a tab,
      // a newline or the end.
      {{"http", "ftp"}, "ftp://a\thttp://b\nc http://", {{1, 0, 6}, {0, 8, 15}, {0, 19, 25}}},
      {{"", "x"}, "x://y", {{1, 0, 4}}},
   };
   for (const auto& c : cases)
   {
      const char* matches[MessageLayout::MaxAllowedMatches] = {};
      for (size_t i = 0; i < c.matches.size(); ++i)
         matches[i] = c.matches[i];
      EXPECT_EQ(MessageLayout::findSpecials(c.text, matches), c.expected) << c.text;
   }
}

TEST_F(MessageView, TextWrapsAtNewlinesAndAtTheLastBlankThatFits)
{
   const struct
   {
      const char* text;
      std::vector<Range> expected;
   } cases[] = {
      {"", {{0, -1}}},
      {"one\ntwo", {{0, 2}, {4, 6}}},
      {"a\n", {{0, 0}}},
      {"a\n\nb", {{0, 0}, {2, 1}, {3, 3}}},
      {"abcdefghij", {{0, 9}}},
      // The blank stays at the end of its line; continuation lines fit 8 characters.
      {"hello world again", {{0, 5}, {6, 11}, {12, 16}}},
      // A word wider than the view breaks after the last character that fits.
      {"abcdefghijklmnop", {{0, 9}, {10, 15}}},
      // The only blank lies before the line being broken: it breaks at the width.
      {"ab cdefghijklmnopqrstu", {{0, 2}, {3, 10}, {11, 18}, {19, 21}}},
      // Two-byte characters break between characters.
      {"\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4",
       {{0, 19}, {20, 23}}},
   };
   for (const auto& c : cases)
      EXPECT_EQ(MessageLayout::wrapText(c.text, font, 70, 10), c.expected) << c.text;
   // One character wider than the view stays whole, with no empty line after it.
   EXPECT_EQ(MessageLayout::wrapText("\xc3\xa4", font, 5, 0), (std::vector<Range>{{0, 1}}));
   EXPECT_EQ(MessageLayout::wrapText("\xc3\xa4\xc3\xa4", font, 5, 0), (std::vector<Range>{{0, 1}, {2, 3}}));
}

TEST_F(MessageView, LinesAreCutWhereTheyOverlapSpecialWords)
{
   const struct
   {
      Range line;
      std::vector<Special> specials;
      std::vector<Segment> expected;
   } cases[] = {
      // The special inside the line.
      {{0, 9}, {{0, 3, 5}}, {{-1, 0, 2}, {0, 3, 5}, {-1, 6, 9}}},
      // The line starts inside the special.
      {{4, 9}, {{0, 2, 6}}, {{0, 4, 6}, {-1, 7, 9}}},
      // The line ends inside the special.
      {{0, 4}, {{0, 2, 6}}, {{-1, 0, 1}, {0, 2, 4}}},
      // The line lies inside the special.
      {{3, 5}, {{0, 0, 9}}, {{0, 3, 5}}},
      {{0, 20}, {{0, 2, 4}, {0, 8, 10}}, {{-1, 0, 1}, {0, 2, 4}, {-1, 5, 7}, {1, 8, 10}, {-1, 11, 20}}},
      {{0, -1}, {{0, 0, 3}}, {{-1, 0, -1}}},
   };
   for (const auto& c : cases)
      EXPECT_EQ(MessageLayout::splitBySpecials(c.line, c.specials), c.expected);
}

TEST_F(MessageView, AttachingLaysOutEveryLineOnceAndSizesTheView)
{
   for (int i = 0; i < 5; ++i)
      vec->insertLine(vec->getNumLines(), "line", 0);
   script("$a = View.attach(Vec); $b = View.attach(Vec);");
   EXPECT_EQ(Con::getVariable("$a"), std::string("1"));
   EXPECT_EQ(Con::getVariable("$b"), std::string("1"));
   EXPECT_EQ(view->inserted, 5);
   EXPECT_EQ(view->getExtent().y, 5 * 12);

   script("Vec.pushBackLine(\"one\\ntwo\");");
   ASSERT_EQ(view->getMessageCount(), 6u);
   EXPECT_EQ(view->getMessage(5).firstLine, 5u);
   EXPECT_EQ(view->getExtent().y, 7 * 12);
   script("View.lineSpacing = 3; Vec.popFrontLine();");
   EXPECT_EQ(view->getMessage(4).firstLine, 4u);
   EXPECT_EQ(view->getExtent().y, 6 * 15);

   script("View.detach(); $c = View.attach(NoSuchVector);");
   EXPECT_EQ(view->getMessageCount(), 0u);
   EXPECT_EQ(Con::getVariable("$c"), std::string("0"));
   EXPECT_TRUE(capture.contains("Could not find MessageVector: NoSuchVector"));
   script("View.detach();");
   EXPECT_TRUE(capture.contains("GuiMessageVectorCtrl: double detach"));

   // Asleep, the view does not attach; waking does not attach it again either.
   scroll->removeObject(view);
   EXPECT_FALSE(view->attach(vec));
   scroll->addObject(view);
   EXPECT_EQ(view->getAttachedVector(), nullptr);
}

TEST_F(MessageView, AViewWithoutAFontCannotWake)
{
   makeProfile("NoFontProfile", "fontType = NoSuchFace; fontSize = 0;");
   script("new GuiMessageVectorCtrl(Fontless) { profile = NoFontProfile; };");
   GuiControl* fontless = nullptr;
   ASSERT_TRUE(Sim::findObject("Fontless", fontless));
   scroll->addObject(fontless);
   EXPECT_FALSE(Sim::findObject("Fontless"));
}

TEST_F(MessageView, DrawsContinuationLinesIndentedAndColourCodesAcrossSegments)
{
   script("View.attach(Vec); View.shadowOffset = \"1 1\"; View.shadowColor = \"0 0 0 255\";"
          "View.matchColor = \"0 0 99 255\";");
   // "\c2" turns the rest of the message green, the special word keeps the match colour.
   vec->insertLine(0, "one\ntwo", 0);
   vec->insertLine(1, "\x03go abc://x then more", 0);
   draw.clear();
   view->onRender(view->localToGlobalCoord({0, 0}), RectI(0, 0, 800, 600));
   const Point2I at = view->localToGlobalCoord({0, 0});
   auto run = [&](int x, int y, int glyphs, const char* colour) {
      char text[96];
      std::snprintf(text, sizeof(text), "%d,%d glyphs=%d %s", at.x + x, at.y + y, glyphs, colour);
      return std::string(text);
   };
   // Lines: "one" | "two" (indented) | "\c2go " | "abc://x " | "then " | "more".
   EXPECT_EQ(textRuns(), (std::vector<std::string>{
                            run(1, 1, 3, "0 0 0"), run(0, 0, 3, "10 0 0"),     // one
                            run(11, 13, 3, "0 0 0"), run(10, 12, 3, "10 0 0"),  // two
                            run(1, 25, 2, "0 0 0"), run(0, 24, 2, "0 20 0"),    // go
                            run(11, 37, 7, "0 0 0"), run(10, 36, 7, "0 0 99"),  // abc://x
                            run(11, 49, 4, "0 0 0"), run(10, 48, 4, "0 20 0"),  // then
                            run(11, 61, 4, "0 0 0"), run(10, 60, 4, "0 20 0")}))
      << testing::PrintToString(textRuns());
   // The special word is underlined in the match colour just below the baseline.
   const std::vector<std::string> ops = draw.drawing();
   EXPECT_NE(std::find(ops.begin(), ops.end(), "line 11,48-60,48 0 0 99 255"), ops.end()) << testing::PrintToString(ops);
}

TEST_F(MessageView, ReleaseOnTheSpecialPressedCallsBackWithItsText)
{
   view->setStaticField("extent", "300 12");
   script("View.attach(Vec); Vec.pushBackLine(\"abc://one abc://two\");");
   recordMethod("View", "urlClickCallback");
   const struct
   {
      Point2I press, release;
      std::vector<std::string> calls;
   } cases[] = {
      {{80, 3}, {80, 3}, {"View.urlClickCallback(abc://two)"}},
      {{3, 3}, {130, 3}, {}}, // another special of the same message
      {{3, 3}, {65, 3}, {}},  // the blank between them
      {{3, 3}, {3, 30}, {}},  // below the text
   };
   for (const auto& c : cases)
   {
      pressAt(c.press);
      EXPECT_EQ(canvas->getMouseLockedControl(), view);
      releaseAt(c.release);
      EXPECT_EQ(canvas->getMouseLockedControl(), nullptr);
      EXPECT_EQ(takeCalls(), c.calls);
   }
}

TEST_F(MessageView, StaysAtTheBottomUnlessScrolledUp)
{
   script("View.attach(Vec);");
   const S32 contentHeight = scroll->getContentExtent().y;
   const S32 fill = contentHeight / 12 + 3;
   for (S32 i = 0; i < fill; ++i)
      script("Vec.pushBackLine(x);");
   EXPECT_EQ(scroll->getScrollOffset().y, fill * 12 - contentHeight);
   script("Vec.pushBackLine(x);");
   EXPECT_EQ(scroll->getScrollOffset().y, (fill + 1) * 12 - contentHeight);

   scroll->scrollToOffset(0, 12);
   script("Vec.pushBackLine(x);");
   EXPECT_EQ(scroll->getScrollOffset().y, 12);
}

TEST_F(MessageView, ParentResizeWrapsEveryMessageAnew)
{
   GuiControl* parent = makeControl(root, nullptr, "extent = \"70 100\";");
   parent->addObject(view);
   view->setSizing(GuiControl::horizResizeWidth, GuiControl::vertResizeBottom);
   script("View.attach(Vec); Vec.pushBackLine(\"abcdefghijklmnop\");");
   EXPECT_EQ(view->getExtent().y, 24);
   parent->resize(parent->getPosition(), Point2I(140, 100));
   EXPECT_EQ(view->getExtent(), Point2I(140, 12));
   EXPECT_EQ(view->getMessage(0).lines.size(), 1u);
}

// Under AddressSanitizer: nothing reaches a view or vector after it is gone.
TEST_F(MessageView, DeletedViewsAndVectorsAreNeverReached)
{
   script("View.attach(Vec); Vec.pushBackLine(a); View.delete(); Vec.pushBackLine(b); Vec.popFrontLine();");
   EXPECT_EQ(vec->getNumLines(), 1u);

   CountingView* second = new CountingView;
   ASSERT_TRUE(second->registerObject("Second"));
   second->setStaticField("profile", "MessageProfile");
   scroll->addObject(second);
   script("Second.attach(Vec); Vec.delete();");
   EXPECT_EQ(second->getAttachedVector(), nullptr);
   EXPECT_EQ(second->getMessageCount(), 0u);
   EXPECT_EQ(second->getExtent().y, 12);
   second->onRender(second->localToGlobalCoord({0, 0}), RectI(0, 0, 800, 600));
   EXPECT_EQ(second->hitTest({1, 1}), GuiMessageVectorCtrl::Hit());
}

TEST_F(MessageView, TheClickCallbackMayDeleteTheView)
{
   view->setStaticField("extent", "300 12");
   script("View.attach(Vec); Vec.pushBackLine(\"abc://one\");"
          "function View::urlClickCallback(%this, %word) { $word = %word; %this.delete(); }");
   // Through the canvas (freed after the event) and called directly (freed at once).
   pressAt({3, 3});
   releaseAt({3, 3});
   EXPECT_EQ(Con::getVariable("$word"), std::string("abc://one"));
   EXPECT_FALSE(Sim::findObject("View"));

   CountingView* direct = new CountingView;
   ASSERT_TRUE(direct->registerObject("View"));
   direct->setStaticField("profile", "MessageProfile");
   direct->setStaticField("extent", "300 12");
   scroll->addObject(direct);
   script("View.allowedMatches[0] = abc; View.attach(Vec); $word = \"\";");
   GuiEvent event;
   event.mousePoint = direct->localToGlobalCoord({3, 3});
   direct->onMouseDown(event);
   direct->onMouseUp(event);
   EXPECT_EQ(Con::getVariable("$word"), std::string("abc://one"));
   EXPECT_FALSE(Sim::findObject("View"));
}
