// The script function that opens the window and makes the canvas, and the canvas's
// script methods (which act on the one canvas whatever object they are called on).
#include "console/console.h"
#include "gui/core/guiCanvas.h"
#include "platform/platformAssert.h"
#include "platformSDL/videoManager.h"
#include "platformSDL/windowCreation.h"

#include <cstdio>
#include <cstring>

namespace
{
/// The control the argument names, or null after the "Invalid control" line.
GuiControl* findControlArgument(const char* method, const char* name)
{
   GuiControl* control = nullptr;
   // The name may be anything the object lookup accepts; the script methods below pass argv[0] as
   // method so the console line names the call that failed.
   if (!Sim::findObject(name, control))
      Con::printf("%s(): Invalid control: %s", method, name);
   return control;
}
} // namespace

// Returns false, leaving no canvas, when another instance holds the lock, when no display device
// opens or when the canvas can't be registered. The steps run in that order because the canvas
// needs a window to draw in.
ConsoleFunction(createCanvas, bool, 2, 2,
                "(string windowTitle)Create the game window/canvas, with the specified window title.")
{
   AssertISV(!GuiCanvas::get(), "CreateCanvas: canvas has already been instantiated");
   if (!Platform::excludeOtherInstances("MorvelTest"))
      return false;
   if (!Platform::initWindow(Point2I(800, 600), argv[1]))
   {
      // Without a device nothing can be drawn: no canvas, and the program goes on with
      // its terminal console.
      Con::errorf("createCanvas: no display device could be activated.");
      // Undo in reverse: the video layer goes first, then the instance lock, so that another copy
      // of the program can start while this one runs on in the terminal.
      Video::destroy();
      Platform::releaseOtherInstances();
      return false;
   }
   GuiCanvas* canvas = new GuiCanvas;
   if (!canvas->registerObject("Canvas"))
   {
      // Registration failed, so the object is freed directly and not through the object system's
      // own delete.
      delete canvas;
      return false;
   }
   return true;
}

// Gives -1 when the canvas has no content, so scripts must test for it before using the id.
ConsoleMethod(GuiCanvas, getContent, S32, 2, 2, "Get the GuiControl which is being used as the content.")
{
   GuiControl* content = object->getContentControl();
   return content ? S32(content->getId()) : -1;
}

ConsoleMethod(GuiCanvas, setContent, void, 3, 3, "(GuiControl ctrl)Set the content of the canvas.")
{
   // An empty argument is ignored silently; only a name that finds no control prints the error
   // line.
   if (!argv[2][0] || !GuiCanvas::get())
      return;
   if (GuiControl* control = findControlArgument(argv[0], argv[2]))
      GuiCanvas::get()->setContentControl(control);
}

ConsoleMethod(GuiCanvas, pushDialog, void, 3, 4, "(GuiControl ctrl, int layer)")
{
   GuiControl* control = findControlArgument(argv[0], argv[2]);
   if (!control || !GuiCanvas::get())
      return;
   // argv[2] is the control and argv[3] the optional layer, so four arguments mean that a layer
   // was given; otherwise the dialog goes to layer 0.
   GuiCanvas::get()->pushDialogControl(control, argc == 4 ? Platform::atoi(argv[3]) : 0);
}

// Without an argument this does the same as popLayer without one: it pops layer 0. A name that
// finds no control pops nothing.
ConsoleMethod(GuiCanvas, popDialog, void, 2, 3, "(GuiControl ctrl=NULL)")
{
   if (!GuiCanvas::get())
      return;
   if (argc == 3)
   {
      if (GuiControl* control = findControlArgument(argv[0], argv[2]))
         GuiCanvas::get()->popDialogControl(control);
   }
   else
      GuiCanvas::get()->popDialogLayer(0);
}

ConsoleMethod(GuiCanvas, popLayer, void, 2, 3, "(int layer)")
{
   if (GuiCanvas::get())
      GuiCanvas::get()->popDialogLayer(argc == 3 ? Platform::atoi(argv[2]) : 0);
}

ConsoleMethod(GuiCanvas, cursorOn, void, 2, 2, "")
{
   if (GuiCanvas::get())
      GuiCanvas::get()->setCursorON(true);
}

