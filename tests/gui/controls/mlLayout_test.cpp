// The reflow of markup text into lines of pieces and floating bitmaps, checked on the
// line and piece records with the fixture font.
#include "controlDrawing.h"
#include "mlTextTest.h"

#include "vgx/gFont.h"

using namespace morvel::test;

namespace
{
using Lines = std::vector<std::string>;

class MLLayoutTest : public MLTextTest
{
};

std::string rgb(const ColorI& c)
{
   return std::to_string(c.red) + " " + std::to_string(c.green) + " " + std::to_string(c.blue) + " " +
          std::to_string(c.alpha);
}
} // namespace

TEST_F(MLLayoutTest, StyleTagsChangeOnlyTheTextAfterThem)
{
   GuiMLTextCtrl* text = markup(400, "<color:ff0000>a<spush><color:00ff0080>b<spop>c<spop>d");
   std::vector<std::string> colours;
   for (const MLPiece* piece : pieces(text))
      colours.push_back(pieceText(text, piece) + " " + rgb(piece->style->color));
   // The pop restores red; a pop past the first style keeps it.
   EXPECT_EQ(colours, (Lines{"a 255 0 0 255", "b 0 255 0 128", "c 255 0 0 255", "d 255 0 0 255"}));

   // Shadows, link colours and the shadow colour follow the same rules.
   text->setText("<shadow:2:3><shadowcolor:000000>s<linkcolor:0000ff><a:gamelink x>l</a>", 99);
   const std::vector<const MLPiece*> styled = pieces(text);
   ASSERT_EQ(styled.size(), 2u);
   EXPECT_EQ(styled[0]->style->shadowOffset, Point2I(2, 3));
   EXPECT_EQ(rgb(styled[0]->style->shadowColor), "0 0 0 255");
   EXPECT_EQ(rgb(styled[0]->style->linkColor), "0 0 200 255"); // the profile's until changed
   EXPECT_EQ(rgb(styled[1]->style->linkColor), "0 0 255 255");
}

TEST_F(MLLayoutTest, MalformedTagsAreShownAsText)
{
   struct Case
   {
      const char* text;
      Lines lines;
   };
   const Case cases[] = {
      {"<color:ff00>x", {"0 12 [0,13] <color:ff00>x@0"}},
      {"<font:Fixture:0>x", {"0 12 [0,17] <font:Fixture:0>x@0"}},
      {"<font:Fixture:65>x", {"0 12 [0,18] <font:Fixture:65>x@0"}},
      {"<bogus>x<br", {"0 12 [0,11] <bogus>x@0 <br@56"}},
      // The 14-pixel face makes the line taller and moves the small text to its baseline.
      {"a<font:Fixture:14>b", {"0 14 [0,19] a@0 b@7"}},
      // A font that cannot be made is consumed and changes nothing.
      {"a<font:../Fixture:14>b", {"0 12 [0,22] a@0 b@7"}},
   };
   for (const Case& c : cases)
   {
      GuiMLTextCtrl* text = markup(400, c.text);
      EXPECT_EQ(describe(text), c.lines) << c.text;
   }
   GuiMLTextCtrl* sized = markup(400, "a<font:Fixture:14>b");
   const std::vector<const MLPiece*> both = pieces(sized);
   EXPECT_EQ(both[0]->y, 2); // baseline 10 under the 14-pixel face's 12
   EXPECT_EQ(both[1]->style->font->get()->getSize(), 14u);
}

TEST_F(MLLayoutTest, LinksAndUrlsWithAScheme)
{
   GuiMLTextCtrl* text = markup(400, "<a:GameLink_7>name</a> <a:http://example.org>site</a>");
   const std::vector<const MLPiece*> all = pieces(text);
   ASSERT_EQ(all.size(), 3u);
   ASSERT_NE(all[0]->link, nullptr);
   EXPECT_TRUE(all[0]->link->gameLink);
   EXPECT_EQ(std::string(text->getText() + all[0]->link->urlStart, all[0]->link->urlLength), "GameLink_7");
   // The colon ends the argument before ">": the tag is plain text, and no link.
   EXPECT_EQ(pieceText(text, all[2]), "<a:http://example.org>site");
   EXPECT_EQ(all[2]->link, nullptr);
   EXPECT_EQ(all[1]->link, nullptr);
}

TEST_F(MLLayoutTest, LongWordsBreakInsideOnlyOnAnEmptyLine)
{
   // 70 pixels hold 10 letters.
   EXPECT_EQ(describe(markup(70, "abcdefghijklmno")),
             (Lines{"0 12 [0,10] abcdefghij@0", "14 12 [10,5] klmno@0"}));
   EXPECT_EQ(describe(markup(70, "xy abcdefghijklmno")),
             (Lines{"0 12 [0,3] xy @0", "14 12 [3,10] abcdefghij@0", "28 12 [13,5] klmno@0"}));
   // A word in another style after text on the line moves down whole.
   EXPECT_EQ(describe(markup(70, "xy<color:ff0000>abcdefghi")),
             (Lines{"0 12 [0,2] xy@0", "14 12 [2,23] abcdefghi@0"}));
   GuiMLTextCtrl* grown = markup(70, "xy abcdefghijklmno");
   grown->forceReflow();
   EXPECT_EQ(grown->getExtent(), Point2I(70, 42));
}

