/*
 * Registers GameBase with the console as a networked class.
 */
#include "sim/gameBase.h"

IMPLEMENT_CO_NETOBJECT_V1(GameBase);
