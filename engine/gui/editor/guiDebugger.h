#pragma once
// The source pane of the in-game script debugger: a script file shown line by line
// with the lines where a breakpoint may be set and where one is set, the line being
// executed, a dragged or found text highlight, and the variable under the mouse
// offered to script for watching. The debugger's scripts drive it; clicks go back to
// them as callbacks.
#include "gui/controls/guiArrayCtrl.h"

#include <string>
#include <vector>

class DbgFileView : public GuiArrayCtrl
{
   typedef GuiArrayCtrl Parent;

public:
   /// Longest watch and find texts, in bytes.
   static constexpr U32 MaxTextLength = 255;
   /// Where a row's text starts, right of the breakpoint mark and the execution arrow.
   static constexpr S32 TextOffset = 44;
   /// A click at this local x or less falls on the breakpoint gutter.
   static constexpr S32 GutterWidth = 12;

   struct FileLine
   {
      bool breakPosition = false;
      bool breakpoint = false;
      std::string text; ///< tabs expanded
   };

   DbgFileView();

   bool onWake() override;
   void onPreRender() override;
   void onMouseUp(const GuiEvent& event) override;
   void onMouseDown(const GuiEvent& event) override;
   void onMouseDragged(const GuiEvent& event) override;
   void onRenderCell(Point2I offset, Point2I cell, bool selected, bool mouseOver) override;

   /// The lines of a file's bytes: cut at line feeds (a final one makes no empty last
   /// line), tabs as three blanks, carriage returns dropped; no break flags.
   static std::vector<FileLine> readLines(const char* text, U32 size);

   /// Loads a script file through the resource manager; a name already shown is kept as
   /// it is. Names that could leave the game's tree are refused.
   bool open(const char* fileName);
   void setCurrentLine(S32 line, bool selected);
   /// "file\tline" of the executing line ("" and -1 with none).
   const char* getCurrentLine() const;
   /// Finds text (ignoring case) after the last match of the same text, else from the
   /// top; false (and the search starts over) when nothing more matches.
   bool findString(const char* text);

   void clearBreakPositions();
   /// Line numbers count from 1; lines outside the file are ignored.
   void setBreakPosition(S32 line);
   void setBreak(S32 line, bool set);

   const std::vector<FileLine>& getLines() const { return mLines; }
   const char* getWatchVariable() const { return mMouseOverVariable.c_str(); }
   S32 getHighlightStart() const { return mHighlightStart; }
   S32 getHighlightEnd() const { return mHighlightEnd; }

   DECLARE_CONOBJECT(DbgFileView);

private:
   void adjustCellSize();
   void showLine(S32 line);
   /// The index of the character under x pixels into text; -1 past its end or for an
   /// empty text.
   S32 findColumn(const std::string& text, S32 x) const;
   /// Pixel width of the first `bytes` bytes of text.
   S32 prefixWidth(const std::string& text, U32 bytes) const;
   /// Reads the variable name under the mouse into the watch variable.
   bool findWatchVariable();
   FileLine* lineAt(S32 row);

   std::vector<FileLine> mLines;
   const char* mFileName;
   const char* mPCFileName;
   S32 mPCCurrentLine;
   bool mBlockSelecting;
   S32 mBlockStart;
   S32 mHighlightStart;
   S32 mHighlightEnd;
   std::string mMouseOverVariable;
   S32 mMouseOverVariableStart;
   S32 mMouseOverVariableEnd;
   std::string mFindString;
   S32 mFindLineNumber;
};