TEST_F(MLLayoutTest, ClippedTextEndsInAnEllipsisWithinTheClip)
{
   GuiMLTextCtrl* text = markup(400, "ab<clip:50>cdefghijklmnop</clip>q\nrstuvwxyzrstuvwxyz");
   const Lines lines = describe(text);
   // 50 pixels less the three dots' 21 leave 4 letters; the piece is 50 wide.
   EXPECT_EQ(lines, (Lines{"0 12 [0,33] ab@0 cdef...@14 q@64", "14 12 [33,19] rstuvwxyzrstuvwxyz@0"}));
   const MLPiece* clipped = text->getLines()->pieces->next;
   EXPECT_LE(clipped->x + clipped->width, 14 + 50);

   // A piece that no longer fits after whole pieces shortens the last whole one.
   GuiMLTextCtrl* pieces = markup(400, "<clip:50>abcde<color:ff0000>fghij</clip>");
   EXPECT_EQ(describe(pieces), (Lines{"0 12 [0,11] ab...@0"}));
}

TEST_F(MLLayoutTest, TabStops)
{
   EXPECT_EQ(describe(markup(400, "<tab:100,200>a\tb\tc\td")),
             (Lines{"0 12 [0,20] a@0 b@100 c@200 d@207"}));
   // Every line starts again at the first stop; an empty stop makes the tag text.
   EXPECT_EQ(describe(markup(400, "<tab:50>a\tb\nc\td")),
             (Lines{"0 12 [0,11] a@0 b@50", "14 12 [11,4] c@0 d@50"}));
   EXPECT_EQ(describe(markup(400, "<tab:50,>a")), (Lines{"0 12 [0,10] <tab:50,>a@0"}));
}

TEST_F(MLLayoutTest, TextFlowsBesideABitmapUntilBelowIt)
{
   writePlainImage(scratch, "pic", 40, 30);
   GuiMLTextCtrl* text = markup(200, "<just:right><bitmap:pic><just:left>" + std::string(60, 'a'));
   const MLBitmap* bitmap = text->getBitmaps();
   ASSERT_NE(bitmap, nullptr);
   EXPECT_EQ(RectI(bitmap->x, bitmap->y, bitmap->width, bitmap->height), RectI(160, 0, 40, 30));
   // Lines at 0, 14 and 28 are beside it (22 letters in 160 pixels); at 42 the width is whole.
   EXPECT_EQ(describe(text), (Lines{"0 12 [0,57] " + std::string(22, 'a') + "@0",
                                    "14 12 [57,22] " + std::string(22, 'a') + "@0",
                                    "28 12 [79,16] " + std::string(16, 'a') + "@0"}));
   // "sbreak" and the "k" form move below the bitmaps beside the text; empty lines end
   // at the scan position.
   EXPECT_EQ(describe(markup(200, "<bitmap:pic>x<sbreak>y")),
             (Lines{"0 12 [0,13] x@40", "14 12 [13,8]", "28 12 [21,0]", "42 12 [21,1] y@0"}));
   GuiMLTextCtrl* below = markup(200, "<bitmap:pic>x<bitmapk:pic>z");
   EXPECT_EQ(describe(below), (Lines{"0 12 [0,13] x@40", "14 12 [13,13]", "28 12 [26,0]", "42 12 [26,1] z@40"}));
   ASSERT_NE(below->getBitmaps()->next, nullptr);
   EXPECT_EQ(below->getBitmaps()->next->y, 42);
   EXPECT_EQ(below->getExtent().y, 72); // the bitmap reaches below the last line

   // A name longer than 255 characters, or one that leaves the resource tree, places nothing.
   GuiMLTextCtrl* refused = markup(200, "<bitmap:" + std::string(300, 'p') + ">a<bitmap:../pic>b<bitmap:missing>c");
   EXPECT_EQ(refused->getBitmaps(), nullptr);
   EXPECT_EQ(describe(refused).size(), 1u);
}

TEST_F(MLLayoutTest, Margins)
{
   struct Case
   {
      const char* text;
      Lines lines;
   };
   const Case cases[] = {
      {"<lmargin:20>ab", {"0 12 [0,14] ab@20"}},
      {"<lmargin%:50>ab\ncd", {"0 12 [0,15] ab@100", "14 12 [15,3] cd@100"}},
      {"<rmargin:35>abcdefg", {"0 12 [0,17] abcde@0", "14 12 [17,2] fg@0"}},
      {"<rmargin%:50>abcdefghijklmnopq", {"0 12 [0,27] abcdefghijklmn@0", "14 12 [27,3] opq@0"}},
      // At or past the width the margin is the last pixel: one letter a line, never none.
      {"<lmargin:200>abc", {"0 12 [0,14] a@199", "14 12 [14,1] b@199", "28 12 [15,1] c@199"}},
      {"<lmargin:-5>a", {"0 12 [0,13] a@199"}},
      // A right margin left of the left one makes no text at all.
      {"<lmargin:50><rmargin:40>abc", {"0 12 [0,27]"}},
   };
   for (const Case& c : cases)
      EXPECT_EQ(describe(markup(200, c.text)), c.lines) << c.text;
}

