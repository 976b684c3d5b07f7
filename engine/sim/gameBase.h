#pragma once
// GameBase: the class between NetObject and the game's own networked classes (the
// scene ticker derives from it). It adds nothing; it gives them their class and
// namespace chain.
#include "sim/netObject.h"

class GameBase : public NetObject
{
   typedef NetObject Parent;

public:
   DECLARE_CONOBJECT(GameBase);
};
