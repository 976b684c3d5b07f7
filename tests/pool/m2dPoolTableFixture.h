#pragma once
// The shared fixture pool table (tests/fixtures/pool/table.cs) for tests and
// benchmarks alike: no test framework needed.
#include "M2d/scene/m2dSceneGraph.h"
#include "console/console.h"
#include "console/objects/simBase.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace m2dPoolTableFixture
{
/// Runs a script of tests/fixtures/pool. A missing script ends the program with its path:
/// everything after it would only fail further from the cause.
inline void run(const char* name)
{
   const std::string path = std::string(MORVEL_FIXTURES) + "/pool/" + name;
   std::ifstream in(path, std::ios::binary);
   if (!in)
   {
      std::fprintf(stderr, "cannot read the fixture script %s\n", path.c_str());
      std::exit(1);
   }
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