TEST_F(MLLayoutTest, LineTagsAndEmptyLines)
{
   GuiMLTextCtrl* text = markup(200, "<tag:1>a\n<tag:2>b\n<tag:1>c");
   std::vector<std::string> tags;
   for (const MLLineTag* tag = text->getLineTags(); tag; tag = tag->next)
      tags.push_back(std::to_string(tag->id) + "@" + std::to_string(tag->y));
   std::sort(tags.begin(), tags.end());
   EXPECT_EQ(tags, (Lines{"1@0", "2@14"}));
   EXPECT_TRUE(capture.contains("GuiMLTextCtrl - can't add duplicate line tags!"));

   // An empty line ends at the newline or at the "<br>" that ends it.
   EXPECT_EQ(describe(markup(200, "a\n\nb")), (Lines{"0 12 [0,1] a@0", "14 12 [1,1]", "28 12 [2,2] b@0"}));
   EXPECT_EQ(describe(markup(200, "a<br><br>b")), (Lines{"0 12 [0,1] a@0", "14 12 [1,4]", "28 12 [5,5] b@0"}));
   EXPECT_EQ(describe(markup(200, "")), (Lines{"0 12 [0,0]"}));
}

TEST_F(MLLayoutTest, ReflowResizesAndReports)
{
   recordMethod("GuiMLTextCtrl", "onResize");
   GuiMLTextCtrl* text = markup(150, "a\nb");
   text->forceReflow();
   EXPECT_EQ(text->getExtent(), Point2I(150, 28));
   EXPECT_EQ(takeCalls(), (Lines{"GuiMLTextCtrl.onResize(150,28)"}));
}

TEST_F(MLLayoutTest, EveryLineMovesDownAndEveryBitmapFindsRoom)
{
   writePlainImage(scratch, "pic", 40, 30);
   // Lines overlapping through a negative spacing still move down a pixel each, so that
   // the lines beside a bitmap end.
   GuiMLTextCtrl* tight = markup(200, "a\nb<bitmap:pic><sbreak>c", nullptr, "lineSpacing = -20;");
   const Lines lines = describe(tight);
   ASSERT_GE(lines.size(), 3u);
   EXPECT_EQ(lines[0], "0 12 [0,1] a@0");
   EXPECT_EQ(lines[1], "1 12 [1,2] b@0");
   EXPECT_EQ(lines.back(), "31 12 [23,1] c@0"); // first below the bitmap placed at 1

   // A right margin past the width does not make room beyond it: a bitmap wider than
   // the control is not placed.
   GuiMLTextCtrl* narrow = markup(30, "<rmargin:500><bitmap:pic>x");
   EXPECT_EQ(narrow->getBitmaps(), nullptr);
   EXPECT_EQ(describe(narrow), (Lines{"0 12 [0,26] x@0"}));
}

TEST_F(MLLayoutTest, TextBeyondTheHeightOrLineBoundIsNotLaidOut)
{
   // A tall image placed again and again below itself, each pushing a thousand lines.
   scratch.writeFile("tall.bmp", imagefiles::bmpFile(24, 1, 16384));
   std::string many;
   for (int i = 0; i < 200; ++i)
      many += "<bitmap:tall><sbreak>";
   const struct
   {
      const char* what;
      std::string text;
      const char* fields;
   } cases[] = {
      {"bitmaps below bitmaps", "first" + many + "end", ""},
      {"many lines", "first" + std::string(70000, '\n') + "end", ""},
      {"a spacing that passes the height at once", "first\nend", "lineSpacing = 2147483000;"},
   };
   for (const auto& c : cases)
   {
      SCOPED_TRACE(c.what);
      capture.clear();
      GuiMLTextCtrl* text = markup(200, c.text, nullptr, c.fields);
      EXPECT_LE(text->getExtent().y, MLLayout::MaxHeight);
      U32 count = 0;
      S32 lastY = -1;
      for (const MLLine* line = text->getLines(); line; line = line->next, ++count)
      {
         EXPECT_GT(line->y, lastY);
         lastY = line->y;
      }
      EXPECT_LE(count, MLLayout::MaxLines);
      for (const MLPiece* piece : pieces(text))
         EXPECT_EQ(pieceText(text, piece), "first");
      const std::vector<std::string> texts = capture.texts();
      EXPECT_EQ(std::count(texts.begin(), texts.end(),
                           "GuiMLTextCtrl - the text is too long to lay out; the rest is not shown."),
                1);
   }
}
