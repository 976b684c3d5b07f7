#pragma once
// The fixture of the markup text tests: a profile on the 12-pixel fixture font (7
// pixels a letter, baseline 10, lines 12 high and 14 apart), markup controls made
// awake under the canvas, and the laid-out lines written out as text:
//   "y height [start,length] text@x text@x ..."   ("..." after a piece with an ellipsis)
#include "gui/controls/guiMLTextCtrl.h"
#include "gui/harness/guiTest.h"

#include <string>
#include <vector>

namespace morvel::test
{
class MLTextTest : public GuiTest
{
protected:
   void SetUp() override
   {
      GuiTest::SetUp();
      makeProfile("GuiDefaultProfile");
      makeProfile("MLProfile", "fontType = Fixture; fontSize = 12; fontColor = \"10 20 30 255\";"
                               "fontColorLink = \"0 0 200 255\"; fontColorLinkHL = \"200 0 0 255\";"
                               "fontColorHL = \"255 255 255 255\"; fillColorHL = \"0 0 80 255\";"
                               "cursorColor = \"1 2 3 255\"; canKeyFocus = true; modal = true;");
      root = makeControl(nullptr, nullptr, "extent = \"800 600\";");
      canvas->setContentControl(root);
   }

   /// An awake markup control of the class, width pixels wide, under parent (the root
   /// when none), holding text.
   template <class T = GuiMLTextCtrl>
   T* markup(S32 width, const std::string& text, GuiControl* parent = nullptr, const std::string& fields = "")
   {
      T* control = makeControl<T>(parent ? parent : root, nullptr,
                                  "profile = MLProfile; minExtent = \"1 1\"; extent = \"" + std::to_string(width) +
                                     " 10\"; " + fields);
      control->setText(text.c_str(), U32(text.size()));
      return control;
   }

   static std::string pieceText(const GuiMLTextCtrl* control, const MLPiece* piece)
   {
      return std::string(control->getText() + piece->start, piece->length) + (piece->ellipsis ? "..." : "");
   }

   static std::vector<std::string> describe(GuiMLTextCtrl* control)
   {
      std::vector<std::string> lines;
      for (const MLLine* line = control->getLines(); line; line = line->next)
      {
         std::string text = std::to_string(line->y) + " " + std::to_string(line->height) + " [" +
                            std::to_string(line->textStart) + "," + std::to_string(line->textLength) + "]";
         for (const MLPiece* piece = line->pieces; piece; piece = piece->next)
            text += " " + pieceText(control, piece) + "@" + std::to_string(piece->x);
         lines.push_back(text);
      }
      return lines;
   }

   /// Every piece, in line order.
   static std::vector<const MLPiece*> pieces(GuiMLTextCtrl* control)
   {
      std::vector<const MLPiece*> all;
      for (const MLLine* line = control->getLines(); line; line = line->next)
         for (const MLPiece* piece = line->pieces; piece; piece = piece->next)
            all.push_back(piece);
      return all;
   }

   GuiControl* root = nullptr;
};
} // namespace morvel::test
