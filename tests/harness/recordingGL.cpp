/*
 * Replaces GL entry points in the binding with functions that log their name and arguments to the
 * current RecordingGL, so tests can check what drawing code asked for without a real driver. The
 * replacements reach the recorder through gRecorder, which the constructor sets and the destructor
 * clears. Besides logging, some keep a little GL state: array pointers that glDrawArrays later
 * reads, counters for new object names and the set of live textures. Pixel uploads and matrices
 * are copied into the call's data, and tests then query the log with named, count and sequence.
 */
#include "harness/recordingGL.h"

#include "platformSDL/glBinding.h"

#include <cstdint>
#include <cstring>

namespace morvel::test
{
namespace
{
// The recorder that the rec functions write to. They use it directly, so they must not be called
// unless a RecordingGL lives.
RecordingGL* gRecorder = nullptr;

// Appends one call with its arguments as doubles, which hold 32-bit integers and floats exactly.
// The returned reference is for adding data to this call before the next one is recorded.
template <class... A>
GLCall& record(const char* name, A... args)
{
   gRecorder->calls.push_back(GLCall{name, {double(args)...}, {}});
   return gRecorder->calls.back();
}

// Size of one pixel in client memory. The type decides first: GL_RGBA takes 4 bytes with
// GL_UNSIGNED_BYTE but 2 with a packed type. Byte formats other than RGB and RGBA count as one
// byte, as for alpha or luminance.
U32 bytesPerPixel(GLenum format, GLenum type)
{
   if (type != GL_UNSIGNED_BYTE)
      return 2; // the packed 16-bit types
   switch (format)
   {
   case GL_RGB: return 3;
   case GL_RGBA: return 4;
   default: return 1;
   }
}

// Copies the uploaded pixels into the call, since GL lets the caller free or reuse its memory once
// the upload returns. Rows are taken as tightly packed: a 4 by 2 GL_RGB byte image keeps 4 * 2 * 3
// = 24 values.
void keepPixels(GLCall& call, GLsizei width, GLsizei height, GLenum format, GLenum type, const GLvoid* pixels)
{
   // A null pointer allocates a texture without contents in glTexImage2D; the call's data then
   // stays empty.
   if (!pixels)
      return;
   const size_t size = size_t(width) * height * bytesPerPixel(format, type);
   const U8* bytes = static_cast<const U8*>(pixels);
   call.data.assign(bytes, bytes + size);
}

// Reads component i of element index the way GL would walk a client array, and returns it as a
// double. An unset array, or a component beyond the array's size, gives 0, so a three-component
// colour array reads 0 for its alpha.
double component(const RecordingGL::Array& array, GLint index, S32 i)
{
   if (!array.pointer || i >= array.size)
      return 0;
   // Any type other than GL_FLOAT is read as single unsigned bytes.
   const U32 elementSize = array.type == GL_FLOAT ? 4 : 1;
   // In GL a stride of 0 means tightly packed, so two floats per element give a step of 8 bytes.
   const S32 stride = array.stride ? array.stride : array.size * S32(elementSize);
   // With float elements and a stride of 20, component 1 of element 3 lies at 3 * 20 + 1 * 4 = 64
   // bytes.
   const U8* at = static_cast<const U8*>(array.pointer) + size_t(index) * stride + size_t(i) * elementSize;
   if (array.type == GL_FLOAT)
   {
      F32 value;
      // Copied rather than read through a float pointer, as an interleaved array need not be
      // aligned for F32.
      std::memcpy(&value, at, 4);
      return value;
   }
   return *at;
}

void recBegin(GLenum mode) { record("glBegin", mode); }
void recEnd() { record("glEnd"); }
void recVertex2f(GLfloat x, GLfloat y) { record("glVertex2f", x, y); }
void recVertex2i(GLint x, GLint y) { record("glVertex2i", x, y); }
void recTexCoord2f(GLfloat s, GLfloat t) { record("glTexCoord2f", s, t); }
void recColor4ub(GLubyte r, GLubyte g, GLubyte b, GLubyte a) { record("glColor4ub", r, g, b, a); }
void recColor3f(GLfloat r, GLfloat g, GLfloat b) { record("glColor3f", r, g, b); }
// The vector forms are logged under the scalar name with their values spread out, so a test sees
// the same call whichever form the code used. The same holds for glColor4fv and glVertex2fv.
void recColor3fv(const GLfloat* v) { record("glColor3f", v[0], v[1], v[2]); }
void recColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) { record("glColor4f", r, g, b, a); }
void recColor4fv(const GLfloat* v) { record("glColor4f", v[0], v[1], v[2], v[3]); }
void recVertex2fv(const GLfloat* v) { record("glVertex2f", v[0], v[1]); }
void recPushMatrix() { record("glPushMatrix"); }
void recPopMatrix() { record("glPopMatrix"); }
void recAlphaFunc(GLenum func, GLclampf ref) { record("glAlphaFunc", func, ref); }
void recEnable(GLenum cap) { record("glEnable", cap); }
void recDisable(GLenum cap) { record("glDisable", cap); }
void recBlendFunc(GLenum s, GLenum d) { record("glBlendFunc", s, d); }
void recBindTexture(GLenum target, GLuint name) { record("glBindTexture", target, name); }
void recTexParameteri(GLenum target, GLenum pname, GLint value) { record("glTexParameteri", target, pname, value); }
void recTexParameterf(GLenum target, GLenum pname, GLfloat value) { record("glTexParameterf", target, pname, value); }
void recTexEnvi(GLenum target, GLenum pname, GLint value) { record("glTexEnvi", target, pname, value); }
void recHint(GLenum target, GLenum mode) { record("glHint", target, mode); }
void recPixelStorei(GLenum pname, GLint value) { record("glPixelStorei", pname, value); }
void recReadBuffer(GLenum mode) { record("glReadBuffer", mode); }
void recRecti(GLint x1, GLint y1, GLint x2, GLint y2) { record("glRecti", x1, y1, x2, y2); }
void recViewport(GLint x, GLint y, GLsizei w, GLsizei h) { record("glViewport", x, y, w, h); }
void recMatrixMode(GLenum mode) { record("glMatrixMode", mode); }
void recLoadIdentity() { record("glLoadIdentity"); }
void recOrtho(GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f)
{
   record("glOrtho", l, r, b, t, n, f);
}
void recTranslatef(GLfloat x, GLfloat y, GLfloat z) { record("glTranslatef", x, y, z); }
void recRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) { record("glRotatef", angle, x, y, z); }
// The 16 matrix values go into data and the argument list stays empty. They are copied now because
// the caller's array may change after the call.
void recMultMatrixf(const GLfloat* m) { record("glMultMatrixf").data.assign(m, m + 16); }
void recEnableClientState(GLenum array) { record("glEnableClientState", array); }
/// A disabled array is no longer read by glDrawArrays (its pointer may be stale).
void recDisableClientState(GLenum array)
{
   record("glDisableClientState", array);
   // The two tables run in parallel: arrays[i] is the state for names[i]. Other array names are
   // logged but change nothing.
   RecordingGL::Array* arrays[] = {&gRecorder->vertexArray, &gRecorder->colorArray, &gRecorder->texCoordArray};
   const GLenum names[] = {GL_VERTEX_ARRAY, GL_COLOR_ARRAY, GL_TEXTURE_COORD_ARRAY};
   for (size_t i = 0; i < 3; ++i)
      if (names[i] == array)
         *arrays[i] = RecordingGL::Array();
}

