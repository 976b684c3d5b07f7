#include "gui/controls/guiConsole.h"
#include "gui/controls/guiFontColors.h"

#include "console/console.h"
#include "gui/containers/guiScrollCtrl.h"
#include "vgx/gFont.h"
#include "vgx/vgx.h"

#include <algorithm>

IMPLEMENT_CONOBJECT(GuiConsole);

GuiConsole::GuiConsole()
{
   mBounds.extent.set(1, 1);
   mCellSize.set(1, 1);
   mSize.set(1, 0);
}

bool GuiConsole::isScrolledToEnd() const
{
   const GuiScrollCtrl* view = dynamic_cast<const GuiScrollCtrl*>(getParent());
   if (!view)
      return false;
   return view->getChildPos().y + view->getChildExtent().y <= view->getContentPos().y + view->getContentExtent().y;
}

void GuiConsole::onPreRender()
{
   ConsoleLogEntry* log = nullptr;
   U32 count = 0;
   Con::getLog(log, count);
   const S32 rows = S32(count);
   // The rows the grid has, not the height over the cell height: a new view is one
   // pixel high, which would pass for one row and hide a log of a single line.
   const S32 shown = mSize.y;
   if (shown == rows)
      return;
   const bool following = isScrolledToEnd();

   // Only the lines new since the last frame are measured: rows never narrow.
   if (mFont)
   {
      S32 widest = 0;
      for (S32 i = shown; i < rows; i++)
      {
         // Making a glyph may print, and a line added to the log may move it.
         Con::getLog(log, count);
         widest = std::max(widest, S32(mFont->getStrWidth(log[i].mString)) + 2 * TextInset);
      }
      if (widest > mCellSize.x)
         mCellSize.set(widest, std::max(S32(mFont->getHeight()), 1));
   }
   setSize(Point2I(1, rows));
   if (following)
      scrollCellVisible(Point2I(0, rows - 1));
}

void GuiConsole::onRenderCell(Point2I offset, Point2I cell, bool, bool)
{
   ConsoleLogEntry* log = nullptr;
   U32 count = 0;
   Con::getLog(log, count);
   // The log may have been cleared since the rows were sized.
   if (cell.y < 0 || U32(cell.y) >= count || !mFont)
      return;
   const ConsoleLogEntry& entry = log[cell.y];
   switch (entry.mLevel)
   {
   case ConsoleLogEntry::Normal: vgxSetBitmapModulation(mProfile->mFontColors[GuiFontColorNormal].toColorF()); break;
   case ConsoleLogEntry::Warning: vgxSetBitmapModulation(mProfile->mFontColors[GuiFontColorHL].toColorF()); break;
   case ConsoleLogEntry::Error: vgxSetBitmapModulation(mProfile->mFontColors[GuiFontColorNA].toColorF()); break;
   default: break;
   }
   vgxDrawText(mFont, Point2I(offset.x + TextInset, offset.y), entry.mString, mProfile->mFontColors);
}
