/*
 * Fills the GUI type and canvas entries of the hooks table with lambdas that look up the current
 * canvas at each call, so none keeps a pointer to an earlier canvas.
 */
#include "game/guiGameServices.h"

#include "audio/audioConsoleTypes.h"
#include "game/gameServices.h"
#include "gui/core/guiCanvas.h"
#include "platformSDL/videoManager.h"

void GameServices::installGui()
{
   Hooks& services = hooks();
   // The audio console types ride along here because the table has no entry of their own.
   services.registerGuiProfileType = [] {
      GuiProfileType::registerType();
      Audio::registerConsoleTypes();
   };
   services.canvasExists = [] { return GuiCanvas::get() != nullptr; };
   // Dereferences without a check, so canvasExists must have answered true first.
   services.canvasResetUpdateRegions = [] { GuiCanvas::get()->resetUpdateRegions(); };
   services.canvasRenderFrame = [](bool preRenderOnly, bool bufferSwap) {
      // A device lost after the canvas was made leaves nothing to draw with.
      if (Video::getCurrentDevice())
         GuiCanvas::get()->renderFrame(preRenderOnly, bufferSwap);
   };
   services.canvasProcessInputEvent = [](InputEvent* event) { return GuiCanvas::get()->processInputEvent(event); };
   services.canvasProcessMouseMoveEvent = [](MouseMoveEvent* event) {
      GuiCanvas::get()->processMouseMoveEvent(event);
   };
}
