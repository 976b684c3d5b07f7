/*
 * Collects quads as vertices and hands them to GL in as few draws as their states allow. useState
 * compares the caller's state with the one in force and draws the waiting quads before taking a
 * new one. Both addQuad overloads reserve four vertices through startQuad, which draws first if
 * the colour format changes or the batch is full.
 */
#include "vgx/vgxQuadBatch.h"

#include "platformSDL/glBinding.h"

namespace
{
/// Quads drawn by one glDrawArrays at most: a long run is drawn in several, so what a
/// batch holds stays bounded.
constexpr U32 MaxDrawQuads = 1024;
} // namespace

bool VgxQuadBatch::useState(const VgxQuadState& state)
{
   // Texture 0 fails this test even when the states are equal, so each such call draws what waits
   // and answers true.
   if (mStateSet && state.texture != 0 && state == mState)
      return false;
   // Must come before the caller acts on the true answer, while GL still holds the state the
   // waiting quads were added under.
   flush();
   mState = state;
   mStateSet = true;
   return true;
}

void VgxQuadBatch::forgetState()
{
   flush();
   mStateSet = false;
}

VgxQuadBatch::Vertex* VgxQuadBatch::startQuad(bool byteColour)
{
   // Flushes before mByteColour changes, since flush reads it to tell GL the colour type of the
   // quads waiting. With 4096 vertices held, quad 1025 starts a new batch.
   if (byteColour != mByteColour || mVertices.size() >= MaxDrawQuads * 4)
      flush();
   mByteColour = byteColour;
   mVertices.increment(4);
   return mVertices.end() - 4;
}

void VgxQuadBatch::addQuad(const Point2F corners[4], const Point2F texCoords[4], const ColorF& colour)
{
   Vertex* quad = startQuad(false);
   for (U32 i = 0; i < 4; i++)
   {
      quad[i] = {corners[i].x, corners[i].y, texCoords[i].x, texCoords[i].y, {}};
      quad[i].colour.floats[0] = colour.red;
      quad[i].colour.floats[1] = colour.green;
      quad[i].colour.floats[2] = colour.blue;
      quad[i].colour.floats[3] = colour.alpha;
   }
}

void VgxQuadBatch::addQuad(const Point2F corners[4], const Point2F texCoords[4], const ColorI& colour)
{
   Vertex* quad = startQuad(true);
   for (U32 i = 0; i < 4; i++)
   {
      quad[i] = {corners[i].x, corners[i].y, texCoords[i].x, texCoords[i].y, {}};
      quad[i].colour.bytes[0] = colour.red;
      quad[i].colour.bytes[1] = colour.green;
      quad[i].colour.bytes[2] = colour.blue;
      quad[i].colour.bytes[3] = colour.alpha;
   }
}

void VgxQuadBatch::flush()
{
   if (mVertices.empty())
      return;
   const Vertex* vertices = mVertices.address();
   glEnableClientState(GL_VERTEX_ARRAY);
   glEnableClientState(GL_TEXTURE_COORD_ARRAY);
   glEnableClientState(GL_COLOR_ARRAY);
   glVertexPointer(2, GL_FLOAT, sizeof(Vertex), &vertices->x);
   glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), &vertices->s);
   // The stride is a whole Vertex, so with byte colours GL steps over the unused rest of the
   // union.
   glColorPointer(4, mByteColour ? GL_UNSIGNED_BYTE : GL_FLOAT, sizeof(Vertex), &vertices->colour);
   glDrawArrays(GL_QUADS, 0, GLsizei(mVertices.size()));
   glDisableClientState(GL_VERTEX_ARRAY);
   glDisableClientState(GL_TEXTURE_COORD_ARRAY);
   glDisableClientState(GL_COLOR_ARRAY);
   // A draw with the colour array on leaves GL's current colour undefined, so it is set here,
   // before clear drops the vertex.
   const Vertex& last = mVertices.last();
   if (mByteColour)
      glColor4ub(last.colour.bytes[0], last.colour.bytes[1], last.colour.bytes[2], last.colour.bytes[3]);
   else
      glColor4f(last.colour.floats[0], last.colour.floats[1], last.colour.floats[2], last.colour.floats[3]);
   mVertices.clear();
}
