#pragma once
// The shared fixture pool table (tests/fixtures/pool/table.cs) for tests and
// benchmarks alike: no test framework needed.
#include "M2d/scene/m2dSceneGraph.h"
#include "console/console.h"
#include "console/objects/simBase.h"

#include <fstream>
#include <sstream>
#include <string>

namespace m2dPoolTableFixture
{
/// Runs a script of tests/fixtures/pool.
inline void run(const char* name)
{
   std::ifstream in(std::string(MORVEL_FIXTURES) + "/pool/" + name, std::ios::binary);
   std::stringstream text;
   text << in.rdbuf();
   Con::evaluate(text.str().c_str());
}

/// Runs the table script; its scene graph "PoolTable".
inline m2dSceneGraph* load()
{
   run("table.cs");
   return dynamic_cast<m2dSceneGraph*>(Sim::findObject("PoolTable"));
}
} // namespace m2dPoolTableFixture
