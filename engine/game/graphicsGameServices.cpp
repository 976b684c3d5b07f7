#include "game/graphicsGameServices.h"

#include "gui/core/guiCanvas.h"
#include "platformSDL/videoManager.h"
#include "vgx/screenShot.h"

void GameServices::installGraphics()
{
   ScreenShot::setFrameRedraw([] {
      GuiCanvas* canvas = GuiCanvas::get();
      // A device lost after the canvas was made leaves nothing to draw with.
      if (!canvas || !Video::getCurrentDevice())
         return;
      canvas->resetUpdateRegions();
      canvas->renderFrame(false, false);
   });
}
