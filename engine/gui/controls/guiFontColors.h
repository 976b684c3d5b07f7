#pragma once
// Which entry of a profile's font colour table a control draws its text in.
#include "platform/types.h"

enum GuiFontColor : U32
{
   GuiFontColorNormal = 0,   ///< fontColor
   GuiFontColorHL = 1,       ///< fontColorHL: hovered or pressed
   GuiFontColorNA = 2,       ///< fontColorNA: inactive
   GuiFontColorSEL = 3,      ///< fontColorSEL: chosen
};
