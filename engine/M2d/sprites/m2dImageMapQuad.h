#pragma once
// One quad textured with a frame of an image map, drawn from client arrays: the pool
// ball's overlays and the aiming guide's pulses.
#include "M2d/scene/m2dVector.h"

class m2dImageMapDatablock;

/// Texturing (modulated by the current colour), alpha blending and the vertex and
/// texture-coordinate arrays on, for image map quads.
void m2dBeginImageMapQuads();
/// Texturing, blending and the two arrays off.
void m2dEndImageMapQuads();

/// Binds the image map's texture and draws the quad (GL_QUADS) with the frame's
/// corners (min x, min y), (max x, min y), (max x, max y), (min x, max y) on corners
/// 0 to 3, between m2dBeginImageMapQuads and m2dEndImageMapQuads.
void m2dDrawImageMapQuad(const m2dImageMapDatablock& image, S32 frame, const m2dVector corners[4]);
