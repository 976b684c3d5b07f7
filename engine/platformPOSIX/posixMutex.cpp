// Recursive mutexes over pthreads; the handle is opaque to callers.
#include "platform/platform.h"

#include <pthread.h>

namespace Platform
{
// The caller owns the returned handle and gives it back to destroyMutex.
void* createMutex()
{
   auto* mutex = new pthread_mutex_t;
   pthread_mutexattr_t attributes;
   pthread_mutexattr_init(&attributes);
   // The owning thread may lock again without deadlocking, but each successful lock then needs its
   // own unlock.
   pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
   pthread_mutex_init(mutex, &attributes);
   pthread_mutexattr_destroy(&attributes);
   return mutex;
}

void destroyMutex(void* mutex)
{
   if (!mutex)
      return;
   auto* m = static_cast<pthread_mutex_t*>(mutex);
   pthread_mutex_destroy(m);
   delete m;
}

// Without block, a mutex held by another thread gives false at once; a null handle gives false
// either way.
bool lockMutex(void* mutex, bool block)
{
   if (!mutex)
      return false;
   auto* m = static_cast<pthread_mutex_t*>(mutex);
   return (block ? pthread_mutex_lock(m) : pthread_mutex_trylock(m)) == 0;
}

void unlockMutex(void* mutex)
{
   if (mutex)
      pthread_mutex_unlock(static_cast<pthread_mutex_t*>(mutex));
}
} // namespace Platform
