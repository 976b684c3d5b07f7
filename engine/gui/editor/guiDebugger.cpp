/*
 * Shows a script file for a debugger, one grid row per line, with breakpoint marks, the line where
 * execution stopped, and a highlight. Loading splits the file into lines, and the grid must always
 * have as many rows as there are lines, since some code indexes the lines after only a grid check.
 * Line numbers exchanged with script count from 1 and rows from 0. Dragging, double-clicking and
 * searching all set the same highlight range, in bytes of the displayed text, which drawing turns
 * into pixels. Breakpoint clicks, watches and the variable under the pointer are passed to script
 * callbacks.
 */
#include "gui/editor/guiDebugger.h"

#include "core/resManager.h"
#include "core/safePath.h"
#include "core/stream.h"
#include "core/unicode.h"
#include "gui/controls/guiFontColors.h"
#include "gui/core/guiCanvas.h"
#include "vgx/gFont.h"
#include "vgx/vgx.h"

#include <algorithm>
#include <cstdio>

IMPLEMENT_CONOBJECT(DbgFileView);

namespace
{
// Marks drawn left of the text.
constexpr S32 kMarkOffset = 4;
constexpr S32 kArrowOffset = 12;

// Colons count, so a name such as $Pref::Size is one word. The leading $ or % does not, which is
// what stops the backward scan in findWatchVariable on it.
bool isVariableChar(char c)
{
   return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == ':';
}

// In UTF-8 the bytes after a character's first have the form 10xxxxxx, which this mask tests.
bool isContinuationByte(char c)
{
   return (U8(c) & 0xC0) == 0x80;
}

/// The start of text, cut at a byte limit without splitting a character.
std::string cutText(const char* text, U32 maxBytes)
{
   return std::string(text, utf8CutLength(text, maxBytes));
}

ColorF toModulation(const ColorI& c)
{
   return ColorF(c.red / 255.0f, c.green / 255.0f, c.blue / 255.0f, c.alpha / 255.0f);
}
} // namespace

// A highlight start of -1 means the whole selected row is highlighted, and a current line of -1
// means no stopped line. The grid begins with one column and no rows.
DbgFileView::DbgFileView()
   : mFileName(nullptr), mPCFileName(nullptr), mPCCurrentLine(-1), mBlockSelecting(false), mBlockStart(0),
     mHighlightStart(-1), mHighlightEnd(-1), mMouseOverVariableStart(0), mMouseOverVariableEnd(0),
     mFindLineNumber(-1)
{
   mSize.set(1, 0);
   mActive = true;
}

//------------------------------------------------------------------------------
// Content

bool DbgFileView::open(const char* fileName)
{
   if (!fileName || !*fileName)
      return false;
   // The names come from the program being debugged, not from the user.
   if (refuseUnsafePath("DbgFileView::open", "open", fileName))
      return false;
   // Names are interned, so equal names are equal pointers, here and where the arrow is drawn.
   // Opening the file already shown succeeds without reading it again and keeps its breakpoint
   // marks.
   const char* name = StringTable->insert(fileName);
   if (name == mFileName)
      return true;

   std::string text;
   bool loaded = false;
   if (gResourceManager)
   {
      const U32 size = gResourceManager->getSize(name);
      Stream* stream = size ? gResourceManager->openStream(name) : nullptr;
      if (stream)
      {
         text.resize(size);
         loaded = stream->read(size, text.data());
         gResourceManager->closeStream(stream);
      }
   }
   if (!loaded)
   {
      Con::printf("DbgFileView: unable to open file %s.", fileName);
      return false;
   }

   // The members change only after a complete read, so a failed open leaves the previous file on
   // view.
   mFileName = name;
   mLines = readLines(text.data(), U32(text.size()));
   // The cell width comes from the new lines, so it is computed before the grid is given its new
   // row count.
   adjustCellSize();
   setSize(Point2I(1, S32(mLines.size())));
   return true;
}

