#pragma once
// The shared fixture pool table (tests/fixtures/pool/table.cs) for tests and
// benchmarks alike: no test framework needed.
#include "M2d/m2dSceneGraph.h"
#include "console/console.h"
#include "console/objects/simBase.h"

#include <fstream>
#include <sstream>
#include <string>

namespace m2dPoolTableFixture
{
/// Runs the table script; its scene graph "PoolTable".
inline m2dSceneGraph* load()
{
   std::ifstream in(std::string(MORVEL_FIXTURES) + "/pool/table.cs", std::ios::binary);
   std::stringstream text;
   text << in.rdbuf();
   Con::evaluate(text.str().c_str());
   return dynamic_cast<m2dSceneGraph*>(Sim::findObject("PoolTable"));
}
} // namespace m2dPoolTableFixture
