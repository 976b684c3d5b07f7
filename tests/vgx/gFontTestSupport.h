#pragma once
// Fonts growing from the scripted system font, and a fixture with the console, the
// resource manager and the font file readers, in a scratch working directory.
#include "core/memStream.h"
#include "core/resManager.h"
#include "harness/consoleHarness.h"
#include "harness/fakePlatformFont.h"
#include "vgx/bitmapResources.h"
#include "vgx/gFont.h"

#include <memory>
#include <string>

namespace morvel::test
{
/// A font growing from a fake system font (the font owns the fake).
struct FakeFont
{
   std::unique_ptr<GFont> font;
   FakePlatformFont* platform;
};
inline FakeFont makeFakeFont(U32 height, U32 baseline, const char* face = "Fake Face", U32 size = 12)
{
   FakeFont fake{std::make_unique<GFont>(), new FakePlatformFont(height, baseline)};
   fake.font->attachPlatformFont(fake.platform, face, size, 0);
   return fake;
}

/// Console, resource manager with the image and font readers, scratch directory.
class FontTest : public ConsoleTest
{
protected:
   FontTest()
   {
      ResourceManager::create();
      registerBitmapResourceTypes();
      GFont::registerResourceTypes();
   }
   ~FontTest() override { ResourceManager::destroy(); }
};

/// The bytes a font writes in its cache form.
inline std::string writeToBytes(GFont& font)
{
   std::string buffer(4 << 20, '\0');
   MemStream stream(U32(buffer.size()), buffer.data());
   EXPECT_TRUE(font.write(stream));
   buffer.resize(stream.getPosition());
   return buffer;
}

/// A font read from cache bytes (null when refused).
inline std::unique_ptr<GFont> readFromBytes(const std::string& bytes)
{
   MemStream stream(U32(bytes.size()), const_cast<char*>(bytes.data()), true, false);
   auto font = std::make_unique<GFont>();
   return font->read(stream) ? std::move(font) : nullptr;
}
} // namespace morvel::test