// Tabs become three spaces and carriage returns vanish: "a\tb\r\nc" gives "a   b" and "c". Columns
// elsewhere therefore index this text, not the file's bytes.
std::vector<DbgFileView::FileLine> DbgFileView::readLines(const char* text, U32 size)
{
   std::vector<FileLine> lines;
   const auto addLine = [&](U32 start, U32 end) {
      FileLine& line = lines.emplace_back();
      line.text.reserve(end - start);
      for (U32 i = start; i < end; ++i)
      {
         if (text[i] == '\t')
            line.text += "   ";
         else if (text[i] != '\r')
            line.text += text[i];
      }
   };
   U32 start = 0;
   for (U32 i = 0; i < size; ++i)
      if (text[i] == '\n')
      {
         addLine(start, i);
         start = i + 1;
      }
   // A last line without a newline is kept, while a newline at the very end adds no empty line.
   if (start < size)
      addLine(start, size);
   return lines;
}

// Null for any row outside the file, including the -1 of an empty selection, so callers can pass
// unchecked rows.
DbgFileView::FileLine* DbgFileView::lineAt(S32 row)
{
   return row >= 0 && U32(row) < mLines.size() ? &mLines[row] : nullptr;
}

void DbgFileView::clearBreakPositions()
{
   for (FileLine& line : mLines)
      line.breakPosition = line.breakpoint = false;
}

void DbgFileView::setBreakPosition(S32 line)
{
   if (FileLine* found = lineAt(line - 1))
      found->breakPosition = true;
}

void DbgFileView::setBreak(S32 line, bool set)
{
   if (FileLine* found = lineAt(line - 1))
      found->breakpoint = set;
}

//------------------------------------------------------------------------------
// Layout

void DbgFileView::adjustCellSize()
{
   if (!mFont)
      return;
   S32 width = 1;
   for (const FileLine& line : mLines)
      width = std::max(width, S32(mFont->getStrWidth(line.text.c_str())) + TextOffset);
   mCellSize.set(width, S32(mFont->getHeight()) + 2);
   // Setting the same size again makes the control's extent follow the new cell size.
   setSize(mSize);
}

bool DbgFileView::onWake()
{
   if (!Parent::onWake())
      return false;
   mMouseOverVariable.clear();
   mBlockSelecting = false;
   // An open without a font skipped the cell measuring, so it is done again on waking.
   adjustCellSize();
   setSize(Point2I(1, S32(mLines.size())));
   return true;
}

void DbgFileView::showLine(S32 line)
{
   GuiControl* parent = getParent();
   if (!parent)
      return;
   const S32 cellHeight = mCellSize.y;
   const S32 parentHeight = parent->getExtent().y;
   const S32 y = getPosition().y + cellHeight * (line - 1);
   if (y < 0 || y >= parentHeight - cellHeight)
   {
      // The line becomes the fifth visible row, without scrolling past either end.
      const S32 newY = std::min(0, std::max(parentHeight - getExtent().y, -(cellHeight * (line - 5))));
      resize(Point2I(getPosition().x, newY), getExtent());
   }
   setSelectedCell(Point2I(0, line - 1));
}

void DbgFileView::setCurrentLine(S32 line, bool selected)
{
   // When selected, the line becomes the stopped line of the file now shown, so that file must be
   // opened first. A negative line removes the arrow without scrolling. Otherwise the line is only
   // brought into view.
   if (selected)
   {
      mPCFileName = mFileName;
      mPCCurrentLine = line;
      mHighlightStart = mHighlightEnd = -1;
      if (line < 0)
         return;
   }
   showLine(line);
}

const char* DbgFileView::getCurrentLine() const
{
   char* result = Con::getReturnBuffer(256);
   std::snprintf(result, 256, "%s\t%d", mPCFileName ? mPCFileName : "", mPCCurrentLine);
   return result;
}

//------------------------------------------------------------------------------
// Measuring text

S32 DbgFileView::prefixWidth(const std::string& text, U32 bytes) const
{
   if (!mFont)
      return 0;
   // The font measures UTF-16 units: one per character, two beyond the 16-bit range.
   U32 units = 0;
   // Each character counts once, at its first byte: "aé" is three bytes but two units. First bytes
   // from 0xF0 up begin four-byte characters, which take two units.
   for (U32 i = 0; i < bytes && i < text.size(); ++i)
      if (!isContinuationByte(text[i]))
         units += (U8(text[i]) >= 0xF0) ? 2 : 1;
   return S32(mFont->getStrNWidth(text.c_str(), units));
}

