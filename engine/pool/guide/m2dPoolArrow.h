#pragma once
// The aiming guide's arrows as triangle geometry built from a predicted path: a
// triangular head at the path's end (a fan of the first HeadVertexCount vertices) and
// a shaft of constant width (a strip of the rest) walking back to the path's start,
// its bends rounded on their outer side. The vertices go into the path's own array,
// which is never written past its end: a shaft that would not fit ends at the last
// whole pair that does.
#include "pool/guide/m2dPoolPath.h"

/// The arrow's measures, in world units.
struct m2dPoolArrowShape
{
   F32 halfThickness = 0.0f;
   F32 headHalfThickness = 0.0f;
   F32 headLength = 0.0f;
   /// A path point this close to where the head's base falls becomes the base.
   F32 headTolerance = 0.0f;
};

/// The tip and the head's four base points.
constexpr S32 m2dPoolArrowHeadVertexCount = 5;
/// Points a rounded bend's arc is made of.
constexpr S32 m2dPoolArrowArcPointCount = 9;

/// Rebuilds the path's arrow vertices; false (and no vertices) when the path is no
/// longer than the head.
bool m2dBuildPoolArrow(m2dPoolPath& path, const m2dPoolArrowShape& shape);
