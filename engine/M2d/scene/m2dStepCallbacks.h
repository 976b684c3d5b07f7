#pragma once
// Script callbacks raised while a scene steps (collisions, world limits, ends of
// animations and effects, what a game's objects report of the step) wait until the step
// is over and then run in the order they were raised. The step never meets an object a
// callback deleted, and a callback that deletes objects or the scene meets a finished
// step.
#include "console/objects/simObject.h"

#include <initializer_list>
#include <string>
#include <vector>

class m2dStepCallbacks
{
public:
   /// Runs the script method of the object now.
   static void call(SimObject* object, const char* method, std::initializer_list<const char*> args);
   /// From now on callbacks wait.
   void open() { mOpen = true; }
   /// Runs the script method of the object at once outside a step; inside one, it waits
   /// with copies of its arguments.
   void post(SimObject* object, const char* method, std::initializer_list<const char*> args);
   /// The same for a script function about the subject object: waiting, it is dropped
   /// when the subject has gone by the end of the step.
   void postFunction(SimObject* subject, const char* function, std::initializer_list<const char*> args);
   /// Ends the step and runs the waiting callbacks in order. A callback whose object has
   /// gone meanwhile is dropped; callbacks posted by the running ones run at once.
   void deliver();

private:
   struct Waiting
   {
      SimObjectPtr<SimObject> object;
      /// A function about the object rather than the object's method.
      bool function = false;
      /// The method's or function's name, then its arguments.
      std::vector<std::string> texts;
   };
   /// texts: the method's name, then its arguments.
   static void run(SimObject* object, const std::vector<const char*>& texts);
   void wait(SimObject* object, bool function, const char* name, std::initializer_list<const char*> args);

   std::vector<Waiting> mWaiting;
   bool mOpen = false;
};