// Finds the first character whose right edge lies beyond x. With characters 6 pixels wide, x = 13
// passes 6 and 12, stops at 18 and gives column 2. An x left of the text gives the first
// character, and one past its end gives -1.
S32 DbgFileView::findColumn(const std::string& text, S32 x) const
{
   // Whole characters only: a column is the byte where a character starts.
   for (U32 start = 0; start < text.size();)
   {
      U32 end = start + 1;
      while (end < text.size() && isContinuationByte(text[end]))
         ++end;
      if (prefixWidth(text, end) > x)
         return S32(start);
      start = end;
   }
   return -1;
}

bool DbgFileView::findWatchVariable()
{
   GuiCanvas* root = getRoot();
   if (!root)
      return false;
   const Point2I cursor = root->getCursorPos();
   const Point2I local = globalToLocalCoord(cursor);
   const Point2I cell = cellAt(cursor);
   if (local.x < 0 || !isInGrid(cell))
      return false;
   const std::string& text = mLines[cell.y].text;
   const S32 column = findColumn(text, local.x - TextOffset);
   // Walks back from the pointer to the sign that starts a variable. In "%count = 1;" with the
   // pointer on the u, start goes from 3 to 0 and end stops at 6, giving "%count". A word without
   // $ or % before it is no variable.
   S32 start = column;
   while (start >= 0 && isVariableChar(text[start]))
      --start;
   if (column < 0 || start < 0 || (text[start] != '$' && text[start] != '%'))
   {
      mMouseOverVariable.clear();
      return false;
   }
   S32 end = start + 1;
   while (U32(end) < text.size() && isVariableChar(text[end]))
      ++end;
   mMouseOverVariable = cutText(text.c_str() + start, std::min<U32>(U32(end - start), MaxTextLength));
   mMouseOverVariableStart = start;
   mMouseOverVariableEnd = end;
   return true;
}

void DbgFileView::onPreRender()
{
   setUpdate();
   // Copied first because findWatchVariable overwrites the member, and the script is told of a
   // variable only when the name differs, ignoring case.
   const std::string previous = mMouseOverVariable;
   if (findWatchVariable() && mPCCurrentLine >= 0)
   {
      if (Platform::stricmp(previous.c_str(), mMouseOverVariable.c_str()) != 0)
         Con::executef(2, "DbgSetCursorWatch", mMouseOverVariable.c_str());
   }
   else
      Con::executef(2, "DbgSetCursorWatch", "");
}

//------------------------------------------------------------------------------
// Mouse

void DbgFileView::onMouseDown(const GuiEvent& event)
{
   const Point2I local = globalToLocalCoord(event.mousePoint);
   const Point2I cell = cellAt(event.mousePoint);
   if (!mActive || local.x < 0 || !isInGrid(cell))
   {
      Parent::onMouseDown(event);
      return;
   }
   char lineNumber[16];
   std::snprintf(lineNumber, sizeof(lineNumber), "%d", cell.y + 1);
   if (local.x <= GutterWidth)
   {
      // The script asks the debugger; its answer comes back as setBreak or removeBreak.
      const FileLine& line = mLines[cell.y];
      // Lines that cannot hold a breakpoint ignore gutter clicks.
      if (line.breakPosition)
         Con::executef(this, 2, line.breakpoint ? "onRemoveBreakPoint" : "onSetBreakPoint", lineNumber);
      return;
   }

   // The parent's handler moves the selection, so the old cell is saved to tell whether this click
   // hit the row already selected. Only then can a double click set a watch.
   const Point2I before = mSelectedCell;
   Parent::onMouseDown(event);
   mHighlightStart = mHighlightEnd = -1;
   if (before == mSelectedCell && event.mouseClickCount >= 2 && !mMouseOverVariable.empty())
   {
      Con::executef(this, 2, "onSetWatch", mMouseOverVariable.c_str());
      mHighlightStart = mMouseOverVariableStart;
      mHighlightEnd = mMouseOverVariableEnd;
      return;
   }
   // The selection callbacks may have loaded another file.
   const FileLine* line = lineAt(cell.y);
   if (!line)
      return;
   const S32 column = findColumn(line->text, local.x - TextOffset);
   if (column < 0)
      return;
   // The lock keeps drag events coming when the pointer leaves the control; onMouseUp releases it.
   mouseLock();
   becomeFirstResponder();
   mBlockStart = column;
   mBlockSelecting = true;
}