void setArray(RecordingGL::Array& array, GLint size, GLenum type, GLsizei stride, const GLvoid* pointer)
{
   // Keeps the pointer and not the contents. As in GL, the memory is read at draw time, so it must
   // still be valid at glDrawArrays.
   array = {size, type, stride, pointer};
}
void recVertexPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer)
{
   // The pointer is left out of the logged arguments; it goes into the array state below.
   record("glVertexPointer", size, type, stride);
   setArray(gRecorder->vertexArray, size, type, stride, pointer);
}
void recColorPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer)
{
   record("glColorPointer", size, type, stride);
   setArray(gRecorder->colorArray, size, type, stride, pointer);
}
void recTexCoordPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer)
{
   record("glTexCoordPointer", size, type, stride);
   setArray(gRecorder->texCoordArray, size, type, stride, pointer);
}
void recDrawArrays(GLenum mode, GLint first, GLsizei count)
{
   // Resolves the arrays at the moment of the draw, so later changes to the caller's memory do not
   // alter the log. Each vertex adds eight values: x, y, s, t, r, g, b, a. With first 4 and count
   // 6, data holds 48 values, and vertex 5 starts at offset 8.
   GLCall& call = record("glDrawArrays", mode, first, count);
   for (GLint v = first; v < first + count; v++)
   {
      for (S32 i = 0; i < 2; i++)
         call.data.push_back(component(gRecorder->vertexArray, v, i));
      // An array that is not set adds zeros instead of being skipped, which keeps the layout at
      // eight values per vertex.
      for (S32 i = 0; i < 2; i++)
         call.data.push_back(component(gRecorder->texCoordArray, v, i));
      for (S32 i = 0; i < 4; i++)
         call.data.push_back(component(gRecorder->colorArray, v, i));
   }
}

