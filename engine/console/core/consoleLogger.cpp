// Console loggers: files that receive the console messages of one level.
#include "console/core/consoleLogger.h"

#include "console/consoleTypes.h"
#include "core/safePath.h"
#include "core/stringTable.h"
#include "platform/platform.h"

// Copies console messages of one level into a file per logger object. A single console consumer,
// logCallback, serves every logger by walking the shared activeLoggers list. processArguments
// stores the file name before attach opens the file and enters the logger in that list; detach
// undoes both.
IMPLEMENT_CONOBJECT(ConsoleLogger);

Vector<ConsoleLogger*> ConsoleLogger::activeLoggers;
bool ConsoleLogger::consumerRegistered = false;

namespace
{
const EnumTable::Enums logLevelEnums[] = {
   {ConsoleLogger::Normal, "normal"},
   {ConsoleLogger::Warning, "warning"},
   {ConsoleLogger::Error, "error"},
};
const EnumTable gLogLevelTable(3, logLevelEnums);
}

ConsoleLogger::ConsoleLogger() : mAttached(false), mAppend(false), mFilename(nullptr), mLevel(Normal)
{
}

ConsoleLogger::~ConsoleLogger()
{
   // Takes the pointer out of activeLoggers, which logCallback would otherwise still follow after
   // the object is gone.
   detach();
}

void ConsoleLogger::initPersistFields()
{
   Parent::initPersistFields();
   addGroup("Logging");
   // logCallback reads mLevel for each message, so a change while attached applies from the next
   // one.
   addField("level", TypeEnum, Offset(mLevel, ConsoleLogger), 1, &gLogLevelTable);
   endGroup("Logging");
}

void ConsoleLogger::registerConsumer()
{
   if (consumerRegistered)
      return;
   Con::addConsumer(logCallback);
   consumerRegistered = true;
}

bool ConsoleLogger::processArguments(S32 argc, const char** argv)
{
   if (argc == 0)
      return false;
   // Append needs exactly two arguments; with the file name alone it stays false.
   mAppend = argc == 2 && Platform::strToBool(argv[1]);
   mFilename = StringTable->insert(argv[0]);
   registerConsumer();
   attach();
   return true;
}

bool ConsoleLogger::attach()
{
   if (!mFilename)
   {
      Con::errorf("ConsoleLogger failed to attach: no filename supplied.");
      return false;
   }
   registerConsumer();
   // Returning here keeps a second attach from reopening the stream or listing the logger twice,
   // which matters because detach erases one entry only.
   if (mAttached)
      return true;
   // Log files are written like every other file: inside the game's tree only.
   if (const char* reason = getUnsafePathReason(mFilename))
   {
      Con::errorf("ConsoleLogger failed to attach: %s: %s", mFilename, reason);
      return false;
   }
   if (mAppend)
   {
      mStream.open(mFilename, File::WriteAppend);
      mStream.setPosition(mStream.getStreamSize());
   }
   else
      mStream.open(mFilename, File::Write);
   activeLoggers.push_back(this);
   mAttached = true;
   return true;
}

bool ConsoleLogger::detach()
{
   registerConsumer();
   if (!mAttached)
      return false;
   mStream.close();
   for (U32 i = 0; i < activeLoggers.size(); i++)
   {
      if (activeLoggers[i] == this)
      {
         activeLoggers.erase(i);
         break;
      }
   }
   mAttached = false;
   return true;
}

void ConsoleLogger::logCallback(U32 level, const char* consoleLine)
{
   for (U32 i = 0; i < activeLoggers.size(); i++)
   {
      ConsoleLogger* logger = activeLoggers[i];
      // The match is exact, not a threshold: a logger at Error (2) gets no warnings (1).
      if (U32(logger->mLevel) == level)
      {
         logger->mStream.writeLine(consoleLine);
         logger->mStream.flush();
      }
   }
}
