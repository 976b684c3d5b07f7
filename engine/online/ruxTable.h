#pragma once
// The table an online match plays on, the scene graph named "PoolTable", and its objects
// as packets name them. A name from the network is only ever a name: a text that reads
// as an id or a path finds nothing, and neither does an object of another scene.
#include "core/stringTable.h"

#include <initializer_list>

class m2dPoolBall;
class m2dPoolSceneGraph;
class m2dSceneObject;

namespace RuxNet
{
/// The table; null while there is none.
m2dPoolSceneGraph* findTable();
/// The table's object of that name; null for none (and for a null or empty name).
m2dSceneObject* findTableObject(const char* name);
/// The same, when it is a pool ball.
m2dPoolBall* findTableBall(const char* name);
/// Calls the script's global function with the texts when the script defines it.
void callScript(const char* function, std::initializer_list<const char*> arguments = {});
} // namespace RuxNet
