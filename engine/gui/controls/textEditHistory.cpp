/*
 * Keeps remembered lines in a vector and walks them with a position from 0 to one past the newest,
 * the end slot where stepForward answers with empty text.
 */
#include "gui/controls/textEditHistory.h"

void TextEditHistory::setCapacity(S32 capacity)
{
   mCapacity = capacity > 0 ? capacity : 0;
   mLines.clear();
   mPosition = 0;
}

void TextEditHistory::add(const char* text, bool movePosition)
{
   if (mCapacity == 0)
      return;
   if (mLines.empty() || mLines.back() != text)
   {
      if (S32(mLines.size()) == mCapacity)
      {
         // Dropping the oldest moves the others down one index, so the position follows its line.
         mLines.erase(mLines.begin());
         if (mPosition > 0)
            mPosition--;
      }
      mLines.emplace_back(text);
   }
   if (movePosition)
      mPosition = getNewest() + 1;
}

const char* TextEditHistory::stepBack()
{
   if (--mPosition < 0)
   {
      mPosition = 0;
      return nullptr;
   }
   return mPosition <= getNewest() ? getLine(mPosition) : nullptr;
}

const char* TextEditHistory::stepForward()
{
   if (++mPosition > getNewest())
   {
      mPosition = getNewest() + 1;
      return "";
   }
   return getLine(mPosition);
}
