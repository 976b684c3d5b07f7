#include "platform/gameInterface.h"

#include "console/console.h"
#include "platform/platform.h"
#include "platform/platformAssert.h"

GameInterface* Game = nullptr;

GameInterface::GameInterface()
{
   Game = this;
}

GameInterface::~GameInterface()
{
   if (Game == this)
      Game = nullptr;
}

S32 GameInterface::main(U32, const char**)
{
   return 0;
}

void GameInterface::postEvent(Event* event)
{
   if (mJournalMode == JournalPlay && event->type != QuitEventType)
      return;
   if (mJournalMode == JournalSave)
      journalWriteBytes(event->size, event);
   processEvent(event);
}

void GameInterface::processEvent(Event* event)
{
   if (!mRunning || PlatformAssert::processing())
      return;

   switch (event->type)
   {
   case InputEventType:
      processInputEvent(static_cast<InputEvent*>(event));
      break;
   case MouseMoveEventType:
      processMouseMoveEvent(static_cast<MouseMoveEvent*>(event));
      break;
   case PacketReceiveEventType:
      processPacketReceiveEvent(static_cast<PacketReceiveEvent*>(event));
      break;
   case TimeEventType:
      processTimeEvent(static_cast<TimeEvent*>(event));
      break;
   case QuitEventType:
      processQuitEvent();
      break;
   case ConsoleEventType:
      processConsoleEvent(static_cast<ConsoleEvent*>(event));
      break;
   case ConnectedReceiveEventType:
      processConnectedReceiveEvent(static_cast<ConnectedReceiveEvent*>(event));
      break;
   case ConnectedAcceptEventType:
      processConnectedAcceptEvent(static_cast<ConnectedAcceptEvent*>(event));
      break;
   case ConnectedNotifyEventType:
      processConnectedNotifyEvent(static_cast<ConnectedNotifyEvent*>(event));
      break;
   default:
      break;
   }
}

bool GameInterface::saveJournal(const char* path)
{
   mJournalMode = JournalSave;
   mJournal.close();
   return mJournal.open(path, File::Write) == File::Ok;
}

bool GameInterface::playJournal(const char* path, bool breakFlag)
{
   mJournalMode = JournalPlay;
   mJournalBreak = breakFlag;
   mJournal.close();
   return mJournal.open(path, File::Read) == File::Ok;
}

void GameInterface::endPlayback()
{
   mJournal.close();
   if (mJournalBreak)
      mRunning = false;
   else
      mJournalMode = JournalOff;
}

void GameInterface::journalProcess()
{
   if (mJournalMode != JournalPlay)
      return;

   // Aligned for every record type the bytes are read as.
   alignas(16) U8 buffer[EventBufferSize];
   Event* event = reinterpret_cast<Event*>(buffer);

   U32 got = 0;
   const bool headerRead = mJournal.read(sizeof(Event), buffer, &got) == File::Ok && got == sizeof(Event);
   if (!headerRead)
   {
      // Nothing left is the normal end; a partial header is a cut-off journal.
      if (got != 0)
         Con::errorf("GameInterface::journalProcess() - journal ends inside an event header.");
      endPlayback();
      return;
   }

   U16 minSize = 0, maxSize = 0;
   if (!getEventSizeLimits(event->type, &minSize, &maxSize) || event->size < minSize || event->size > maxSize)
   {
      Con::errorf("GameInterface::journalProcess() - damaged journal: event type %u with size %u.",
                  U32(event->type), U32(event->size));
      endPlayback();
      return;
   }

   const U32 bodySize = event->size - sizeof(Event);
   if (bodySize && !journalReadBytes(bodySize, buffer + sizeof(Event)))
   {
      Con::errorf("GameInterface::journalProcess() - journal ends inside an event of type %u.", U32(event->type));
      endPlayback();
      return;
   }

   // A console line must end with its NUL inside the record.
   if (event->type == ConsoleEventType && buffer[event->size - 1] != 0)
   {
      Con::errorf("GameInterface::journalProcess() - damaged journal: console event without its terminator.");
      endPlayback();
      return;
   }

   if (mJournalBreak && mJournal.getPosition() == mJournal.getSize())
      Platform::debugBreak();
   processEvent(event);
}

bool GameInterface::journalWrite(U32 value)
{
   const U8 bytes[4] = {U8(value), U8(value >> 8), U8(value >> 16), U8(value >> 24)};
   return journalWriteBytes(sizeof(bytes), bytes);
}

bool GameInterface::journalRead(U32* value)
{
   U8 bytes[4];
   const bool ok = journalReadBytes(sizeof(bytes), bytes);
   *value = U32(bytes[0]) | U32(bytes[1]) << 8 | U32(bytes[2]) << 16 | U32(bytes[3]) << 24;
   return ok;
}

bool GameInterface::journalWriteBytes(U32 size, const void* bytes)
{
   U32 written = 0;
   return mJournal.write(size, bytes, &written) == File::Ok && written == size;
}

bool GameInterface::journalReadBytes(U32 size, void* bytes)
{
   U32 got = 0;
   if (mJournal.read(size, bytes, &got) == File::Ok && got == size)
      return true;
   Platform::memset(bytes, 0, size);
   return false;
}
