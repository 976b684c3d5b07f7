#pragma once
// Console start-up shared by tests, benchmarks and fuzz targets (no test framework here,
// so benchmark and fuzz programs can compile this file too).

namespace morvel::test
{
/// Creates the string table, registers the basic console types, runs Con::init and makes
/// the table of tagged strings, once per program; the console shuts down at exit. Safe
/// to call any number of times.
void startConsole();
/// startConsole, then the object model, for programs without test fixtures (benchmarks,
/// fuzz targets); later calls do nothing.
void startObjectModel();
} // namespace morvel::test
