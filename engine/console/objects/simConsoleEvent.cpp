// The console event: a script call queued on virtual time.
#include "console/console.h"
#include "console/objects/simBase.h"
#include "platform/platform.h"

// Copies the argument texts, so the caller's strings may go once the constructor returns. On a
// 64-bit build, "foo" and "12" take 2 * 8 + 4 + 3 = 23 bytes.
SimConsoleEvent::SimConsoleEvent(S32 argc, const char** argv, bool onObject)
    : mArgc(argc < 0 ? 0 : argc), mArgv(nullptr), mOnObject(onObject)
{
   dsize_t size = dsize_t(mArgc) * sizeof(char*);
   for (S32 i = 0; i < mArgc; i++)
      size += Platform::strlen(argv[i]) + 1;
   // With no arguments the size is 0, and one byte is requested instead.
   mArgv = static_cast<char**>(Platform::malloc(size ? size : 1));
   char* text = reinterpret_cast<char*>(mArgv + mArgc);
   for (S32 i = 0; i < mArgc; i++)
   {
      const dsize_t length = Platform::strlen(argv[i]) + 1;
      Platform::memcpy(text, argv[i], length);
      mArgv[i] = text;
      text += length;
   }
}

// Pointers and texts share one block, so a single free releases both.
SimConsoleEvent::~SimConsoleEvent() { Platform::free(mArgv); }

void SimConsoleEvent::process(SimObject* object)
{
   if (mOnObject)
      Con::execute(object, mArgc, const_cast<const char**>(mArgv));
   else
      Con::execute(mArgc, const_cast<const char**>(mArgv));
}
