#pragma once
// The engine's only way to OpenGL: a table of function pointers, one per entry point of
// glEntryPoints.h, filled at run time from the libraries the active display device
// names. Callers write glBegin(GL_QUADS) as usual; each name is a pointer of the table,
// so every call is one indirect call. Before a library is loaded and after it is
// unloaded every pointer leads to a stub that reports the call and returns 0.
//
// Tests (and the graphics library's tests) replace entry points by installing a
// SymbolTableLoader (libraryLoader.h) whose libraries export their own functions,
// then GLBinding::load; or they set one pointer with GLBinding::setEntryPoint.
#include "platformSDL/glConstants.h"
#include "platformSDL/glEntryPoints.h"
#include "platformSDL/glTypes.h"

namespace GLTable
{
#define MORVEL_GL_DECLARE_POINTER(group, name, result, params) extern result(*name) params;
MORVEL_GL_ENTRY_POINTS(MORVEL_GL_DECLARE_POINTER)
#undef MORVEL_GL_DECLARE_POINTER
} // namespace GLTable

#define MORVEL_GL_USE_POINTER(group, name, result, params) using GLTable::name;
MORVEL_GL_ENTRY_POINTS(MORVEL_GL_USE_POINTER)
#undef MORVEL_GL_USE_POINTER

/// What the current driver offers, filled by GLBinding::detectExtensions.
struct GLCapabilities
{
   bool multitexture = false;
   bool blendColor = false;
   bool blendMinMax = false;
   bool packedPixels = false;
   bool textureEnvAdd = false;
   bool compiledVertexArrays = false;
   bool preservedDraw = false;
   bool textureEnvCombine = false;
   bool vertexArrayRange = false;
   bool fogCoord = false;
   bool textureEdgeClamp = false;
   bool arbTextureCompression = false;
   bool s3tcTextureCompression = false;
   bool fxt1TextureCompression = false;
   bool anisotropicFiltering = false;
   bool palettedTexture = false;
   bool swapControl = false;
   bool arbPixelFormat = false;
   bool multisample = false;
   /// Buffers of vertices kept by the driver (GL_ARB_vertex_buffer_object).
   bool vertexBufferObject = false;
   /// Drawing into textures (GL_EXT_framebuffer_object).
   bool framebufferObject = false;
   /// Framebuffers whose rows run from the top down, as the window's do
   /// (GL_MESA_framebuffer_flip_y).
   bool framebufferFlipY = false;
   F32 maxAnisotropy = 0;
   S32 maxTextureUnits = 1;
};
extern GLCapabilities gGLCaps;

namespace GLBinding
{
/// The groups of the entry-point list, in binding order.
enum Group : U32
{
   Core,
   VertexBuffer,
   ExtMultitexture,
   ExtTextureCompression,
   ExtCompiledVertexArray,
   ExtPreservedDraw,
   ExtFogCoord,
   ExtPalettedTexture,
   ExtBlendColor,
   ExtBlendEquation,
   ExtVertexArrayRange,
   ExtVertexBufferObject,
   ExtFramebufferObject,
   MesaFramebufferFlipY,
   Glu,
   WglPrefixed,
   Wgl,
   WglExtString,
   WglExtSwapInterval,
   WglExtPixelFormat,
   WglExtMultisample,
   WglExt3DfxGamma,
   GroupCount
};
/// A set of groups: bit n stands for Group n.
typedef U32 GroupSet;
constexpr GroupSet groupBit(Group group) { return 1u << group; }

/// Loads the two libraries through the active loader (each only when not loaded yet)
/// and binds the core, GLU and context functions; true once both are loaded, even with
/// functions missing (their stubs stay). False when either library cannot be opened.
bool load(const char* glLibraryName, const char* gluLibraryName);
/// Closes both libraries, puts every stub back and clears the swap-control and
/// multisample capabilities (the others keep their values until the next detection).
void unload();
bool isLoaded();
/// Fills gGLCaps from the current context, binds the extension groups it found,
/// prints the extension report and publishes the script variables. Always true.
bool detectExtensions();

/// Binds one kind of entry point; true when every function asked for was found.
bool bindCore();
bool bindGLU();
/// The context functions: the prefixed ones looked up as prefix + bare name.
bool bindWGL(const char* prefix);
/// Extension groups, through the bound wglGetProcAddress.
bool bindExtensions(GroupSet groups);
bool bindWGLExtensions(GroupSet groups);

/// Number of entry points (and of those in one group).
U32 entryPointCount();
U32 entryPointCount(Group group);
/// Name and group of entry point i, in list order.
const char* entryPointName(U32 index);
Group entryPointGroup(U32 index);
/// Replaces one entry point by name (null puts its stub back); false for an unknown name.
bool setEntryPoint(const char* name, GLProc address);
/// True while the named entry point is its stub.
bool isStub(const char* name);
} // namespace GLBinding