void DbgFileView::onMouseDragged(const GuiEvent& event)
{
   const FileLine* line = lineAt(mSelectedCell.y);
   if (!mBlockSelecting || !line)
      return;
   const S32 column = findColumn(line->text, globalToLocalCoord(event.mousePoint).x - TextOffset);
   if (column < 0)
   {
      // The range ends one past the last byte and includes the character at each end. From column
      // 5, dragging to 8 gives 5 to 9, and back to 2 gives 2 to 6. One byte beyond a character's
      // start is enough, as prefixWidth counts it by its first byte.
      mHighlightStart = mBlockStart;
      mHighlightEnd = S32(line->text.size()) + 1;
   }
   else if (column < mBlockStart)
   {
      mHighlightStart = column;
      mHighlightEnd = mBlockStart + 1;
   }
   else
   {
      mHighlightStart = mBlockStart;
      mHighlightEnd = column + 1;
   }
}

void DbgFileView::onMouseUp(const GuiEvent&)
{
   mouseUnlock();
   mBlockSelecting = false;
}

//------------------------------------------------------------------------------
// Finding

bool DbgFileView::findString(const char* text)
{
   if (!text || !*text)
      return false;
   S32 startRow = 0;
   // Repeating the same text, ignoring case, continues from the last match; other text starts
   // again from the top. Searching "foo" in "foo foo" finds 0, then resumes at 1 and finds 4.
   if (mFindLineNumber >= 0 && Platform::stricmp(text, mFindString.c_str()) == 0)
      startRow = mFindLineNumber;
   else
      mFindLineNumber = -1;
   mFindString = cutText(text, MaxTextLength);
   const size_t length = mFindString.size();

   for (S32 row = startRow; U32(row) < mLines.size(); ++row)
   {
      const std::string& line = mLines[row].text;
      // On the row of the last match the search goes on after it.
      size_t position = (row == mFindLineNumber && mHighlightStart >= 0) ? size_t(mHighlightStart) + 1 : 0;
      for (; position < line.size(); ++position)
      {
         if (Platform::strnicmp(line.c_str() + position, mFindString.c_str(), length) != 0)
            continue;
         mFindLineNumber = row;
         showLine(row + 1);
         mHighlightStart = S32(position);
         mHighlightEnd = S32(position + length);
         return true;
      }
   }
   // A miss forgets the last match, so asking for the same text again wraps to the first line.
   mHighlightStart = mHighlightEnd = -1;
   mFindLineNumber = -1;
   setSelectedCell(Point2I(-1, -1));
   return false;
}

//------------------------------------------------------------------------------
// Drawing

void DbgFileView::onRenderCell(Point2I offset, Point2I cell, bool selected, bool)
{
   const FileLine* line = lineAt(cell.y);
   if (!line || !mFont)
      return;
   const ColorI& normal = mProfile->mFontColors[GuiFontColorNormal];
   const ColorI& highlight = mProfile->mFontColors[GuiFontColorHL];
   const auto drawText = [&](S32 x, const char* text, const ColorI& colour) {
      vgxSetBitmapModulation(toModulation(colour));
      vgxDrawText(mFont, Point2I(offset.x + x, offset.y), text);
   };

   if (line->breakpoint)
      drawText(kMarkOffset, "#", highlight);
   else if (line->breakPosition)
      drawText(kMarkOffset, "-", normal);
   // The null test matters: before any file is open both names are null and would compare equal.
   if (mFileName && mFileName == mPCFileName && cell.y + 1 == mPCCurrentLine)
      drawText(kArrowOffset, "=>", highlight);

   if (selected)
   {
      const S32 length = S32(line->text.size());
      // A range that does not fit this line draws no highlight at all.
      if (mHighlightStart == -1)
         vgxDrawRectFill(RectI(offset.x + TextOffset - 2, offset.y - 3, mCellSize.x + 4, mCellSize.y + 6),
                         mProfile->mFillColorHL);
      else if (mHighlightStart >= 0 && mHighlightStart < mHighlightEnd && mHighlightEnd <= length + 1)
      {
         // A drag past the line's end reaches one beyond it; only the text is measured.
         const S32 a = prefixWidth(line->text, U32(mHighlightStart));
         const S32 b = prefixWidth(line->text, U32(std::min(mHighlightEnd, length)));
         vgxDrawRectFill(RectI(offset.x + TextOffset + a, offset.y - 3, b - a + 2, mCellSize.y + 6),
                         mProfile->mFillColorHL);
      }
   }
   // Drawn last so that the highlight lies behind the text.
   drawText(TextOffset, line->text.c_str(), line->breakpoint ? highlight : normal);
}