ConsoleMethod(GuiCanvas, cursorOff, void, 2, 2, "")
{
   if (GuiCanvas::get())
      GuiCanvas::get()->setCursorON(false);
}

// An empty name removes the default cursor, while a name that finds no cursor leaves the current
// one in place.
ConsoleMethod(GuiCanvas, setCursor, void, 3, 3, "")
{
   if (!GuiCanvas::get())
      return;
   if (!argv[2][0])
   {
      GuiCanvas::get()->setDefaultCursor(nullptr);
      return;
   }
   GuiCursor* cursor = nullptr;
   if (!Sim::findObject(argv[2], cursor))
   {
      Con::printf("%s is not a valid cursor.", argv[2]);
      return;
   }
   GuiCanvas::get()->setDefaultCursor(cursor);
}

ConsoleMethod(GuiCanvas, renderFront, void, 3, 3, "(bool enable)")
{
   // While this is on, frames are drawn straight into the front buffer and swapBuffers does
   // nothing.
   if (GuiCanvas::get())
      GuiCanvas::get()->setRenderFront(Platform::strToBool(argv[2]));
}

// This flag is separate from the one isCursorOn reports: renderFrame draws the cursor only while
// both are set.
ConsoleMethod(GuiCanvas, showCursor, void, 2, 2, "")
{
   if (GuiCanvas::get())
      GuiCanvas::get()->showCursor(true);
}

ConsoleMethod(GuiCanvas, hideCursor, void, 2, 2, "")
{
   if (GuiCanvas::get())
      GuiCanvas::get()->showCursor(false);
}

ConsoleMethod(GuiCanvas, isCursorOn, bool, 2, 2, "")
{
   return GuiCanvas::get() && GuiCanvas::get()->isCursorON();
}

ConsoleMethod(GuiCanvas, reset, void, 2, 2, "Reset the update regions for the canvas.")
{
   if (GuiCanvas::get())
      GuiCanvas::get()->resetUpdateRegions();
}

ConsoleMethod(GuiCanvas, getCursorPos, const char*, 2, 2, "Get the current position of the cursor.")
{
   if (!GuiCanvas::get())
      return "";
   const Point2I pos = GuiCanvas::get()->getCursorPos();
   char* buffer = Con::getReturnBuffer(32);
   // Two 32-bit numbers take at most 11 characters each, so with the space and the terminator 24
   // of the 32 bytes are enough.
   std::snprintf(buffer, 32, "%d %d", pos.x, pos.y);
   return buffer;
}

// Takes two numbers or one "x y" string: setCursorPos(120, 45) and setCursorPos("120 45") both
// give the point 120, 45.
ConsoleMethod(GuiCanvas, setCursorPos, void, 3, 4, "(Point2I pos)")
{
   if (!GuiCanvas::get())
      return;
   Point2I pos(0, 0);
   if (argc == 4)
      pos.set(Platform::atoi(argv[2]), Platform::atoi(argv[3]));
   else
   {
      // "x y": a missing y reads as 0.
      pos.x = Platform::atoi(argv[2]);
      const char* second = std::strchr(argv[2], ' ');
      pos.y = second ? Platform::atoi(second + 1) : 0;
   }
   GuiCanvas::get()->setCursorPos(pos);
}

ConsoleMethod(GuiCanvas, setSensitivity, void, 3, 3, "(F32 value)")
{
   if (GuiCanvas::get())
      GuiCanvas::get()->setCursorSensitivity(F32(Platform::atof(argv[2])));
}

// True means that the control was found and handed to the canvas, not that it now has the focus.
ConsoleMethod(GuiCanvas, SetFocus, bool, 3, 3, "setFocus(ctrl)")
{
   GuiControl* control = findControlArgument(argv[0], argv[2]);
   if (!control || !GuiCanvas::get())
      return false;
   GuiCanvas::get()->setFirstResponder(control);
   return true;
}

// Unlike reset, this also renders a frame at once, within the call, if a display device and the
// texture manager are up.
ConsoleMethod(GuiCanvas, repaint, void, 2, 2, "Force canvas to redraw.")
{
   if (GuiCanvas::get())
      GuiCanvas::get()->paint();
}
