// The screenShot script function: the frame written as a PNG or JPEG file.
#include "vgx/screenShot.h"

#include "console/console.h"
#include "console/consoleObject.h"
#include "core/fileStream.h"
#include "core/resManager.h"
#include "vgx/gBitmap.h"
#include <cstring>
#include <memory>

ConsoleFunction(screenShot, void, 3, 3, "(string file, string format)Take a screenshot.\n\n@param format One of JPEG or PNG.")
{
   // The file is opened only once there is a frame: a failed shot leaves it as it was.
   const std::unique_ptr<GBitmap> bitmap(ScreenShot::readFrame());
   if (!bitmap)
   {
      Con::errorf("screenShot - there is no frame to capture.");
      return;
   }
   FileStream stream;
   if (!gResourceManager || !gResourceManager->openFileForWrite(stream, argv[1], File::Write))
   {
      Con::printf("Failed to open file '%s'.", argv[1]);
      return;
   }
   if (std::strcmp(argv[2], "JPEG") == 0)
      bitmap->writeJPEG(stream);
   else
      bitmap->writePNG(stream);
}
