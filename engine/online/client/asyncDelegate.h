#pragma once
// A bound callback of the online client library, through which every notification reaches
// its owner. Each slot has a fixed argument list (the template's signature); a delegate
// that is not set is never called.
#include "online/client/readWriteLock.h"

#include <functional>
#include <utility>

template<class Signature>
class AsyncDelegate;

template<class Result, class... Args>
class AsyncDelegate<Result(Args...)>
{
public:
   AsyncDelegate() = default;
   /// Binds any callable with this argument list (a lambda, a bound member function).
   template<class Function>
   AsyncDelegate(Function function) : mFunction(std::move(function))
   {
   }

   bool isSet() const { return bool(mFunction); }

   /// Calls the function when it is set; an unset delegate answers Result's default.
   Result operator()(Args... args) const
   {
      if (!mFunction)
         return Result();
      return mFunction(std::forward<Args>(args)...);
   }

private:
   std::function<Result(Args...)> mFunction;
};

/// The copy of a delegate taken under its guarding lock as a reader: callers call the copy
/// after the lock is released, so a delegate may call back into the library.
template<class Delegate>
Delegate readDelegate(ReadWriteLock& lock, const Delegate& delegate)
{
   ReadLock reading(lock);
   return delegate;
}

/// Replaces a delegate under its guarding lock as the writer; an unset one leaves the old.
template<class Delegate>
void setDelegate(ReadWriteLock& lock, Delegate& field, const Delegate& delegate)
{
   if (!delegate.isSet())
      return;
   WriteLock writing(lock);
   field = delegate;
}

/// A delegate that, each time it is called, calls whatever `field` holds at that moment
/// (copied under `lock`): a notification bound once reaches a delegate set later. Both
/// must outlive it.
template<class Delegate>
Delegate forwardTo(ReadWriteLock& lock, const Delegate& field)
{
   return Delegate([&lock, &field](auto&&... args) {
      return readDelegate(lock, field)(std::forward<decltype(args)>(args)...);
   });
}
