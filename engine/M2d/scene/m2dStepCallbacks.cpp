/*
 * Runs script callbacks at once or holds them back until a step ends. While the queue is open,
 * post and postFunction store copies of the texts with a reference to the object; deliver closes
 * the queue and runs what was stored. Methods go through run, which adds the id slot, while
 * functions are executed with their texts as they are.
 */
#include "M2d/scene/m2dStepCallbacks.h"

#include "console/console.h"

void m2dStepCallbacks::run(SimObject* object, const std::vector<const char*>& texts)
{
   // The method's name, the slot the call fills with the object's id, the arguments.
   std::vector<const char*> argv;
   argv.reserve(texts.size() + 1);
   argv.push_back(texts[0]);
   // With texts "onHit" and "7", argv becomes "onHit", "", "7".
   argv.push_back("");
   argv.insert(argv.end(), texts.begin() + 1, texts.end());
   Con::execute(object, S32(argv.size()), argv.data());
}

void m2dStepCallbacks::call(SimObject* object, const char* method, std::initializer_list<const char*> args)
{
   std::vector<const char*> texts{method};
   texts.insert(texts.end(), args.begin(), args.end());
   run(object, texts);
}

void m2dStepCallbacks::wait(SimObject* object, bool function, const char* name, std::initializer_list<const char*> args)
{
   Waiting& waiting = mWaiting.emplace_back();
   waiting.object = object;
   waiting.function = function;
   waiting.texts.emplace_back(name);
   for (const char* arg : args)
      waiting.texts.emplace_back(arg);
}

void m2dStepCallbacks::post(SimObject* object, const char* method, std::initializer_list<const char*> args)
{
   if (mOpen)
      wait(object, false, method, args);
   else
      call(object, method, args);
}

// The subject is not passed to the function; it only decides whether a waiting call is still worth
// making.
void m2dStepCallbacks::postFunction(SimObject* subject, const char* function, std::initializer_list<const char*> args)
{
   if (mOpen)
   {
      wait(subject, true, function, args);
      return;
   }
   std::vector<const char*> argv{function};
   argv.insert(argv.end(), args.begin(), args.end());
   Con::execute(S32(argv.size()), argv.data());
}

void m2dStepCallbacks::deliver()
{
   // Closed before the first callback runs, as anything posted by one would otherwise sit in
   // mWaiting until the next deliver.
   mOpen = false;
   // Taken out first: a callback may delete the scene that owns this queue.
   std::vector<Waiting> waiting;
   waiting.swap(mWaiting);
   std::vector<const char*> texts;
   for (const Waiting& callback : waiting)
   {
      SimObject* object = callback.object;
      if (!object || object->isRemoved())
         continue;
      texts.clear();
      // These pointers stay valid through the call because the local list owns the strings.
      for (const std::string& text : callback.texts)
         texts.push_back(text.c_str());
      if (callback.function)
         Con::execute(S32(texts.size()), texts.data());
      else
         run(object, texts);
   }
}
