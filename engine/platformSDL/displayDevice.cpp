// What every display device shares: resolution changes through its own mode change,
// stepping through its mode list, and the list as script text.
#include "platformSDL/displayDevice.h"

#include "console/console.h"
#include "platform/platform.h"
#include "platformSDL/videoManager.h"

bool DisplayDevice::setResolution(U32 width, U32 height, U32 bpp)
{
   return setScreenMode(width, height, bpp, Video::isFullScreen(), false, true);
}

bool DisplayDevice::toggleFullScreen()
{
   const Resolution current = Video::getResolution();
   return setScreenMode(current.w, current.h, current.bpp, !Video::isFullScreen(), false, true);
}

namespace
{
/// Applies a mode of a device's list to the current device, keeping the depth.
bool stepTo(const Resolution& chosen)
{
   DisplayDevice* current = Video::getCurrentDevice();
   // The callers' fallback entry is not checked for depth, so a mode of another depth is refused
   // here.
   if (chosen.bpp != Video::getResolution().bpp || !current)
      return false;
   return current->setResolution(chosen.w, chosen.h, chosen.bpp);
}
} // namespace

bool DisplayDevice::prevResolution()
{
   if (mResolutionList.empty())
      return false;
   const Resolution current = Video::getResolution();
   // The fallback when no mode fits, which is why the loop can stop at index 1. That stop also
   // keeps the unsigned index from wrapping below zero.
   const Resolution* chosen = &mResolutionList[0];
   for (U32 i = mResolutionList.size() - 1; i >= 1; --i)
   {
      const Resolution& mode = mResolutionList[i];
      // Relies on a list sorted from small to large. At 1024x768 with 640x480, 800x600 and
      // 1024x768 listed, the last has the same height and is passed over, so 800x600 is chosen.
      if (mode.bpp == current.bpp && mode.w <= current.w && mode.h != current.h)
      {
         chosen = &mode;
         break;
      }
   }
   return stepTo(*chosen);
}

bool DisplayDevice::nextResolution()
{
   if (mResolutionList.empty())
      return false;
   const Resolution current = Video::getResolution();
   const Resolution* chosen = &mResolutionList.last();
   // The mirror of prevResolution(): it searches upwards and leaves out the last entry, which is
   // already the fallback.
   for (U32 i = 0; i + 1 < mResolutionList.size(); ++i)
   {
      const Resolution& mode = mResolutionList[i];
      if (mode.bpp == current.bpp && mode.w >= current.w && mode.h != current.h)
      {
         chosen = &mode;
         break;
      }
   }
   return stepTo(*chosen);
}

void DisplayDevice::removeModes(bool tooLarge, bool thirtyTwoBit)
{
   // Runs backwards so that erasing an entry does not shift those still to be visited; the signed
   // index lets the loop end at -1.
   for (S32 i = S32(mResolutionList.size()) - 1; i >= 0; --i)
   {
      const Resolution& mode = mResolutionList[U32(i)];
      // Either limit is enough: 1152x864 stays, while 1280x720 goes for its width alone.
      if ((tooLarge && (mode.w > 1152 || mode.h > 864)) || (thirtyTwoBit && mode.bpp == 32))
         mResolutionList.erase(U32(i));
   }
}

const char* DisplayDevice::getResolutionList()
{
   removeModes(Con::getBoolVariable("$pref::Video::clipHigh"), false);
   removeModes(false, Con::getBoolVariable("$pref::Video::only16"));
   if (mResolutionList.empty())
      return "";
   // Each mode is at most 14 characters with its tab.
   const U32 size = mResolutionList.size() * 15 + 1;
   char* text = Con::getReturnBuffer(size);
   text[0] = 0;
   U32 length = 0;
   for (const Resolution& mode : mResolutionList)
      length += U32(Platform::sprintf(text + length, size - length, "%u %u %u\t", mode.w, mode.h, mode.bpp));
   // Overwrites the final tab; the empty list has returned above, so length is at least 1.
   text[length - 1] = 0;
   return text;
}
