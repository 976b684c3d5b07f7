#pragma once
// Drawing checks shared by the control tests: images written into the test's scratch
// directory (cell sheets cut along a separator colour, plain images) and the textured
// rectangles drawn, with the texture and the source rectangle they came from.
#include "core/color.h"
#include "harness/recordingGL.h"
#include "harness/scratchDir.h"
#include "vgx/gBitmap.h"
#include "vgx/imageFiles.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace morvel::test
{
/// A sheet of `bands` rows of `columns` cells of cellW x cellH pixels, separated (and
/// surrounded at the top) by one-pixel separator lines; cells start at column 0.
/// Cell (column c, band b) lies at (c * (cellW + 1), 1 + b * (cellH + 1)). Returns the
/// file's name without extension, relative to the scratch folder (the working one).
inline std::string writeCellSheet(const ScratchDir& scratch, const std::string& name, U32 columns, U32 bands,
                                  U32 cellW, U32 cellH, U32 width, U32 height)
{
   GBitmap sheet(width, height, false, GBitmap::RGBA);
   for (U32 y = 0; y < height; y++)
      for (U32 x = 0; x < width; x++)
         sheet.setColor(x, y, ColorI(255, 0, 255, 255));
   for (U32 b = 0; b < bands; b++)
      for (U32 c = 0; c < columns; c++)
         for (U32 y = 0; y < cellH; y++)
            for (U32 x = 0; x < cellW; x++)
               sheet.setColor(c * (cellW + 1) + x, 1 + b * (cellH + 1) + y, ColorI(U8(10 * c), U8(40 * b), 7, 255));
   scratch.writeFile(name + ".png", imagefiles::writeWith(sheet, &GBitmap::writePNG));
   return name;
}

/// A plain image of one colour; its name as writeCellSheet gives it.
inline std::string writePlainImage(const ScratchDir& scratch, const std::string& name, U32 width, U32 height,
                                   ColorI colour = ColorI(255, 255, 255, 255))
{
   GBitmap image(width, height, false, GBitmap::RGBA);
   for (U32 y = 0; y < height; y++)
      for (U32 x = 0; x < width; x++)
         image.setColor(x, y, colour);
   scratch.writeFile(name + ".png", imagefiles::writeWith(image, &GBitmap::writePNG));
   return name;
}

/// The recorded drawing of a one-pixel outline: top and bottom rows, then the left
/// and right columns between them; colour is " r g b a".
inline std::vector<std::string> outlineOps(S32 x, S32 y, S32 w, S32 h, const std::string& colour)
{
   auto fill = [&](S32 fx, S32 fy, S32 fw, S32 fh) {
      return "fill " + std::to_string(fx) + "," + std::to_string(fy) + " " + std::to_string(fw) + "x" +
             std::to_string(fh) + colour;
   };
   return {fill(x, y, w, 1), fill(x, y + h - 1, w, 1), fill(x, y + 1, 1, h - 2), fill(x + w - 1, y + 1, 1, h - 2)};
}

/// Lists joined in order.
inline std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> parts)
{
   std::vector<std::string> all;
   for (const std::vector<std::string>& part : parts)
      all.insert(all.end(), part.begin(), part.end());
   return all;
}

/// One textured rectangle: where it went, which texture, and the source rectangle
/// in pixels of a texture of the given size.
struct TexturedQuad
{
   U32 texture;
   std::string destination; ///< "x,y wxh"
   std::string source;      ///< "x,y wxh"
};

inline std::string rectText(double x0, double y0, double x1, double y1)
{
   char text[64];
   std::snprintf(text, sizeof(text), "%ld,%ld %ldx%ld", std::lround(x0), std::lround(y0), std::lround(x1 - x0),
                 std::lround(y1 - y0));
   return text;
}

inline std::vector<TexturedQuad> texturedQuads(const RecordingGL& gl, U32 texWidth, U32 texHeight)
{
   std::vector<TexturedQuad> quads;
   U32 bound = 0;
   for (size_t i = 0; i < gl.calls.size(); i++)
   {
      const GLCall& call = gl.calls[i];
      if (call.name == "glBindTexture")
         bound = U32(call.arg(1));
      if (call.name != "glBegin")
         continue;
      std::vector<double> xy, st;
      for (size_t j = i + 1; j < gl.calls.size() && gl.calls[j].name != "glEnd"; j++)
      {
         if (gl.calls[j].name == "glVertex2f")
            xy.insert(xy.end(), {gl.calls[j].arg(0), gl.calls[j].arg(1)});
         else if (gl.calls[j].name == "glTexCoord2f")
            st.insert(st.end(), {gl.calls[j].arg(0), gl.calls[j].arg(1)});
      }
      if (xy.size() != 8 || st.size() != 8)
         continue;
      quads.push_back({bound, rectText(xy[0], xy[1], xy[4], xy[5]),
                       rectText(st[0] * texWidth, st[1] * texHeight, st[4] * texWidth, st[5] * texHeight)});
   }
   return quads;
}
} // namespace morvel::test
