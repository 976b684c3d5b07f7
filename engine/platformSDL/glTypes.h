#pragma once
// The types of the GL, GLU and window-system GL entry points, as the engine sees them.
// The system's GL headers are never included: these are our own declarations of the
// scalar types the GL interface defines, plus opaque handles for the window side.
#include "platform/types.h"

typedef U32 GLenum;
typedef U8 GLboolean;
typedef U32 GLbitfield;
typedef void GLvoid;
typedef S8 GLbyte;
typedef S16 GLshort;
typedef S32 GLint;
typedef U8 GLubyte;
typedef U16 GLushort;
typedef U32 GLuint;
typedef S32 GLsizei;
typedef F32 GLfloat;
typedef F32 GLclampf;
typedef F64 GLdouble;
typedef F64 GLclampd;
typedef S64 GLsizeiptrARB;

/// Any entry point, before it is cast to its own signature.
typedef void (*GLProc)();

/// The drawing surface of a window (what the context functions draw on), and a GL
/// rendering context. Both are opaque; the window-system layer defines them.
struct GLDeviceContext;
struct GLRenderContext;

/// The truth values of the context functions: non-zero for success.
typedef S32 WglBool;

/// Description of one pixel format of a drawing surface: the classic 40-byte record.
struct PixelFormatDescriptor
{
   U16 size;
   U16 version;
   U32 flags;
   U8 pixelType;
   U8 colorBits;
   U8 redBits;
   U8 redShift;
   U8 greenBits;
   U8 greenShift;
   U8 blueBits;
   U8 blueShift;
   U8 alphaBits;
   U8 alphaShift;
   U8 accumBits;
   U8 accumRedBits;
   U8 accumGreenBits;
   U8 accumBlueBits;
   U8 accumAlphaBits;
   U8 depthBits;
   U8 stencilBits;
   U8 auxBuffers;
   U8 layerType;
   U8 reserved;
   U32 layerMask;
   U32 visibleMask;
   U32 damageMask;
};
static_assert(sizeof(PixelFormatDescriptor) == 40, "pixel-format descriptor is a 40-byte record");

namespace PixelFormat
{
/// Flags of PixelFormatDescriptor::flags.
enum Flags : U32
{
   DoubleBuffer = 0x01,
   Stereo = 0x02,
   DrawToWindow = 0x04,
   /// A format without acceleration (a software renderer the driver marks slow).
   Generic = 0x40,
   SupportOpenGL = 0x20,
};
/// PixelFormatDescriptor::pixelType.
enum Type : U8
{
   TypeRGBA = 0,
   TypeColorIndex = 1,
};
} // namespace PixelFormat