void recDrawElements(GLenum mode, GLsizei count, GLenum type, const GLvoid* indices)
{
   // The index pointer is logged as a number: with an element buffer bound, GL takes it as a byte
   // offset into that buffer. Neither indices nor vertices are read here.
   record("glDrawElements", mode, count, type, double(reinterpret_cast<uintptr_t>(indices)));
}
void recGenBuffersARB(GLsizei n, GLuint* names)
{
   for (GLsizei i = 0; i < n; i++)
   {
      // Names come from a counter in the recorder, and each gets its own log entry: asking for
      // three buffers logs three calls.
      names[i] = gRecorder->nextBufferName++;
      record("glGenBuffersARB", names[i]);
   }
}
void recBindBufferARB(GLenum target, GLuint name) { record("glBindBufferARB", target, name); }
void recBufferDataARB(GLenum target, GLsizeiptrARB size, const GLvoid*, GLenum usage)
{
   // Logs the size and usage but not the buffer's contents.
   record("glBufferDataARB", target, double(size), usage);
}
void recGenFramebuffersEXT(GLsizei n, GLuint* names)
{
   for (GLsizei i = 0; i < n; i++)
   {
      // Framebuffers count from their own counter, so a framebuffer and a buffer may share a
      // number, as GL allows.
      names[i] = gRecorder->nextFramebufferName++;
      record("glGenFramebuffersEXT", names[i]);
   }
}
void recBindFramebufferEXT(GLenum target, GLuint name) { record("glBindFramebufferEXT", target, name); }
// Reports every framebuffer as complete, so callers take their success path. The query itself is
// not logged.
GLenum recCheckFramebufferStatusEXT(GLenum) { return GL_FRAMEBUFFER_COMPLETE_EXT; }
void recFramebufferParameteri(GLenum target, GLenum name, GLint value)
{
   record("glFramebufferParameteri", target, name, value);
}
void recCopyTexSubImage2D(GLenum target, GLint level, GLint xOffset, GLint yOffset, GLint x, GLint y, GLsizei w,
                          GLsizei h)
{
   record("glCopyTexSubImage2D", target, level, xOffset, yOffset, x, y, w, h);
}
void recScissor(GLint x, GLint y, GLsizei w, GLsizei h) { record("glScissor", x, y, w, h); }
void recDepthFunc(GLenum func) { record("glDepthFunc", func); }
void recDepthMask(GLboolean flag) { record("glDepthMask", flag); }
void recClear(GLbitfield mask) { record("glClear", mask); }
void recCullFace(GLenum mode) { record("glCullFace", mode); }
void recScalef(GLfloat x, GLfloat y, GLfloat z) { record("glScalef", x, y, z); }
void recLockArraysEXT(GLint first, GLsizei count) { record("glLockArraysEXT", first, count); }
void recUnlockArraysEXT() { record("glUnlockArraysEXT"); }

