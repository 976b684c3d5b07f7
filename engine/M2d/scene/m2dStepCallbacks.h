#pragma once
// Script callbacks raised while a scene steps (collisions, world limits, ends of
// animations and effects) wait until the step is over and then run in the order they
// were raised. The step never meets an object a callback deleted, and a callback that
// deletes objects or the scene meets a finished step.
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
   /// Ends the step and runs the waiting callbacks in order. A callback whose object has
   /// gone meanwhile is dropped; callbacks posted by the running ones run at once.
   void deliver();

private:
   struct Waiting
   {
      SimObjectPtr<SimObject> object;
      /// The method's name, then its arguments.
      std::vector<std::string> texts;
   };
   /// texts: the method's name, then its arguments.
   static void run(SimObject* object, const std::vector<const char*>& texts);

   std::vector<Waiting> mWaiting;
   bool mOpen = false;
};
