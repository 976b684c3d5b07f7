#pragma once
// Shared set-up of the object-model tests: the string table, the console and the
// Sim manager started and stopped around each test, console output captured, and
// a stream that collects what is written into a string.
#include "console/console.h"
#include "console/core/consoleInternal.h"
#include "console/consoleTypes.h"
#include "console/objects/simBase.h"
#include "core/stream.h"
#include "core/stringTable.h"
#include "harness/consoleHarness.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

/// A write-only stream into a string.
class StringSink : public Stream
{
public:
   StringSink() { setStatus(Ok); }
   bool read(U32, void*) override { return false; }
   bool write(U32 size, const void* buffer) override
   {
      text.append(static_cast<const char*>(buffer), size);
      return true;
   }
   bool hasCapability(U32 mask) const override { return (mask & ~U32(StreamWrite)) == 0; }
   U32 getPosition() const override { return U32(text.size()); }
   bool setPosition(U32) override { return false; }
   U32 getStreamSize() override { return U32(text.size()); }

   std::string text;
};

class SimTest : public ::testing::Test
{
protected:
   // The console lives for the whole test program; the Sim world for one test.
   void SetUp() override
   {
      morvel::test::startConsole();
      Sim::init();
   }
   void TearDown() override { Sim::shutdown(); }

   std::vector<std::string> lines() const { return capture.texts(); }
   void clearLines() { capture.clear(); }

   /// The contents of a file under tests/fixtures/sim.
   static std::string fixture(const char* name)
   {
      std::ifstream in(std::string(MORVEL_FIXTURES) + "/sim/" + name, std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      return text.str();
   }

   /// Runs a registered global function straight through its namespace entry.
   static const char* callFunction(std::vector<const char*> argv)
   {
      Namespace::Entry* entry = Namespace::global()->lookup(StringTable->insert(argv[0]));
      return entry ? entry->execute(S32(argv.size()), argv.data(), &gEvalState) : "(no such function)";
   }
   /// Runs a method of the object; argv[1] becomes the object's id.
   static const char* callMethod(SimObject* object, std::vector<const char*> argv)
   {
      const std::string id = object->getIdString();
      argv.insert(argv.begin() + 1, id.c_str());
      Namespace::Entry* entry = object->getNamespace()->lookup(StringTable->insert(argv[0]));
      if (!entry)
         return "(no such method)";
      SimObject* previous = gEvalState.thisObject;
      gEvalState.thisObject = object;
      const char* result = entry->execute(S32(argv.size()), argv.data(), &gEvalState);
      gEvalState.thisObject = previous;
      return result;
   }

   morvel::test::ConsoleCapture capture;

   template <class T>
   static T* make(const char* name = nullptr)
   {
      T* object = new T;
      EXPECT_TRUE(object->registerObject(name));
      Sim::getRootGroup()->addObject(object);
      return object;
   }
};