void recGenTextures(GLsizei n, GLuint* names)
{
   for (GLsizei i = 0; i < n; i++)
   {
      names[i] = gRecorder->nextTextureName++;
      // Names enter the set here and leave it in recDeleteTextures, so what remains are textures
      // that were generated and not deleted.
      gRecorder->liveTextures.insert(names[i]);
      record("glGenTextures", names[i]);
   }
}
void recDeleteTextures(GLsizei n, const GLuint* names)
{
   // Unlike glGenTextures, a whole batch is one log entry: the argument is the count and the names
   // follow in data.
   GLCall& call = record("glDeleteTextures", n);
   for (GLsizei i = 0; i < n; i++)
   {
      call.data.push_back(names[i]);
      // Erasing a name that is not in the set does nothing, which matches GL, where 0 and unknown
      // names are ignored.
      gRecorder->liveTextures.erase(names[i]);
   }
}
void recTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height, GLint border,
                   GLenum format, GLenum type, const GLvoid* pixels)
{
   GLCall& call = record("glTexImage2D", target, level, internalFormat, width, height, border, format, type);
   keepPixels(call, width, height, format, type, pixels);
}
void recTexSubImage2D(GLenum target, GLint level, GLint x, GLint y, GLsizei width, GLsizei height, GLenum format,
                      GLenum type, const GLvoid* pixels)
{
   GLCall& call = record("glTexSubImage2D", target, level, x, y, width, height, format, type);
   // Data holds just the updated rectangle, not the whole texture.
   keepPixels(call, width, height, format, type, pixels);
}
void recColorTableEXT(GLenum target, GLenum internalFormat, GLsizei count, GLenum format, GLenum type, const GLvoid*)
{
   // The table's colours are not kept, just its format and count.
   record("glColorTableEXT", target, internalFormat, count, format, type);
}
void recReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, GLvoid* pixels)
{
   record("glReadPixels", x, y, width, height, format, type);
   const size_t size = size_t(width) * height * bytesPerPixel(format, type);
   U8* out = static_cast<U8*>(pixels);
   const std::vector<U8>& frame = gRecorder->framePixels;
   // Fills the caller's buffer by repeating framePixels as often as needed, or with zeros when it
   // is empty. A frame of 10, 20, 30 read as two GL_RGB pixels gives 10, 20, 30, 10, 20, 30. The
   // position asked for does not affect the bytes.
   for (size_t i = 0; i < size; i++)
      out[i] = frame.empty() ? 0 : frame[i % frame.size()];
}

