#pragma once
// The CD-audio device over one drive: open and close with the volume saved and
// restored, play by track index, stop, track count and volume, with the error texts
// scripts read back. What a drive itself does (the system calls) sits behind
// RedBookDrive, so the device's rules are the same for every kind of drive.
#include "platformSDL/redbook.h"

/// One CD drive as the system offers it.
class RedBookDrive
{
public:
   enum class PlayState
   {
      Playing,   ///< still playing (or not known yet)
      Completed, ///< played to its end
      Ended,     ///< stopped for another reason
   };

   virtual ~RedBookDrive() = default;
   /// Opens the drive for audio, exclusively when nothing else uses it.
   virtual bool open() = 0;
   virtual void close() = 0;
   virtual bool readTrackCount(U32* count) = 0;
   /// Plays the track of that 0-based index (below the count) from its start to its end.
   virtual bool playTrack(U32 track) = 0;
   virtual bool stop() = 0;
   /// The drive's output volume, 0 to 65535.
   virtual bool readVolume(U32* value) = 0;
   virtual bool writeVolume(U32 value) = 0;
   /// Where the last play stands; drives may answer Playing until they look again.
   virtual PlayState playState() = 0;
   /// The system's text for the last failure, or null when it has none.
   virtual const char* errorText() const = 0;
};

class RedBookDriveDevice : public RedBookDevice
{
public:
   /// The device owns the drive.
   RedBookDriveDevice(const char* name, RedBookDrive* drive);
   ~RedBookDriveDevice() override;

   bool open() override;
   bool close() override;
   bool play(U32 track) override;
   bool stop() override;
   bool getTrackCount(U32* count) override;
   bool getVolume(F32* volume) override;
   bool setVolume(F32 volume) override;
   bool takePlayFinished() override;

   /// The drive value for a script volume: volume x 65536 truncated; anything outside
   /// 0 to 65535 (negative and not-a-number included) is full volume.
   static U32 volumeToDriveValue(F32 volume);

private:
   /// Sets the last error from the drive's text and returns false.
   bool driveFailed();
   /// Sets the last error for a device that is not open, or whose volume is not
   /// usable, and returns false; true when the volume may be used.
   bool checkVolumeUse();
   void prepareVolume();

   RedBookDrive* mDrive;
   bool mVolumeReady = false;
   /// The drive's volume when it was opened, put back when it is closed.
   U32 mSavedVolume = 0;
   /// A play was issued whose end has not been seen yet.
   bool mPlayPending = false;
};
