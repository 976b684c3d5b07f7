/*
 * Defines gPoolFrame, the pool frame state, as one global object.
 */
#include "M2d/m2dPoolFrame.h"

m2dPoolFrameState gPoolFrame;
