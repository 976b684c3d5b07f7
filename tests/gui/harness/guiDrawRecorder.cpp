/*
 * The constructor replaces the draw-buffer, finish, swap and overlay entry points with functions
 * that append named calls to the current recording, so they keep their order among the other GL
 * calls. ops() replays that list from the start, carrying colour and projection from call to call,
 * and writes the text lines. Nothing is cached between replays, so after clear() a replay no
 * longer knows a colour set earlier.
 */
#include "gui/harness/guiDrawRecorder.h"

#include "gui/core/guiCanvas.h"
#include "platformSDL/glBinding.h"

#include <cmath>
#include <cstdio>

namespace morvel::test
{
namespace
{
// A negative arg means the call has none, which works because GL enums are unsigned. With no
// current recording the call is dropped.
void note(const char* name, double arg = -1)
{
   if (RecordingGL* gl = RecordingGL::current())
   {
      GLCall call;
      call.name = name;
      if (arg >= 0)
         call.args.push_back(arg);
      gl->calls.push_back(call);
   }
}
void recordDrawBuffer(GLenum mode)
{
   note("glDrawBuffer", mode);
}
void recordFinish()
{
   note("glFinish");
}
bool recordSwap()
{
   note("swap");
   return true;
}
void recordOverlay()
{
   note("overlay");
}

std::string colourText(const int colour[4])
{
   char text[32];
   std::snprintf(text, sizeof(text), " %d %d %d %d", colour[0], colour[1], colour[2], colour[3]);
   return text;
}

// Corners are floored, not truncated, so -0.5 becomes -1, while sizes are rounded: x from 10.2 to
// 20.1 prints as 10 with width 10.
std::string rectText(const char* kind, double x1, double y1, double x2, double y2)
{
   char text[96];
   std::snprintf(text, sizeof(text), "%s %d,%d %dx%d", kind, int(std::floor(x1)), int(std::floor(y1)),
                 int(std::lround(x2 - x1)), int(std::lround(y2 - y1)));
   return text;
}
} // namespace

GuiDrawRecorder::GuiDrawRecorder()
   : mSavedDrawBuffer(GLTable::glDrawBuffer), mSavedFinish(GLTable::glFinish), mSavedHooks(GuiCanvas::frameHooks())
{
   GLTable::glDrawBuffer = recordDrawBuffer;
   GLTable::glFinish = recordFinish;
   GuiCanvas::frameHooks().swapBuffers = recordSwap;
   GuiCanvas::frameHooks().drawLoginOverlay = recordOverlay;
}

// This body runs before the gl member is destroyed, so the saved pointers go back while the
// recording still exists.
GuiDrawRecorder::~GuiDrawRecorder()
{
   GLTable::glDrawBuffer = mSavedDrawBuffer;
   GLTable::glFinish = mSavedFinish;
   GuiCanvas::frameHooks() = mSavedHooks;
}

int GuiDrawRecorder::swaps() const
{
   return int(gl.count("swap"));
}

std::vector<std::string> GuiDrawRecorder::ops() const
{
   std::vector<std::string> result;
   int colour[4] = {0, 0, 0, 0};
   double orthoX = 0, orthoW = 0, orthoH = 0;
   for (size_t i = 0; i < gl.calls.size(); i++)
   {
      const GLCall& call = gl.calls[i];
      if (call.name == "glColor4ub")
         for (int c = 0; c < 4; c++)
            colour[c] = int(call.arg(c));
      else if (call.name == "glOrtho")
      {
         orthoX = call.arg(0);
         orthoW = call.arg(1) - call.arg(0);
         orthoH = call.arg(2);
      }
      else if (call.name == "glTranslatef" && orthoW > 0)
      {
         // The clip needs two calls: glOrtho gives the left edge and size, the next glTranslatef
         // the negated top. Ortho 10, 110, 50 and a translate of y -20 give "clip 10,20 100x50".
         result.push_back(rectText("clip", orthoX, -call.arg(1), orthoX + orthoW, -call.arg(1) + orthoH));
         // Zero width marks the pair as used, so further translates add no clip until another
         // glOrtho.
         orthoW = 0;
      }
      else if (call.name == "glRecti")
         result.push_back(rectText("fill", call.arg(0), call.arg(1), call.arg(2), call.arg(3)) + colourText(colour));
      else if (call.name == "glDrawArrays")
      {
         char text[64];
         const double x = call.data.size() ? call.data[0] : 0, y = call.data.size() > 1 ? call.data[1] : 0;
         // Four vertices make one glyph, so a count of 12 prints glyphs=3.
         std::snprintf(text, sizeof(text), "text %d,%d glyphs=%d", int(std::floor(x)), int(std::floor(y)),
                       int(call.arg(2)) / 4);
         result.push_back(text);
      }
      else if (call.name == "glBegin")
      {
         const int mode = int(call.arg(0));
         std::vector<double> xy, st;
         size_t j = i + 1;
         for (; j < gl.calls.size() && gl.calls[j].name != "glEnd"; j++)
         {
            if (gl.calls[j].name == "glVertex2f" || gl.calls[j].name == "glVertex2i")
            {
               xy.push_back(gl.calls[j].arg(0));
               xy.push_back(gl.calls[j].arg(1));
            }
            else if (gl.calls[j].name == "glTexCoord2f")
            {
               st.push_back(gl.calls[j].arg(0));
               st.push_back(gl.calls[j].arg(1));
            }
         }
         // Jumps to the glEnd, which the loop's increment then skips. Without a glEnd the scan
         // ends at the list's end and so does the replay.
         i = j;
         if (mode == GL_LINES && xy.size() == 4)
         {
            char text[64];
            std::snprintf(text, sizeof(text), "line %d,%d-%d,%d", int(std::floor(xy[0])), int(std::floor(xy[1])),
                          int(std::floor(xy[2])), int(std::floor(xy[3])));
            result.push_back(text + colourText(colour));
         }
         else if (mode == GL_TRIANGLE_FAN && xy.size() == 8 && st.size() == 8)
         {
            // Vertices 0 and 2 of the fan are opposite corners. The flips compare s of vertices 0
            // and 1, and t of vertices 0 and 2.
            std::string text = rectText("bitmap", xy[0], xy[1], xy[4], xy[5]);
            if (st[0] > st[2])
               text += " flipX";
            if (st[1] > st[5])
               text += " flipY";
            result.push_back(text + colourText(colour));
         }
      }
      else if (call.name == "glDrawBuffer")
         result.push_back(call.arg(0) == GL_FRONT ? "drawBuffer front" : "drawBuffer back");
      else if (call.name == "glFinish" || call.name == "swap" || call.name == "overlay")
         result.push_back(call.name == "glFinish" ? "finish" : call.name);
   }
   return result;
}

std::vector<std::string> GuiDrawRecorder::drawing() const
{
   std::vector<std::string> result;
   for (const std::string& op : ops())
      if (op.rfind("clip ", 0) != 0)
         result.push_back(op);
   return result;
}
} // namespace morvel::test
