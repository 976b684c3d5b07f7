#pragma once
// A script-creatable object that copies the console output of one level into a
// file of its own.
#include "console/objects/simBase.h"
#include "core/fileStream.h"
#include "core/tVector.h"

class ConsoleLogger : public SimObject
{
   typedef SimObject Parent;

public:
   enum Level : S32
   {
      Normal = 0,
      Warning = 1,
      Error = 2,
   };

   ConsoleLogger();
   ~ConsoleLogger() override;

   /// (fileName [, append]): no argument fails the creation.
   bool processArguments(S32 argc, const char** argv) override;

   /// Opens the file and starts logging; false without a file name.
   bool attach();
   /// Closes the file and stops logging; false when not attached.
   bool detach();
   bool isAttached() const { return mAttached; }

   /// The console consumer: writes the message to every attached logger of its level.
   static void logCallback(U32 level, const char* consoleLine);

   static void initPersistFields();

   DECLARE_CONOBJECT(ConsoleLogger);

private:
   static void registerConsumer();

   static Vector<ConsoleLogger*> activeLoggers;
   static bool consumerRegistered;

   bool mAttached;
   FileStream mStream;
   bool mAppend;
   const char* mFilename;
   S32 mLevel;
};
