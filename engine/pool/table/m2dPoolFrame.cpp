/*
 * Defines the one shared shot state that the header declares.
 */
#include "pool/table/m2dPoolFrame.h"

m2dPoolFrameState gPoolFrame;
