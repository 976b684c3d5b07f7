#pragma once
// The lines a text field remembers: at most a fixed number, the oldest dropped first,
// a line equal to the newest stored once, and a position that Up and Down walk.
// Lines take memory only once they are stored.
#include "platform/types.h"

#include <string>
#include <vector>

class TextEditHistory
{
public:
   /// The most lines kept; 0 or less keeps none. Lines already stored are dropped.
   void setCapacity(S32 capacity);
   S32 getCapacity() const { return mCapacity; }

   /// Stores the text as the newest line unless it already is; with movePosition the
   /// position goes past the newest line.
   void add(const char* text, bool movePosition);
   /// One line back: the line to show, or null when the position is already at the oldest
   /// (or there are no lines).
   const char* stepBack();
   /// One line forward: the line to show, "" once past the newest.
   const char* stepForward();

   /// Index of the newest line, -1 when empty.
   S32 getNewest() const { return S32(mLines.size()) - 1; }
   S32 getPosition() const { return mPosition; }
   const char* getLine(S32 index) const { return mLines[size_t(index)].c_str(); }

private:
   S32 mCapacity = 0;
   S32 mPosition = 0;
   std::vector<std::string> mLines; ///< oldest first
};
