#pragma once
// CD audio for scripts: every CD drive is a device in one list; scripts open one device
// at a time, play, stop, count tracks and set the volume. Every operation leaves a text
// for redbookGetLastError ("" on success, else the reason); failures print nothing.
// When a track has played to its end the script's RedBookCallback gets "PlayFinished".
#include "platform/types.h"

class RedBookDevice
{
public:
   RedBookDevice() = default;
   virtual ~RedBookDevice();
   RedBookDevice(const RedBookDevice&) = delete;
   RedBookDevice& operator=(const RedBookDevice&) = delete;

   virtual bool open() = 0;
   virtual bool close() = 0;
   /// Plays the track of that 0-based index to its end.
   virtual bool play(U32 track) = 0;
   virtual bool stop() = 0;
   virtual bool getTrackCount(U32* count) = 0;
   /// 0.0 to 1.0.
   virtual bool getVolume(F32* volume) = 0;
   virtual bool setVolume(F32 volume) = 0;
   /// Asked once per main-loop pass of the current device: true once for each play it
   /// issued that has since played to its end (not stopped, replaced or failed).
   virtual bool takePlayFinished() = 0;

   bool mAcquired = false;
   /// Heap copy, freed by the destructor.
   char* mDeviceName = nullptr;
};

namespace RedBook
{
/// The code handleCallback turns into "PlayFinished".
constexpr U32 PlayFinished = 0;

/// Puts the device listing and the per-pass step into the platform's start-up and loop.
void install();
/// Lists the CD drives of this machine as devices (platform start-up).
void init();
/// Closes the current device and deletes every device (library shutdown).
void destroy();
/// Appends a device to the list, which then owns it.
void addDevice(RedBookDevice* device);

/// Opens the device of that name (letter case ignored), closing the current one first;
/// the found device becomes current even when its open fails.
bool open(const char* name);
/// Closes the current device, which is then none.
bool close();
/// The current device, or null.
RedBookDevice* getCurrentDevice();
U32 getDeviceCount();
/// The name of the device at that index, or "" with "Invalid device index".
const char* getDeviceName(U32 index);

/// A null text, or one longer than the last-error buffer holds, is replaced.
void setLastError(const char* error);
const char* getLastError();

/// Calls the script's RedBookCallback with "PlayFinished" for PlayFinished.
void handleCallback(U32 code);
/// One main-loop pass: a play of the current device that finished calls back.
void process();
} // namespace RedBook
