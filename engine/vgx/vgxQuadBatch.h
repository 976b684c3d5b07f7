#pragma once
// Textured quads handed to GL from client arrays, one draw for each run of quads that
// share their GL state. A driver spends far more on each draw, and on each stretch of
// immediate-mode vertices between state changes, than on a quad's four vertices; within
// one draw the quads are still laid down in the order they came, so the picture is that
// of drawing them one by one. Corners, texture coordinates and colours reach GL as the
// very floats (or bytes) a quad-by-quad draw hands it, so the rasteriser lays down the
// same pixels.
//
// The caller sets the GL state up itself (texture bound, its parameters, texturing and
// blending) and tells the batch which state that is; between adding a quad and the draw
// that takes it, nothing may change that state.
#include "core/color.h"
#include "core/tVector.h"
#include "math/mPoint.h"

/// What the batch tells runs apart by: the texture bound, the wrap modes set on it (0 for
/// left as they are) and the blending. Texture 0 stands for a state the caller cannot
/// name: quads under it never share a draw.
struct VgxQuadState
{
   U32 texture = 0;
   U32 wrapS = 0;
   U32 wrapT = 0;
   bool blend = false;
   U32 sourceFactor = 0;
   U32 destinationFactor = 0;

   bool operator==(const VgxQuadState& other) const = default;
};

class VgxQuadBatch
{
 public:
   VgxQuadBatch() = default;
   VgxQuadBatch(const VgxQuadBatch&) = delete;
   VgxQuadBatch& operator=(const VgxQuadBatch&) = delete;
   ~VgxQuadBatch() { flush(); }

   /// Quads added from now on are drawn under `state`. True when the caller has to set
   /// GL up for it: the state differs from that of the quads waiting (which are drawn
   /// first) or nothing was set up yet.
   bool useState(const VgxQuadState& state);
   /// Forgets the state: after GL state changed outside the batch, the next useState
   /// answers true. Draws what waits first.
   void forgetState();

   /// One quad, corners in draw order with their texture coordinates, modulated by
   /// `colour`: as glColor4f takes it, or as glColor4ub takes it. Quads of the two kinds
   /// of colour never share a draw.
   void addQuad(const Point2F corners[4], const Point2F texCoords[4], const ColorF& colour);
   void addQuad(const Point2F corners[4], const Point2F texCoords[4], const ColorI& colour);

   bool empty() const { return mVertices.empty(); }
   /// Draws what waits as GL_QUADS (the vertex, texture coordinate and colour arrays on
   /// for the draw, off after) and leaves the current colour as the last quad's, as
   /// drawing them one by one would.
   void flush();

 private:
   struct Vertex
   {
      F32 x, y, s, t;
      union
      {
         F32 floats[4];
         U8 bytes[4];
      } colour;
   };
   Vertex* startQuad(bool byteColour);

   Vector<Vertex> mVertices;
   VgxQuadState mState;
   bool mStateSet = false;
   bool mByteColour = false;
};