// Pairs an entry point's GL name with the function that takes its place.
struct Replacement
{
   const char* name;
   GLProc address;
};
// rec<Name> functions are named after the entry point without its "gl" prefix.
#define MORVEL_RECORD_GL(suffix) {"gl" #suffix, reinterpret_cast<GLProc>(rec##suffix)}
// The constructor and destructor both walk this table, so a new rec function takes effect once it
// is listed here, and is removed again without further code.
const Replacement gReplacements[] = {
   MORVEL_RECORD_GL(Begin), MORVEL_RECORD_GL(End), MORVEL_RECORD_GL(Vertex2f), MORVEL_RECORD_GL(Vertex2i),
   MORVEL_RECORD_GL(TexCoord2f), MORVEL_RECORD_GL(Color4ub), MORVEL_RECORD_GL(Color3f),
   MORVEL_RECORD_GL(Color3fv), MORVEL_RECORD_GL(Enable), MORVEL_RECORD_GL(Disable),
   MORVEL_RECORD_GL(BlendFunc), MORVEL_RECORD_GL(BindTexture), MORVEL_RECORD_GL(TexParameteri),
   MORVEL_RECORD_GL(TexParameterf), MORVEL_RECORD_GL(TexEnvi), MORVEL_RECORD_GL(Hint), MORVEL_RECORD_GL(PixelStorei),
   MORVEL_RECORD_GL(ReadBuffer), MORVEL_RECORD_GL(Recti), MORVEL_RECORD_GL(Viewport), MORVEL_RECORD_GL(MatrixMode),
   MORVEL_RECORD_GL(LoadIdentity), MORVEL_RECORD_GL(Ortho), MORVEL_RECORD_GL(Translatef),
   MORVEL_RECORD_GL(MultMatrixf), MORVEL_RECORD_GL(EnableClientState), MORVEL_RECORD_GL(DisableClientState),
   MORVEL_RECORD_GL(VertexPointer), MORVEL_RECORD_GL(ColorPointer), MORVEL_RECORD_GL(TexCoordPointer),
   MORVEL_RECORD_GL(DrawArrays), MORVEL_RECORD_GL(GenTextures), MORVEL_RECORD_GL(DeleteTextures),
   MORVEL_RECORD_GL(TexImage2D), MORVEL_RECORD_GL(TexSubImage2D), MORVEL_RECORD_GL(ColorTableEXT),
   MORVEL_RECORD_GL(ReadPixels), MORVEL_RECORD_GL(Color4f), MORVEL_RECORD_GL(Color4fv),
   MORVEL_RECORD_GL(Vertex2fv), MORVEL_RECORD_GL(PushMatrix), MORVEL_RECORD_GL(PopMatrix),
   MORVEL_RECORD_GL(AlphaFunc), MORVEL_RECORD_GL(Rotatef), MORVEL_RECORD_GL(DrawElements),
   MORVEL_RECORD_GL(DepthFunc), MORVEL_RECORD_GL(DepthMask), MORVEL_RECORD_GL(Clear), MORVEL_RECORD_GL(CullFace),
   MORVEL_RECORD_GL(Scalef), MORVEL_RECORD_GL(LockArraysEXT), MORVEL_RECORD_GL(UnlockArraysEXT),
   MORVEL_RECORD_GL(GenBuffersARB), MORVEL_RECORD_GL(BindBufferARB), MORVEL_RECORD_GL(BufferDataARB),
   MORVEL_RECORD_GL(GenFramebuffersEXT), MORVEL_RECORD_GL(BindFramebufferEXT),
   MORVEL_RECORD_GL(CheckFramebufferStatusEXT), MORVEL_RECORD_GL(FramebufferParameteri),
   MORVEL_RECORD_GL(CopyTexSubImage2D), MORVEL_RECORD_GL(Scissor),
};
#undef MORVEL_RECORD_GL
} // namespace

RecordingGL::RecordingGL()
{
   // Set before the replacements go in, since they log through it.
   gRecorder = this;
   for (const Replacement& replacement : gReplacements)
      GLBinding::setEntryPoint(replacement.name, replacement.address);
}

RecordingGL::~RecordingGL()
{
   // Entry points are taken out before gRecorder is cleared, so none can reach a recorder that is
   // gone. They end up null, not as they were before the constructor ran, so a test that needs
   // them afterwards must load or set them again.
   for (const Replacement& replacement : gReplacements)
      GLBinding::setEntryPoint(replacement.name, nullptr);
   gRecorder = nullptr;
}

RecordingGL* RecordingGL::current()
{
   return gRecorder;
}

// Returns copies in call order, which stay valid while further calls are logged. Names are the
// logged ones: asking for "glColor3f" also finds calls made through glColor3fv, while "glColor3fv"
// finds none.
std::vector<GLCall> RecordingGL::named(const std::string& name) const
{
   std::vector<GLCall> found;
   for (const GLCall& call : calls)
      if (call.name == name)
         found.push_back(call);
   return found;
}

size_t RecordingGL::count(const std::string& name) const
{
   size_t n = 0;
   for (const GLCall& call : calls)
      n += call.name == name;
   return n;
}

// Gives the names alone, in call order and with repeats, for tests that check the order of calls
// and not their arguments.
std::vector<std::string> RecordingGL::sequence() const
{
   std::vector<std::string> names;
   for (const GLCall& call : calls)
      names.push_back(call.name);
   return names;
}
} // namespace morvel::test
