#pragma once
// Drawing seen at the level of the drawing helpers, read back from the recording GL
// table: while a GuiDrawRecorder lives, GL calls are recorded (no GL context needed),
// the frame's draw-buffer choice, finish, buffer swap and login overlay are recorded
// too, and ops() turns the calls into one line per drawing operation:
//   "clip x,y wxh"           the clip rectangle (vgxSetClipRect)
//   "fill x,y wxh r g b a"   a filled rectangle (an outline shows as its four edges)
//   "line x1,y1-x2,y2 r g b a"
//   "bitmap x,y wxh [flipX] [flipY] r g b a"  a textured rectangle and its modulation
//   "text x,y glyphs=N"      glyph quads of one text call, first glyph's corner
//   "drawBuffer front|back", "overlay", "swap", "finish"
#include "gui/core/guiCanvas.h"
#include "harness/recordingGL.h"
#include "platformSDL/glTypes.h"

#include <string>
#include <vector>

namespace morvel::test
{
class GuiDrawRecorder
{
public:
   GuiDrawRecorder();
   ~GuiDrawRecorder();
   GuiDrawRecorder(const GuiDrawRecorder&) = delete;
   GuiDrawRecorder& operator=(const GuiDrawRecorder&) = delete;

   /// The drawing since the last clear.
   std::vector<std::string> ops() const;
   /// ops() without the clip lines.
   std::vector<std::string> drawing() const;
   void clear() { gl.clear(); }
   /// Buffer swaps seen.
   int swaps() const;

   RecordingGL gl;

private:
   void (*mSavedDrawBuffer)(GLenum);
   void (*mSavedFinish)();
   GuiCanvas::FrameHooks mSavedHooks;
};
} // namespace morvel::test
