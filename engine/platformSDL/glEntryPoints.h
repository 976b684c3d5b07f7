/*
 * Expands a macro the includer supplies, here called X, once for every GL, GLU and window-system
 * function in the list, and produces no declarations by itself. The work is layered: the size
 * macros turn one type into a scalar and a vector entry, the DFIS, BDFIS and COLOR macros call
 * them for several types, and the full list mixes those families with entries written out singly.
 * X travels down through the layers as a bare name and is invoked only at the innermost one, so
 * the includer alone decides what an entry becomes. Nothing is checked until the list is used with
 * a real X.
 */
#pragma once
// The one list of every GL, GLU and window-system GL entry point the engine calls.
// Each entry is X(group, name, result type, (parameter types)); the function table,
// its reporting stubs and the binding records are all generated from it, so an entry
// point is declared in this one place only. Groups are listed in binding order.
#include "platformSDL/glTypes.h"

// ---- Helpers for the families of vector commands --------------------------------------
#define MORVEL_GL_SIZE1(X, family, n, s, T) X(Core, family##n##s, void, (T)) X(Core, family##n##s##v, void, (const T*))
// Builds the two-component pair by token pasting: family glVertex, n 2, s f and T GLfloat give
// glVertex2f taking (GLfloat, GLfloat) and glVertex2fv taking const GLfloat*. The letter s and the
// type T are independent arguments, so a mismatched pair would still paste a valid name but attach
// the wrong signature to it. The digit n only shapes the name here; the number of T in the scalar
// form is fixed by which size macro is called, so n has to be 2.
#define MORVEL_GL_SIZE2(X, family, n, s, T) X(Core, family##n##s, void, (T, T)) X(Core, family##n##s##v, void, (const T*))
// The parameter list is wrapped in its own parentheses so that X receives it as a single argument;
// without them the commas between the three T would split it and X would get too many arguments.
// In the vector form the count of three survives only in the name: glNormal3fv has the same type,
// const GLfloat*, as glVertex2fv, so the compiler cannot notice a caller that passes an array that
// is too short.
#define MORVEL_GL_SIZE3(X, family, n, s, T) X(Core, family##n##s, void, (T, T, T)) X(Core, family##n##s##v, void, (const T*))
// Four-component pair, used for colours, raster positions, texture coordinates and vertices, but
// not for normals, which are listed with three components only. The callers reach it by pasting
// their n onto MORVEL_GL_SIZE, so n has to be a literal digit from 1 to 4 that names an existing
// size macro; a macro or an expression standing for the number would be pasted unexpanded and name
// nothing. The backslash has to stay the last character of its line, or the definition ends there
// and the body is left outside the macro.
#define MORVEL_GL_SIZE4(X, family, n, s, T) \
   X(Core, family##n##s, void, (T, T, T, T)) X(Core, family##n##s##v, void, (const T*))
/// d, f, i and s forms of one size (the order raster positions, texture coordinates and
/// vertices bind in).
#define MORVEL_GL_DFIS(X, family, n)                                                           \
   MORVEL_GL_SIZE##n(X, family, n, d, GLdouble) MORVEL_GL_SIZE##n(X, family, n, f, GLfloat)      \
      MORVEL_GL_SIZE##n(X, family, n, i, GLint) MORVEL_GL_SIZE##n(X, family, n, s, GLshort)
/// b, d, f, i and s forms (normals), then ub, ui and us (colours).
#define MORVEL_GL_BDFIS(X, family, n)                                                          \
   MORVEL_GL_SIZE##n(X, family, n, b, GLbyte) MORVEL_GL_DFIS(X, family, n)
// Yields sixteen entries for one n: eight component types, each with a scalar and a vector form.
// For n 3 the order is glColor3b, glColor3bv, glColor3d, glColor3dv, then the f, i and s pairs,
// and last glColor3ub, glColor3ubv and the ui and us pairs. The list calls it for 3 and 4, which
// makes 32 colour functions. The family name is fixed here, unlike in the macros above, because
// colours are the one family that also has the unsigned types. The two-letter suffixes paste just
// like the single letters.
#define MORVEL_GL_COLOR(X, n)                                                                    \
   MORVEL_GL_BDFIS(X, glColor, n) MORVEL_GL_SIZE##n(X, glColor, n, ub, GLubyte)                   \
      MORVEL_GL_SIZE##n(X, glColor, n, ui, GLuint) MORVEL_GL_SIZE##n(X, glColor, n, us, GLushort)

// Entries follow each other with no separator, so X must supply its own semicolon or comma. An X
// that expands to result (*name) args; turns the glBegin entry into void (*glBegin) (GLenum); and
// must cope with void results and empty parameter lists. The group decides how an entry is
// classed, not its prefix: wglAllocateMemoryNV sits among the GL extensions and
// glSampleCoverageARB among the context ones. Section notes need the block comment form, since a
// line comment would run on through the continued lines and swallow the rest. Each line but the
// last needs its trailing backslash.
#define MORVEL_GL_ENTRY_POINTS(X)                                                                          \
   /* ---- OpenGL 1.1 ---- */                                                                              \
   X(Core, glAccum, void, (GLenum, GLfloat))                                                                \
   X(Core, glAlphaFunc, void, (GLenum, GLclampf))                                                           \
   X(Core, glAreTexturesResident, GLboolean, (GLsizei, const GLuint*, GLboolean*))                          \
   X(Core, glArrayElement, void, (GLint))                                                                   \
   X(Core, glBegin, void, (GLenum))                                                                         \
   X(Core, glBindTexture, void, (GLenum, GLuint))                                                           \
   X(Core, glBitmap, void, (GLsizei, GLsizei, GLfloat, GLfloat, GLfloat, GLfloat, const GLubyte*))          \
   X(Core, glBlendFunc, void, (GLenum, GLenum))                                                             \
   X(Core, glCallList, void, (GLuint))                                                                      \
   X(Core, glCallLists, void, (GLsizei, GLenum, const GLvoid*))                                             \
   X(Core, glClear, void, (GLbitfield))                                                                     \
   X(Core, glClearAccum, void, (GLfloat, GLfloat, GLfloat, GLfloat))                                        \
   X(Core, glClearColor, void, (GLclampf, GLclampf, GLclampf, GLclampf))                                    \
   X(Core, glClearDepth, void, (GLclampd))                                                                  \
   X(Core, glClearIndex, void, (GLfloat))                                                                   \
   X(Core, glClearStencil, void, (GLint))                                                                   \
   X(Core, glClipPlane, void, (GLenum, const GLdouble*))                                                    \
   MORVEL_GL_COLOR(X, 3)                                                                                    \
   MORVEL_GL_COLOR(X, 4)                                                                                    \
   X(Core, glColorMask, void, (GLboolean, GLboolean, GLboolean, GLboolean))                                 \
   X(Core, glColorMaterial, void, (GLenum, GLenum))                                                         \
   X(Core, glCopyPixels, void, (GLint, GLint, GLsizei, GLsizei, GLenum))                                    \
   X(Core, glCopyTexImage1D, void, (GLenum, GLint, GLenum, GLint, GLint, GLsizei, GLint))                   \
   X(Core, glCopyTexImage2D, void, (GLenum, GLint, GLenum, GLint, GLint, GLsizei, GLsizei, GLint))          \
   X(Core, glCopyTexSubImage1D, void, (GLenum, GLint, GLint, GLint, GLint, GLsizei))                        \
   X(Core, glCopyTexSubImage2D, void, (GLenum, GLint, GLint, GLint, GLint, GLint, GLsizei, GLsizei))        \
   X(Core, glCullFace, void, (GLenum))                                                                      \
   X(Core, glDeleteLists, void, (GLuint, GLsizei))                                                          \
   X(Core, glDeleteTextures, void, (GLsizei, const GLuint*))                                                \
   X(Core, glDepthFunc, void, (GLenum))                                                                     \
   X(Core, glDepthMask, void, (GLboolean))                                                                  \
   X(Core, glDepthRange, void, (GLclampd, GLclampd))                                                        \
   X(Core, glDisable, void, (GLenum))                                                                       \
   X(Core, glDisableClientState, void, (GLenum))                                                            \
   X(Core, glDrawArrays, void, (GLenum, GLint, GLsizei))                                                    \
   X(Core, glDrawBuffer, void, (GLenum))                                                                    \
   X(Core, glDrawElements, void, (GLenum, GLsizei, GLenum, const GLvoid*))                                  \
   X(Core, glDrawPixels, void, (GLsizei, GLsizei, GLenum, GLenum, const GLvoid*))                           \
   X(Core, glEdgeFlag, void, (GLboolean))                                                                   \
   X(Core, glEdgeFlagv, void, (const GLboolean*))                                                           \
   X(Core, glEdgeFlagPointer, void, (GLsizei, const GLvoid*))                                               \
   X(Core, glEnable, void, (GLenum))                                                                        \
   X(Core, glEndList, void, ())                                                                             \
   X(Core, glEnableClientState, void, (GLenum))                                                             \
   X(Core, glEnd, void, ())                                                                                 \
   X(Core, glEvalCoord1d, void, (GLdouble))                                                                 \
   X(Core, glEvalCoord1f, void, (GLfloat))                                                                  \
   X(Core, glEvalCoord2d, void, (GLdouble, GLdouble))                                                       \
   X(Core, glEvalCoord2f, void, (GLfloat, GLfloat))                                                         \
   X(Core, glEvalCoord1dv, void, (const GLdouble*))                                                         \
   X(Core, glEvalCoord1fv, void, (const GLfloat*))                                                          \
   X(Core, glEvalCoord2dv, void, (const GLdouble*))                                                         \
   X(Core, glEvalCoord2fv, void, (const GLfloat*))                                                          \
   X(Core, glEvalMesh1, void, (GLenum, GLint, GLint))                                                       \
   X(Core, glEvalMesh2, void, (GLenum, GLint, GLint, GLint, GLint))                                         \
   X(Core, glEvalPoint1, void, (GLint))                                                                     \
   X(Core, glEvalPoint2, void, (GLint, GLint))                                                              \
   X(Core, glFeedbackBuffer, void, (GLsizei, GLenum, GLfloat*))                                             \
   X(Core, glFinish, void, ())                                                                              \
   X(Core, glFlush, void, ())                                                                               \
   X(Core, glFogf, void, (GLenum, GLfloat))                                                                 \
   X(Core, glFogfv, void, (GLenum, const GLfloat*))                                                         \
   X(Core, glFogi, void, (GLenum, GLint))                                                                   \
   X(Core, glFogiv, void, (GLenum, const GLint*))                                                           \
   X(Core, glFrontFace, void, (GLenum))                                                                     \
   X(Core, glFrustum, void, (GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble))                   \
   X(Core, glGenLists, GLuint, (GLsizei))                                                                   \
   X(Core, glGenTextures, void, (GLsizei, GLuint*))                                                         \
   X(Core, glGetBooleanv, void, (GLenum, GLboolean*))                                                       \
   X(Core, glGetClipPlane, void, (GLenum, GLdouble*))                                                       \
   X(Core, glColorPointer, void, (GLint, GLenum, GLsizei, const GLvoid*))                                   \
   X(Core, glGetDoublev, void, (GLenum, GLdouble*))                                                         \
   X(Core, glGetFloatv, void, (GLenum, GLfloat*))                                                           \
   X(Core, glGetError, GLenum, ())                                                                          \
   X(Core, glGetIntegerv, void, (GLenum, GLint*))                                                           \
   X(Core, glGetLightfv, void, (GLenum, GLenum, GLfloat*))                                                  \
   X(Core, glGetLightiv, void, (GLenum, GLenum, GLint*))                                                    \
   X(Core, glGetMapdv, void, (GLenum, GLenum, GLdouble*))                                                   \
   X(Core, glGetMapfv, void, (GLenum, GLenum, GLfloat*))                                                    \
   X(Core, glGetMapiv, void, (GLenum, GLenum, GLint*))                                                      \
   X(Core, glGetMaterialfv, void, (GLenum, GLenum, GLfloat*))                                               \
   X(Core, glGetMaterialiv, void, (GLenum, GLenum, GLint*))                                                 \
   X(Core, glGetPixelMapfv, void, (GLenum, GLfloat*))                                                       \
   X(Core, glGetPixelMapuiv, void, (GLenum, GLuint*))                                                       \
   X(Core, glGetPixelMapusv, void, (GLenum, GLushort*))                                                     \
   X(Core, glGetPointerv, void, (GLenum, GLvoid**))                                                         \
   X(Core, glGetPolygonStipple, void, (GLubyte*))                                                           \
   X(Core, glGetString, const GLubyte*, (GLenum))                                                           \
   X(Core, glGetTexEnvfv, void, (GLenum, GLenum, GLfloat*))                                                 \
   X(Core, glGetTexEnviv, void, (GLenum, GLenum, GLint*))                                                   \
   X(Core, glGetTexGendv, void, (GLenum, GLenum, GLdouble*))                                                \
   X(Core, glGetTexGenfv, void, (GLenum, GLenum, GLfloat*))                                                 \
   X(Core, glGetTexGeniv, void, (GLenum, GLenum, GLint*))                                                   \
   X(Core, glGetTexImage, void, (GLenum, GLint, GLenum, GLenum, GLvoid*))                                   \
   X(Core, glGetTexLevelParameterfv, void, (GLenum, GLint, GLenum, GLfloat*))                               \
   X(Core, glGetTexLevelParameteriv, void, (GLenum, GLint, GLenum, GLint*))                                 \
   X(Core, glGetTexParameterfv, void, (GLenum, GLenum, GLfloat*))                                           \
   X(Core, glGetTexParameteriv, void, (GLenum, GLenum, GLint*))                                             \
   X(Core, glHint, void, (GLenum, GLenum))                                                                  \
   X(Core, glIndexd, void, (GLdouble))                                                                      \
   X(Core, glIndexf, void, (GLfloat))                                                                       \
   X(Core, glIndexi, void, (GLint))                                                                         \
   X(Core, glIndexs, void, (GLshort))                                                                       \
   X(Core, glIndexub, void, (GLubyte))                                                                      \
   X(Core, glIndexdv, void, (const GLdouble*))                                                              \
   X(Core, glIndexfv, void, (const GLfloat*))                                                               \
   X(Core, glIndexiv, void, (const GLint*))                                                                 \
   X(Core, glIndexsv, void, (const GLshort*))                                                               \
   X(Core, glIndexubv, void, (const GLubyte*))                                                              \
   X(Core, glIndexMask, void, (GLuint))                                                                     \
   X(Core, glIndexPointer, void, (GLenum, GLsizei, const GLvoid*))                                          \
   X(Core, glInitNames, void, ())                                                                           \
   X(Core, glInterleavedArrays, void, (GLenum, GLsizei, const GLvoid*))                                     \
   X(Core, glIsEnabled, GLboolean, (GLenum))                                                                \
   X(Core, glIsList, GLboolean, (GLuint))                                                                   \
   X(Core, glIsTexture, GLboolean, (GLuint))                                                                \
   X(Core, glLightf, void, (GLenum, GLenum, GLfloat))                                                       \
   X(Core, glLightfv, void, (GLenum, GLenum, const GLfloat*))                                               \
   X(Core, glLighti, void, (GLenum, GLenum, GLint))                                                         \
   X(Core, glLightiv, void, (GLenum, GLenum, const GLint*))                                                 \
   X(Core, glLightModelf, void, (GLenum, GLfloat))                                                          \
   X(Core, glLightModelfv, void, (GLenum, const GLfloat*))                                                  \
   X(Core, glLightModeli, void, (GLenum, GLint))                                                            \
   X(Core, glLightModeliv, void, (GLenum, const GLint*))                                                    \
   X(Core, glLineStipple, void, (GLint, GLushort))                                                          \
   X(Core, glLineWidth, void, (GLfloat))                                                                    \
   X(Core, glListBase, void, (GLuint))                                                                      \
   X(Core, glLoadIdentity, void, ())                                                                        \
   X(Core, glLoadMatrixd, void, (const GLdouble*))                                                          \
   X(Core, glLoadMatrixf, void, (const GLfloat*))                                                           \
   X(Core, glLoadName, void, (GLuint))                                                                      \
   X(Core, glLogicOp, void, (GLenum))                                                                       \
   X(Core, glMap1d, void, (GLenum, GLdouble, GLdouble, GLint, GLint, const GLdouble*))                      \
   X(Core, glMap1f, void, (GLenum, GLfloat, GLfloat, GLint, GLint, const GLfloat*))                         \
   X(Core, glMap2d, void,                                                                                   \
     (GLenum, GLdouble, GLdouble, GLint, GLint, GLdouble, GLdouble, GLint, GLint, const GLdouble*))         \
   X(Core, glMap2f, void, (GLenum, GLfloat, GLfloat, GLint, GLint, GLfloat, GLfloat, GLint, GLint, const GLfloat*)) \
   X(Core, glMapGrid1d, void, (GLint, GLdouble, GLdouble))                                                  \
   X(Core, glMapGrid1f, void, (GLint, GLfloat, GLfloat))                                                    \
   X(Core, glMapGrid2d, void, (GLint, GLdouble, GLdouble, GLint, GLdouble, GLdouble))                       \
   X(Core, glMapGrid2f, void, (GLint, GLfloat, GLfloat, GLint, GLfloat, GLfloat))                           \
   X(Core, glMaterialf, void, (GLenum, GLenum, GLfloat))                                                    \
   X(Core, glMaterialfv, void, (GLenum, GLenum, const GLfloat*))                                            \
   X(Core, glMateriali, void, (GLenum, GLenum, GLint))                                                      \
   X(Core, glMaterialiv, void, (GLenum, GLenum, const GLint*))                                              \
   X(Core, glMatrixMode, void, (GLenum))                                                                    \
   X(Core, glMultMatrixd, void, (const GLdouble*))                                                          \
   X(Core, glMultMatrixf, void, (const GLfloat*))                                                           \
   X(Core, glNewList, void, (GLuint, GLenum))                                                               \
   MORVEL_GL_BDFIS(X, glNormal, 3)                                                                          \
   X(Core, glNormalPointer, void, (GLenum, GLsizei, const GLvoid*))                                         \
   X(Core, glOrtho, void, (GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble))                     \
   X(Core, glPassThrough, void, (GLfloat))                                                                  \
   X(Core, glPixelMapfv, void, (GLenum, GLsizei, const GLfloat*))                                           \
   X(Core, glPixelMapuiv, void, (GLenum, GLsizei, const GLuint*))                                           \
   X(Core, glPixelMapusv, void, (GLenum, GLsizei, const GLushort*))                                         \
   X(Core, glPixelStoref, void, (GLenum, GLfloat))                                                          \
   X(Core, glPixelStorei, void, (GLenum, GLint))                                                            \
   X(Core, glPixelTransferf, void, (GLenum, GLfloat))                                                       \
   X(Core, glPixelTransferi, void, (GLenum, GLint))                                                         \
   X(Core, glPixelZoom, void, (GLfloat, GLfloat))                                                           \
   X(Core, glPointSize, void, (GLfloat))                                                                    \
   X(Core, glPolygonMode, void, (GLenum, GLenum))                                                           \
   X(Core, glPolygonOffset, void, (GLfloat, GLfloat))                                                       \
   X(Core, glPolygonStipple, void, (const GLubyte*))                                                        \
   X(Core, glPopAttrib, void, ())                                                                           \
   X(Core, glPopClientAttrib, void, ())                                                                     \
   X(Core, glPopMatrix, void, ())                                                                           \
   X(Core, glPopName, void, ())                                                                             \
   X(Core, glPrioritizeTextures, void, (GLsizei, const GLuint*, const GLclampf*))                           \
   X(Core, glPushAttrib, void, (GLbitfield))                                                                \
   X(Core, glPushClientAttrib, void, (GLbitfield))                                                          \
   X(Core, glPushMatrix, void, ())                                                                          \
   X(Core, glPushName, void, (GLuint))                                                                      \
   MORVEL_GL_DFIS(X, glRasterPos, 2)                                                                        \
   MORVEL_GL_DFIS(X, glRasterPos, 3)                                                                        \
   MORVEL_GL_DFIS(X, glRasterPos, 4)                                                                        \
   X(Core, glReadBuffer, void, (GLenum))                                                                    \
   X(Core, glReadPixels, void, (GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, GLvoid*))                   \
   X(Core, glRectd, void, (GLdouble, GLdouble, GLdouble, GLdouble))                                         \
   X(Core, glRectdv, void, (const GLdouble*, const GLdouble*))                                              \
   X(Core, glRectf, void, (GLfloat, GLfloat, GLfloat, GLfloat))                                             \
   X(Core, glRectfv, void, (const GLfloat*, const GLfloat*))                                                \
   X(Core, glRecti, void, (GLint, GLint, GLint, GLint))                                                     \
   X(Core, glRectiv, void, (const GLint*, const GLint*))                                                    \
   X(Core, glRects, void, (GLshort, GLshort, GLshort, GLshort))                                             \
   X(Core, glRectsv, void, (const GLshort*, const GLshort*))                                                \
   X(Core, glRenderMode, GLint, (GLenum))                                                                   \
   X(Core, glRotated, void, (GLdouble, GLdouble, GLdouble, GLdouble))                                       \
   X(Core, glRotatef, void, (GLfloat, GLfloat, GLfloat, GLfloat))                                           \
   X(Core, glScaled, void, (GLdouble, GLdouble, GLdouble))                                                  \
   X(Core, glScalef, void, (GLfloat, GLfloat, GLfloat))                                                     \
   X(Core, glScissor, void, (GLint, GLint, GLsizei, GLsizei))                                               \
   X(Core, glSelectBuffer, void, (GLsizei, GLuint*))                                                        \
   X(Core, glShadeModel, void, (GLenum))                                                                    \
   X(Core, glStencilFunc, void, (GLenum, GLint, GLuint))                                                    \
   X(Core, glStencilMask, void, (GLuint))                                                                   \
   X(Core, glStencilOp, void, (GLenum, GLenum, GLenum))                                                     \
   MORVEL_GL_DFIS(X, glTexCoord, 1)                                                                         \
   MORVEL_GL_DFIS(X, glTexCoord, 2)                                                                         \
   MORVEL_GL_DFIS(X, glTexCoord, 3)                                                                         \
   MORVEL_GL_DFIS(X, glTexCoord, 4)                                                                         \
   X(Core, glTexCoordPointer, void, (GLint, GLenum, GLsizei, const GLvoid*))                                \
   X(Core, glTexEnvf, void, (GLenum, GLenum, GLfloat))                                                      \
   X(Core, glTexEnvfv, void, (GLenum, GLenum, const GLfloat*))                                              \
   X(Core, glTexEnvi, void, (GLenum, GLenum, GLint))                                                        \
   X(Core, glTexEnviv, void, (GLenum, GLenum, const GLint*))                                                \
   X(Core, glTexGend, void, (GLenum, GLenum, GLdouble))                                                     \
   X(Core, glTexGendv, void, (GLenum, GLenum, const GLdouble*))                                             \
   X(Core, glTexGenf, void, (GLenum, GLenum, GLfloat))                                                      \
   X(Core, glTexGenfv, void, (GLenum, GLenum, const GLfloat*))                                              \
   X(Core, glTexGeni, void, (GLenum, GLenum, GLint))                                                        \
   X(Core, glTexGeniv, void, (GLenum, GLenum, const GLint*))                                                \
   X(Core, glTexImage1D, void, (GLenum, GLint, GLint, GLsizei, GLint, GLenum, GLenum, const GLvoid*))       \
   X(Core, glTexImage2D, void, (GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const GLvoid*)) \
   X(Core, glTexParameterfv, void, (GLenum, GLenum, const GLfloat*))                                        \
   X(Core, glTexParameterf, void, (GLenum, GLenum, GLfloat))                                                \
   X(Core, glTexParameteriv, void, (GLenum, GLenum, const GLint*))                                          \
   X(Core, glTexParameteri, void, (GLenum, GLenum, GLint))                                                  \
   X(Core, glTexSubImage1D, void, (GLenum, GLint, GLint, GLsizei, GLenum, GLenum, const GLvoid*))           \
   X(Core, glTexSubImage2D, void, (GLenum, GLint, GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, const GLvoid*)) \
   X(Core, glTranslated, void, (GLdouble, GLdouble, GLdouble))                                              \
   X(Core, glTranslatef, void, (GLfloat, GLfloat, GLfloat))                                                 \
   MORVEL_GL_DFIS(X, glVertex, 2)                                                                           \
   MORVEL_GL_DFIS(X, glVertex, 3)                                                                           \
   MORVEL_GL_DFIS(X, glVertex, 4)                                                                           \
   X(Core, glVertexPointer, void, (GLint, GLenum, GLsizei, const GLvoid*))                                  \
   X(Core, glViewport, void, (GLint, GLint, GLsizei, GLsizei))                                              \
   /* ---- Vertex buffers of the Direct3D-based library: optional ---- */                                  \
   X(VertexBuffer, glAvailableVertexBufferEXT, GLint, ())                                                   \
   X(VertexBuffer, glAllocateVertexBufferEXT, GLint, (GLsizei, GLint, GLboolean))                           \
   X(VertexBuffer, glLockVertexBufferEXT, GLvoid*, (GLint, GLsizei))                                        \
   X(VertexBuffer, glUnlockVertexBufferEXT, void, (GLint))                                                  \
   X(VertexBuffer, glSetVertexBufferEXT, void, (GLint))                                                     \
   X(VertexBuffer, glOffsetVertexBufferEXT, void, (GLint, GLuint))                                          \
   X(VertexBuffer, glFillVertexBufferEXT, void, (GLint, GLint, GLsizei))                                    \
   X(VertexBuffer, glFreeVertexBufferEXT, void, (GLint))                                                    \
   /* ---- GL extensions, by group ---- */                                                                  \
   X(ExtMultitexture, glActiveTextureARB, void, (GLenum))                                                   \
   X(ExtMultitexture, glClientActiveTextureARB, void, (GLenum))                                             \
   X(ExtMultitexture, glMultiTexCoord2fARB, void, (GLenum, GLfloat, GLfloat))                               \
   X(ExtMultitexture, glMultiTexCoord2fvARB, void, (GLenum, const GLfloat*))                                \
   X(ExtTextureCompression, glCompressedTexImage3DARB, void,                                                \
     (GLenum, GLint, GLenum, GLsizei, GLsizei, GLsizei, GLint, GLsizei, const GLvoid*))                     \
   X(ExtTextureCompression, glCompressedTexImage2DARB, void,                                                \
     (GLenum, GLint, GLenum, GLsizei, GLsizei, GLint, GLsizei, const GLvoid*))                              \
   X(ExtTextureCompression, glCompressedTexImage1DARB, void,                                                \
     (GLenum, GLint, GLenum, GLsizei, GLint, GLsizei, const GLvoid*))                                       \
   X(ExtTextureCompression, glCompressedTexSubImage3DARB, void,                                             \
     (GLenum, GLint, GLint, GLint, GLint, GLsizei, GLsizei, GLsizei, GLenum, GLsizei, const GLvoid*))       \
   X(ExtTextureCompression, glCompressedTexSubImage2DARB, void,                                             \
     (GLenum, GLint, GLint, GLint, GLsizei, GLsizei, GLenum, GLsizei, const GLvoid*))                       \
   X(ExtTextureCompression, glCompressedTexSubImage1DARB, void,                                             \
     (GLenum, GLint, GLint, GLsizei, GLenum, GLsizei, const GLvoid*))                                       \
   X(ExtTextureCompression, glGetCompressedTexImageARB, void, (GLenum, GLint, GLvoid*))                     \
   X(ExtCompiledVertexArray, glLockArraysEXT, void, (GLint, GLsizei))                                       \
   X(ExtCompiledVertexArray, glUnlockArraysEXT, void, ())                                                   \
   X(ExtPreservedDraw, glBeginPreserveDrawEXT, GLint, ())                                                   \
   X(ExtPreservedDraw, glEndPreserveDrawEXT, void, ())                                                      \
   X(ExtFogCoord, glFogCoordfEXT, void, (GLfloat))                                                          \
   X(ExtFogCoord, glFogCoordPointerEXT, void, (GLenum, GLsizei, const GLvoid*))                             \
   X(ExtPalettedTexture, glColorTableEXT, void, (GLenum, GLenum, GLsizei, GLenum, GLenum, const GLvoid*))   \
   X(ExtBlendColor, glBlendColorEXT, void, (GLclampf, GLclampf, GLclampf, GLclampf))                        \
   X(ExtBlendEquation, glBlendEquationEXT, void, (GLenum))                                                  \
   X(ExtVertexArrayRange, glVertexArrayRangeNV, void, (GLsizei, const GLvoid*))                             \
   X(ExtVertexArrayRange, glFlushVertexArrayRangeNV, void, ())                                              \
   X(ExtVertexArrayRange, wglAllocateMemoryNV, void*, (GLsizei, GLfloat, GLfloat, GLfloat))                 \
   X(ExtVertexArrayRange, wglFreeMemoryNV, void, (void*))                                                   \
   X(ExtVertexBufferObject, glBindBufferARB, void, (GLenum, GLuint))                                        \
   X(ExtVertexBufferObject, glBufferDataARB, void, (GLenum, GLsizeiptrARB, const GLvoid*, GLenum))          \
   X(ExtVertexBufferObject, glDeleteBuffersARB, void, (GLsizei, const GLuint*))                             \
   X(ExtVertexBufferObject, glGenBuffersARB, void, (GLsizei, GLuint*))                                      \
   X(ExtFramebufferObject, glGenFramebuffersEXT, void, (GLsizei, GLuint*))                                  \
   X(ExtFramebufferObject, glDeleteFramebuffersEXT, void, (GLsizei, const GLuint*))                         \
   X(ExtFramebufferObject, glBindFramebufferEXT, void, (GLenum, GLuint))                                    \
   X(ExtFramebufferObject, glFramebufferTexture2DEXT, void, (GLenum, GLenum, GLenum, GLuint, GLint))        \
   X(ExtFramebufferObject, glCheckFramebufferStatusEXT, GLenum, (GLenum))                                   \
   X(MesaFramebufferFlipY, glFramebufferParameteri, void, (GLenum, GLenum, GLint))                          \
   /* ---- GLU ---- */                                                                                      \
   X(Glu, gluOrtho2D, void, (GLdouble, GLdouble, GLdouble, GLdouble))                                       \
   X(Glu, gluPerspective, void, (GLdouble, GLdouble, GLdouble, GLdouble))                                   \
   X(Glu, gluPickMatrix, void, (GLdouble, GLdouble, GLdouble, GLdouble, GLint*))                            \
   X(Glu, gluLookAt, void,                                                                                  \
     (GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble))            \
   X(Glu, gluProject, GLint,                                                                                \
     (GLdouble, GLdouble, GLdouble, const GLdouble*, const GLdouble*, const GLint*, GLdouble*, GLdouble*,   \
      GLdouble*))                                                                                           \
   X(Glu, gluUnProject, GLint,                                                                              \
     (GLdouble, GLdouble, GLdouble, const GLdouble*, const GLdouble*, const GLint*, GLdouble*, GLdouble*,   \
      GLdouble*))                                                                                           \
   X(Glu, gluScaleImage, GLint, (GLenum, GLint, GLint, GLenum, const GLvoid*, GLint, GLint, GLenum, GLvoid*)) \
   X(Glu, gluBuild1DMipmaps, GLint, (GLenum, GLint, GLsizei, GLenum, GLenum, const GLvoid*))               \
   X(Glu, gluBuild2DMipmaps, GLint, (GLenum, GLint, GLsizei, GLsizei, GLenum, GLenum, const GLvoid*))      \
   /* ---- Context functions; a library may name them with its own prefix ---- */                          \
   X(WglPrefixed, wglCopyContext, WglBool, (GLRenderContext*, GLRenderContext*, GLuint))                    \
   X(WglPrefixed, wglCreateContext, GLRenderContext*, (GLDeviceContext*))                                   \
   X(WglPrefixed, wglDeleteContext, WglBool, (GLRenderContext*))                                            \
   X(WglPrefixed, wglGetCurrentContext, GLRenderContext*, ())                                               \
   X(WglPrefixed, wglGetCurrentDC, GLDeviceContext*, ())                                                    \
   X(WglPrefixed, wglGetProcAddress, GLProc, (const char*))                                                 \
   X(WglPrefixed, wglMakeCurrent, WglBool, (GLDeviceContext*, GLRenderContext*))                            \
   X(WglPrefixed, wglShareLists, WglBool, (GLRenderContext*, GLRenderContext*))                             \
   X(WglPrefixed, wglDescribeLayerPlane, WglBool, (GLDeviceContext*, S32, S32, U32, void*))                 \
   /* ---- Pixel formats and buffer swaps ---- */                                                           \
   X(Wgl, wglChoosePixelFormat, S32, (GLDeviceContext*, const PixelFormatDescriptor*))                      \
   X(Wgl, wglDescribePixelFormat, S32, (GLDeviceContext*, S32, U32, PixelFormatDescriptor*))                \
   X(Wgl, wglGetPixelFormat, S32, (GLDeviceContext*))                                                       \
   X(Wgl, wglSetPixelFormat, WglBool, (GLDeviceContext*, S32, const PixelFormatDescriptor*))                \
   X(Wgl, wglSwapBuffers, WglBool, (GLDeviceContext*))                                                      \
   /* ---- Context-function extensions, by group ---- */                                                    \
   X(WglExtString, wglGetExtensionsStringARB, const char*, (GLDeviceContext*))                              \
   X(WglExtSwapInterval, wglSwapIntervalEXT, WglBool, (S32))                                                \
   X(WglExtSwapInterval, wglGetSwapIntervalEXT, S32, ())                                                    \
   X(WglExtPixelFormat, wglGetPixelFormatAttribivARB, WglBool, (GLDeviceContext*, S32, S32, U32, const S32*, S32*)) \
   X(WglExtPixelFormat, wglGetPixelFormatAttribfvARB, WglBool,                                              \
     (GLDeviceContext*, S32, S32, U32, const S32*, F32*))                                                   \
   X(WglExtPixelFormat, wglChoosePixelFormatARB, WglBool,                                                   \
     (GLDeviceContext*, const S32*, const F32*, U32, S32*, U32*))                                           \
   X(WglExtMultisample, glSampleCoverageARB, void, (GLclampf, GLboolean))                                   \
   X(WglExt3DfxGamma, wglGetDeviceGammaRamp3DFX, WglBool, (GLDeviceContext*, void*))                        \
   X(WglExt3DfxGamma, wglSetDeviceGammaRamp3DFX, WglBool, (GLDeviceContext*, void*))
