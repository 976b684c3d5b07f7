#pragma once
// Shared pieces of the stream, copy and scene file tests: streams in memory, the bytes
// of fixtures and files, and a scratch game folder with the resource manager.
#include "core/growableMemStream.h"
#include "core/resManager.h"
#include "harness/scratchDir.h"
#include "m2dSceneTestSupport.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

namespace m2dTest
{
inline std::string bytesOf(const GrowableMemStream& stream)
{
   return std::string(reinterpret_cast<const char*>(stream.getBuffer()),
                      reinterpret_cast<const char*>(stream.getBuffer()) + stream.getPosition());
}

/// A stream holding the bytes, positioned at the start.
inline void fill(GrowableMemStream& stream, const std::string& bytes)
{
   stream.write(U32(bytes.size()), bytes.data());
   stream.setPosition(0);
}

inline std::string fixtureBytes(const char* name)
{
   std::ifstream in(std::string(MORVEL_FIXTURES) + "/M2d/" + name, std::ios::binary);
   std::stringstream bytes;
   bytes << in.rdbuf();
   return bytes.str();
}

inline bool hasLine(const std::vector<std::string>& lines, const std::string& text)
{
   return std::find(lines.begin(), lines.end(), text) != lines.end();
}

/// The object's stream as one save run of that serial writes it.
inline std::string saveObject(m2dSceneObject* object, U32 serial, U32 index = 1)
{
   GrowableMemStream stream;
   EXPECT_TRUE(object->saveStream(stream, serial, index));
   return bytesOf(stream);
}

/// Reads the bytes into the object, in its own scene.
inline bool loadObject(m2dSceneObject* object, const std::string& bytes, bool copy = true)
{
   GrowableMemStream stream;
   fill(stream, bytes);
   Vector<m2dSceneObject*> none;
   return object->loadStream(stream, object->getSceneGraph(), none, copy);
}

/// The four bytes of a U32, little-endian.
inline std::string u32Bytes(U32 value)
{
   return std::string{char(value), char(value >> 8), char(value >> 16), char(value >> 24)};
}
} // namespace m2dTest

/// Scene tests that write and read files under "game/" of a scratch directory.
class M2dSceneFileTest : public M2dSceneTest
{
protected:
   void SetUp() override
   {
      M2dSceneTest::SetUp();
      dir.enter();
      dir.makeDir("game");
      if (!gResourceManager)
      {
         ResourceManager::create();
         madeManager = true;
      }
   }
   void TearDown() override
   {
      M2dSceneTest::TearDown();
      if (madeManager)
         ResourceManager::destroy();
   }

   bool exists(const std::string& name) const { return std::ifstream(dir / name).good(); }
   bool hasLine(const std::string& text) const { return m2dTest::hasLine(lines(), text); }

   ScratchDir dir;
   bool madeManager = false;
};
