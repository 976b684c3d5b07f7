#include "M2d/scene/m2dStepCallbacks.h"

#include "console/console.h"

void m2dStepCallbacks::run(SimObject* object, const std::vector<const char*>& texts)
{
   // The method's name, the slot the call fills with the object's id, the arguments.
   std::vector<const char*> argv;
   argv.reserve(texts.size() + 1);
   argv.push_back(texts[0]);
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

void m2dStepCallbacks::post(SimObject* object, const char* method, std::initializer_list<const char*> args)
{
   if (!mOpen)
   {
      call(object, method, args);
      return;
   }
   Waiting& waiting = mWaiting.emplace_back();
   waiting.object = object;
   waiting.texts.emplace_back(method);
   for (const char* arg : args)
      waiting.texts.emplace_back(arg);
}

void m2dStepCallbacks::deliver()
{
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
      for (const std::string& text : callback.texts)
         texts.push_back(text.c_str());
      run(object, texts);
   }
}
