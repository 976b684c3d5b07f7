/*
 * Applies the rules of a CD-audio device on top of a RedBookDrive, which does the system work.
 * Opening acquires the drive and saves its volume; the other operations refuse to run until then,
 * and closing restores the volume and releases the drive. Operations report through the shared
 * last error, while a pending flag, set by a successful play, lets polling announce a natural end
 * once.
 */
#include "platformSDL/redbookDriveDevice.h"

#include "platform/platform.h"

#include <cmath>

namespace
{
/// Longest system error text passed on.
constexpr U32 MaxSystemErrorLength = 255;
constexpr U32 FullVolume = 65535;

bool fail(const char* error)
{
   RedBook::setLastError(error);
   return false;
}

bool succeed()
{
   RedBook::setLastError("");
   return true;
}
} // namespace

RedBookDriveDevice::RedBookDriveDevice(const char* name, RedBookDrive* drive) : mDrive(drive)
{
   mDeviceName = Platform::strdup(name);
}

RedBookDriveDevice::~RedBookDriveDevice()
{
   if (mAcquired)
      close();
   // Deleted last because close still works through the drive.
   delete mDrive;
}

bool RedBookDriveDevice::driveFailed()
{
   const char* text = mDrive->errorText();
   if (!text || !*text)
      return fail("Failed to get MCI error string!");
   char error[MaxSystemErrorLength + 1];
   Platform::strcpyBounded(error, sizeof(error), text);
   return fail(error);
}

bool RedBookDriveDevice::open()
{
   if (mAcquired)
      return fail("Device is already open.");
   if (!mDrive->open())
      return driveFailed();
   mAcquired = true;
   prepareVolume();
   // A drive without a usable volume still plays; the failure shows when the volume is used.
   return succeed();
}

void RedBookDriveDevice::prepareVolume()
{
   RedBook::setLastError("");
   // When the read fails, close writes no volume back and the volume calls report an error, but
   // playing still works.
   mVolumeReady = mDrive->readVolume(&mSavedVolume);
}

bool RedBookDriveDevice::close()
{
   if (!mAcquired)
      return fail("Device has not been acquired");
   // The result is ignored so that a failing stop cannot keep the device acquired.
   mDrive->stop();
   mPlayPending = false;
   // The volume goes through the drive here, so it is put back before the drive closes.
   if (mVolumeReady)
      mDrive->writeVolume(mSavedVolume);
   mVolumeReady = false;
   mDrive->close();
   mAcquired = false;
   return succeed();
}

bool RedBookDriveDevice::play(U32 track)
{
   if (!mAcquired)
      return fail("Device has not been acquired");
   U32 count = 0;
   if (!mDrive->readTrackCount(&count))
      return driveFailed();
   // With 12 tracks the indices 0 to 11 pass; a disc with none rejects every index.
   if (track >= count)
      return fail("Track index is out of range");
   // A new play replaces the notification of the one before.
   mPlayPending = false;
   if (!mDrive->playTrack(track))
      return driveFailed();
   // Set only once the drive has accepted the play, so a failed one never reports an end.
   mPlayPending = true;
   return succeed();
}

bool RedBookDriveDevice::stop()
{
   if (!mAcquired)
      return fail("Device has not been acquired");
   // Cleared before the drive is asked, so even a failed stop suppresses the callback.
   mPlayPending = false;
   if (!mDrive->stop())
      return driveFailed();
   return succeed();
}

bool RedBookDriveDevice::getTrackCount(U32* count)
{
   if (!mAcquired)
      return fail("Device has not been acquired");
   if (!mDrive->readTrackCount(count))
      return driveFailed();
   return succeed();
}

bool RedBookDriveDevice::checkVolumeUse()
{
   if (!mAcquired)
      return fail("Device has not been acquired");
   if (!mVolumeReady)
      return fail("Volume failed to initialize");
   return true;
}

bool RedBookDriveDevice::getVolume(F32* volume)
{
   if (!checkVolumeUse())
      return false;
   U32 value = 0;
   if (!mDrive->readVolume(&value))
      return driveFailed();
   *volume = F32(value) / F32(FullVolume);
   return succeed();
}

U32 RedBookDriveDevice::volumeToDriveValue(F32 volume)
{
   // A volume of 0.5 gives 32768, while 1.0 gives 65536, which is out of range and so becomes
   // 65535 below.
   const F64 scaled = std::trunc(F64(volume) * 65536.0);
   // The test is negated because comparisons with not-a-number are false, which sends it to full
   // volume too.
   if (!(scaled >= 0.0 && scaled <= F64(FullVolume)))
      return FullVolume;
   return U32(scaled);
}

bool RedBookDriveDevice::setVolume(F32 volume)
{
   if (!checkVolumeUse())
      return false;
   if (!mDrive->writeVolume(volumeToDriveValue(volume)))
      return driveFailed();
   return succeed();
}

bool RedBookDriveDevice::takePlayFinished()
{
   if (!mPlayPending)
      return false;
   switch (mDrive->playState())
   {
   case RedBookDrive::PlayState::Playing:
      // The flag stays set, so the next pass asks again.
      return false;
   case RedBookDrive::PlayState::Completed:
      mPlayPending = false;
      return true;
   case RedBookDrive::PlayState::Ended:
      break;
   }
   mPlayPending = false;
   return false;
}
