#pragma once
// The blend factor names that scene objects, their datablocks and scene windows take,
// with the OpenGL values they stand for. The tables are also the enumerations of the
// datablocks' blend factor fields.
#include "console/consoleObject.h"
#include "platform/types.h"

/// The source factors: ZERO, ONE, DST_COLOR, ONE_MINUS_DST_COLOR, SRC_ALPHA,
/// ONE_MINUS_SRC_ALPHA, DST_ALPHA, ONE_MINUS_DST_ALPHA, SRC_ALPHA_SATURATE.
extern const EnumTable m2dSrcBlendFactorTable;
/// The destination factors: ZERO, ONE, SRC_COLOR, ONE_MINUS_SRC_COLOR, SRC_ALPHA,
/// ONE_MINUS_SRC_ALPHA, DST_ALPHA, ONE_MINUS_DST_ALPHA.
extern const EnumTable m2dDstBlendFactorTable;

/// The value of a name, matched without regard to case in table order; −1 for a name
/// not in the table.
S32 m2dBlendFactorFromName(const EnumTable& table, const char* name);
/// The name of a value; "" for a value not in the table.
const char* m2dBlendFactorToName(const EnumTable& table, S32 value);
