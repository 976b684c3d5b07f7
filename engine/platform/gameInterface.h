#pragma once
// The application-object interface. Producers post every platform event through
// the one instance (Game); there is no queue: postEvent records the event in the
// journal when recording and dispatches it at once, by type, to a virtual handler.
//
// The journal makes a run replayable: in record mode every posted event and every
// outside answer that would make a replay diverge (seeds, socket handles, send
// results, script files) is written to one file in call order; in playback live
// events are dropped, one event is read back per main-loop pass, and the code that
// wrote an answer reads it back at the same point.
#include "platform/event.h"
#include "platform/platformFile.h"
#include "platform/types.h"

class GameInterface
{
public:
   enum JournalMode : U32
   {
      JournalOff = 0,
      JournalSave = 1,
      JournalPlay = 2,
   };

   /// Room for the largest event record.
   static constexpr U32 EventBufferSize = 3076;

   /// Becomes the process-wide Game.
   GameInterface();
   virtual ~GameInterface();
   GameInterface(const GameInterface&) = delete;
   GameInterface& operator=(const GameInterface&) = delete;

   virtual S32 main(U32 argc, const char** argv);
   virtual void killTextures() {}
   virtual void resurrectTextures() {}
   virtual void refreshWindow() {}

   /// The one entry for producers: dropped in playback (except quit), journaled
   /// when recording, then dispatched.
   virtual void postEvent(Event* event);
   /// Dispatch without journaling; drops everything while not running or while an
   /// assertion is being handled, and unknown types.
   virtual void processEvent(Event* event);

   virtual void processPacketReceiveEvent(PacketReceiveEvent*) {}
   virtual void processMouseMoveEvent(MouseMoveEvent*) {}
   virtual void processInputEvent(InputEvent*) {}
   virtual void processQuitEvent() {}
   virtual void processTimeEvent(TimeEvent*) {}
   virtual void processConsoleEvent(ConsoleEvent*) {}
   virtual void processConnectedAcceptEvent(ConnectedAcceptEvent*) {}
   virtual void processConnectedReceiveEvent(ConnectedReceiveEvent*) {}
   virtual void processConnectedNotifyEvent(ConnectedNotifyEvent*) {}

   // ---- Journal ----
   /// Record mode; opens (creates or truncates) the file. False when it does not open.
   bool saveJournal(const char* path);
   /// Playback mode; opens the file for reading. False when it does not open.
   /// With breakFlag the end of the journal ends the program.
   bool playJournal(const char* path, bool breakFlag);
   /// Once per main-loop pass: in playback reads and dispatches one event. A record
   /// that is cut short, of an unknown type or of a size its type cannot have ends
   /// playback like the end of the journal does.
   void journalProcess();

   /// The journal file; words and blocks are easier through the functions below.
   File* getJournal() { return &mJournal; }
   /// Four bytes, little-endian.
   bool journalWrite(U32 value);
   /// Four bytes, little-endian; 0 on failure.
   bool journalRead(U32* value);
   bool journalWriteBytes(U32 size, const void* bytes);
   /// Reads size bytes; on failure the whole block is zeroed.
   bool journalReadBytes(U32 size, void* bytes);

   JournalMode getJournalMode() const { return mJournalMode; }
   bool isJournalReading() const { return mJournalMode == JournalPlay; }
   bool isJournalWriting() const { return mJournalMode == JournalSave; }

   bool isRunning() const { return mRunning; }
   void setRunning(bool running) { mRunning = running; }

private:
   /// End of playback: live again, or the end of the program with the break flag.
   void endPlayback();

   JournalMode mJournalMode = JournalOff;
   bool mRunning = true;
   bool mJournalBreak = false;
   File mJournal;
};

/// The process-wide application object every producer posts through (null until one exists).
extern GameInterface* Game;
