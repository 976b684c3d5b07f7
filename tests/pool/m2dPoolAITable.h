#pragma once
// The fixture table described to a computer opponent by ball and pocket names, and
// balls moved out of the way; shared by the opponent's tests and its benchmark.
#include "pool/opponent/m2dPoolAI.h"
#include "console/console.h"
#include "console/objects/simBase.h"

#include <initializer_list>
#include <string>

namespace m2dPoolAITest
{
inline const char* const PocketNames[] = {"NorthWestPocket", "NorthPocket", "NorthEastPocket",
                                          "SouthWestPocket", "SouthPocket", "SouthEastPocket"};

/// A new opponent of that name and config in the table's scene.
inline m2dPoolAI* makeOpponent(const char* name, const char* config)
{
   const std::string id = Con::evaluate((std::string("return new m2dPoolAI(") + name + ") { config = \"" + config +
                                         "\"; scenegraph = PoolTable; };")
                                           .c_str());
   return dynamic_cast<m2dPoolAI*>(Sim::findObject(id.c_str()));
}

inline S32 idOf(const char* name)
{
   SimObject* object = Sim::findObject(name);
   return object ? S32(object->getId()) : -1;
}

/// The names of the fifteen object balls of the rack.
inline std::string rackBallName(U32 number)
{
   return "Ball" + std::to_string(number);
}

/// Every ball of the table (cue ball first) in the opponent's ball list.
inline void describeBalls(m2dPoolAI& ai)
{
   ai.getBallList().push_back(idOf("CueBall"));
   for (U32 number = 1; number <= 15; ++number)
      ai.getBallList().push_back(idOf(rackBallName(number).c_str()));
}

/// The six pockets, each with targets a little inside its mouth toward the table
/// (`targets` of them, spread along the mouth).
inline void describePockets(m2dPoolAI& ai, U32 targets)
{
   for (const char* name : PocketNames)
   {
      const m2dSceneObject* pocket = m2dSceneObject::findSceneObject(name);
      for (U32 t = 0; t < targets; ++t)
      {
         const F32 along = targets == 1 ? 0.0f : (F32(t) - F32(targets - 1) * 0.5f) * 0.8f;
         const m2dVector centre = pocket->getPosition();
         ai.addTarget(S32(pocket->getId()), Point2F(centre.x + along, centre.y));
      }
   }
}

/// Moves an object and brings the container up to date with it.
inline void placeAt(const char* name, const m2dVector& position)
{
   m2dSceneObject* object = m2dSceneObject::findSceneObject(name);
   object->setPosition(position);
   object->updateSpatialConfig(false);
}

/// The object balls not named leave the table for a row far beyond it.
inline void parkBallsExcept(std::initializer_list<const char*> kept)
{
   for (U32 number = 1; number <= 15; ++number)
   {
      const std::string name = rackBallName(number);
      bool keep = false;
      for (const char* k : kept)
         keep = keep || name == k;
      if (!keep)
         placeAt(name.c_str(), m2dVector(-400.0f + 10.0f * F32(number), 400.0f));
   }
}
} // namespace m2dPoolAITest
