#pragma once
// A recording GL table for tests of code that draws: while a RecordingGL lives, the
// entry points the drawing helpers and the texture manager use are replaced by
// functions that append each call (name and numeric arguments) to `calls`; vector
// forms (glColor4fv, glVertex2fv) are recorded under their plain names. Texture
// uploads keep a copy of their pixels; glDrawArrays keeps the vertices of the client
// arrays (one disabled since its pointer was set reads as 0); glGenTextures hands out
// 1, 2, 3, ...; glReadPixels answers from `framePixels`. Everything else stays a
// stub. The table goes back to its stubs when the recorder is destroyed.
#include "platform/types.h"

#include <set>
#include <string>
#include <vector>

namespace morvel::test
{
struct GLCall
{
   std::string name;
   std::vector<double> args;
   /// Pixels of glTexImage2D / glTexSubImage2D (tightly packed), the 16 values of
   /// glMultMatrixf, or the vertices of glDrawArrays (x, y, s, t, r, g, b, a each).
   std::vector<double> data;

   double arg(size_t i) const { return i < args.size() ? args[i] : -1; }
};

class RecordingGL
{
public:
   RecordingGL();
   ~RecordingGL();
   RecordingGL(const RecordingGL&) = delete;
   RecordingGL& operator=(const RecordingGL&) = delete;

   static RecordingGL* current();

   /// The calls of one entry point, in order.
   std::vector<GLCall> named(const std::string& name) const;
   size_t count(const std::string& name) const;
   /// Names of the calls, in order (for sequence checks).
   std::vector<std::string> sequence() const;
   void clear() { calls.clear(); }

   std::vector<GLCall> calls;
   /// Texture names generated and not deleted yet.
   std::set<U32> liveTextures;
   U32 nextTextureName = 1;
   /// glGenBuffersARB hands out 1, 2, 3, ...
   U32 nextBufferName = 1;
   U32 nextFramebufferName = 1;
   /// What glReadPixels returns, row by row from the bottom (wrapped when short).
   std::vector<U8> framePixels;

   // Client array pointers, for glDrawArrays.
   struct Array
   {
      S32 size = 0;
      U32 type = 0;
      S32 stride = 0;
      const void* pointer = nullptr;
   };
   Array vertexArray, colorArray, texCoordArray;
};
} // namespace morvel::test
