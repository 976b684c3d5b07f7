#pragma once
// The table an online match plays on, the scene graph named "PoolTable", and its objects
// as packets name them. A name from the network is only ever a name: a text that reads
// as an id or a path finds nothing, and neither does an object of another scene.
#include "online/ruxGamePackets.h"

class m2dPoolBall;
class m2dPoolSceneGraph;
class m2dSceneObject;
class SimObject;
class SimSet;

namespace RuxNet
{
/// The table; null while there is none.
m2dPoolSceneGraph* findTable();
/// The table's object of that name; null for none (and for a null or empty name).
m2dSceneObject* findTableObject(const char* name);
/// The same, when it is a pool ball.
m2dPoolBall* findTableBall(const char* name);
/// The object's name as a packet carries it; null for none (and for a nameless object).
StringTableEntry packetNameOf(SimObject* object);
/// The set's pool balls as a ball update carries them, 31 at most (a warning says when
/// more were left out).
RuxBallUpdateBody ballUpdateOf(SimSet& balls);
} // namespace RuxNet
