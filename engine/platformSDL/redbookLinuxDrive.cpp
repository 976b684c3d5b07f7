/*
 * Finds the CD drives under a directory and drives one through ioctls on its device node, behind
 * the RedBookDrive interface. listDrivePaths yields the paths, and createLinuxDriveDevice wraps a
 * drive for one of them in a RedBookDriveDevice. The drive must be opened before its other calls,
 * since they work on the file descriptor that open stores. Playing a track reads the table of
 * contents, turns track starts into frame numbers and hands the drive a minute/second/frame span.
 * Failures that go through succeeded leave the system's message for errorText.
 */
#include "platformSDL/redbookLinuxDrive.h"

#include "platform/platform.h"
#include "platformSDL/redbookDriveDevice.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <linux/cdrom.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
/// How often a playing drive is asked whether it has reached the end.
constexpr U32 StatusIntervalMs = 250;
// A CD address counts 75 frames to the second; toFrames and fromFrames both rest on this.
constexpr U32 FramesPerSecond = 75;

// Flattens an address so that starts can be compared and reduced by one: 2:10:15 is (2 * 60 + 10)
// * 75 + 15 = 9765.
U32 toFrames(const cdrom_msf0& msf)
{
   return (U32(msf.minute) * 60 + msf.second) * FramesPerSecond + msf.frame;
}

// The inverse of toFrames: 9765 gives frame 15, and the remaining 130 seconds give 2:10.
void fromFrames(U32 frames, U8* minute, U8* second, U8* frame)
{
   *frame = U8(frames % FramesPerSecond);
   *second = U8(frames / FramesPerSecond % 60);
   *minute = U8(frames / FramesPerSecond / 60);
}

class LinuxRedBookDrive : public RedBookDrive
{
public:
   explicit LinuxRedBookDrive(const char* path) : mPath(path) {}
   ~LinuxRedBookDrive() override { close(); }

   bool open() override
   {
      // Exclusive first, as the device is meant for this program alone; a drive in use
      // (a mounted disc) still plays when shared.
      mFile = ::open(mPath.c_str(), O_RDONLY | O_NONBLOCK | O_EXCL | O_CLOEXEC);
      // O_NONBLOCK is kept in the second try too, as it lets a drive without a disc be opened. If
      // both tries fail, errno holds the reason of the second.
      if (mFile < 0)
         mFile = ::open(mPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
      return succeeded(mFile >= 0);
   }

   void close() override
   {
      if (mFile >= 0)
         ::close(mFile);
      // Resetting to -1 lets close run again, as the destructor does after an explicit close,
      // without closing a descriptor number that may since belong to another file.
      mFile = -1;
   }

   // First and last track numbers are both included, so 1 to 12 gives 12; a last number below the
   // first gives 0. On failure the count is left untouched.
   bool readTrackCount(U32* count) override
   {
      cdrom_tochdr header = {};
      if (!readHeader(&header))
         return false;
      *count = header.cdth_trk1 >= header.cdth_trk0 ? U32(header.cdth_trk1 - header.cdth_trk0 + 1) : 0;
      return true;
   }

   bool playTrack(U32 track) override
   {
      cdrom_tochdr header = {};
      if (!readHeader(&header))
         return false;
      // The caller counts tracks from 0, the disc from its first track number. With tracks 1 to
      // 12, track 0 plays from 1 up to 2, and track 11 plays from 12 up to the lead-out, which
      // stands in for the missing next track.
      const U32 number = header.cdth_trk0 + track;
      const U32 next = number < header.cdth_trk1 ? number + 1 : CDROM_LEADOUT;
      U32 start = 0, end = 0;
      if (!readTrackStart(number, &start) || !readTrackStart(next, &end) || end <= start)
         return succeeded(false);

      // The play ends on the last frame before the next track.
      cdrom_msf span = {};
      fromFrames(start, &span.cdmsf_min0, &span.cdmsf_sec0, &span.cdmsf_frame0);
      fromFrames(end - 1, &span.cdmsf_min1, &span.cdmsf_sec1, &span.cdmsf_frame1);
      // Starting the interval here makes playState answer Playing for the first 250 ms without
      // asking the drive.
      mLastStatusQuery = Platform::getRealMilliseconds();
      return succeeded(::ioctl(mFile, CDROMPLAYMSF, &span) == 0);
   }

   bool stop() override { return succeeded(::ioctl(mFile, CDROMSTOP) == 0); }

   bool readVolume(U32* value) override
   {
      cdrom_volctrl volume = {};
      if (!succeeded(::ioctl(mFile, CDROMVOLREAD, &volume) == 0))
         return false;
      // The drive's 0-255 onto the full 16-bit scale (255 is 65535).
      *value = U32(volume.channel0) * 257;
      return true;
   }

   bool writeVolume(U32 value) override
   {
      cdrom_volctrl volume = {};
      // The current settings are read first so that the channels not set below go back to the
      // drive unchanged.
      if (!succeeded(::ioctl(mFile, CDROMVOLREAD, &volume) == 0))
         return false;
      // The high byte undoes the scaling of readVolume: 128 is read as 32896, and 32896 >> 8 is
      // 128 again.
      volume.channel0 = volume.channel1 = U8(value >> 8);
      return succeeded(::ioctl(mFile, CDROMVOLCTRL, &volume) == 0);
   }

   PlayState playState() override
   {
      const U32 now = Platform::getRealMilliseconds();
      // Between queries the answer is Playing without an ioctl. The unsigned difference stays
      // right when the millisecond counter wraps round to 0.
      if (now - mLastStatusQuery < StatusIntervalMs)
         return PlayState::Playing;
      mLastStatusQuery = now;
      cdrom_subchnl status = {};
      status.cdsc_format = CDROM_MSF;
      // A failed query ends the play but is not recorded for errorText.
      if (::ioctl(mFile, CDROMSUBCHNL, &status) != 0)
         return PlayState::Ended;
      switch (status.cdsc_audiostatus)
      {
      case CDROM_AUDIO_PLAY:
      case CDROM_AUDIO_PAUSED:
      // A drive that reports no status counts as still playing, so its silence does not end the
      // track.
      case CDROM_AUDIO_NO_STATUS:
         return PlayState::Playing;
      case CDROM_AUDIO_COMPLETED:
         return PlayState::Completed;
      default:
         return PlayState::Ended;
      }
   }

   const char* errorText() const override { return mError.empty() ? nullptr : mError.c_str(); }

private:
   /// Records the system's reason when `ok` is false; returns `ok`.
   bool succeeded(bool ok)
   {
      if (!ok)
         mError = std::strerror(errno);
      // The message of an earlier failure stays in mError after a success, so errorText has
      // meaning only right after a call that failed.
      return ok;
   }

   bool readHeader(cdrom_tochdr* header) { return succeeded(::ioctl(mFile, CDROMREADTOCHDR, header) == 0); }

   bool readTrackStart(U32 number, U32* frames)
   {
      cdrom_tocentry entry = {};
      entry.cdte_track = U8(number);
      entry.cdte_format = CDROM_MSF;
      if (!succeeded(::ioctl(mFile, CDROMREADTOCENTRY, &entry) == 0))
         return false;
      *frames = toFrames(entry.cdte_addr.msf);
      return true;
   }

   std::string mPath;
   int mFile = -1;
   std::string mError;
   U32 mLastStatusQuery = 0;
};

bool isDriveName(const char* name)
{
   return std::strncmp(name, "cdrom", 5) == 0 || std::strncmp(name, "sr", 2) == 0;
}
} // namespace

namespace RedBook
{
std::vector<std::string> listDrivePaths(const char* directory)
{
   std::vector<std::string> names;
   // A directory that cannot be opened leaves the list empty.
   if (DIR* dir = ::opendir(directory))
   {
      while (const dirent* entry = ::readdir(dir))
         if (isDriveName(entry->d_name))
            names.emplace_back(entry->d_name);
      ::closedir(dir);
   }
   // readdir gives no fixed order; sorting keeps the device indices steady and decides which name
   // of a drive is kept.
   std::sort(names.begin(), names.end());

   std::vector<std::string> paths;
   std::vector<dev_t> drives;
   for (const std::string& name : names)
   {
      const std::string path = std::string(directory) + "/" + name;
      struct stat info;
      if (::stat(path.c_str(), &info) != 0 || !S_ISBLK(info.st_mode))
         continue;
      // stat follows links, so a link "cdrom" to "sr0" has the same device number as its target.
      // "cdrom" sorts first and is kept, and "sr0" is skipped.
      if (std::find(drives.begin(), drives.end(), info.st_rdev) != drives.end())
         continue;
      drives.push_back(info.st_rdev);
      paths.push_back(path);
   }
   return paths;
}

RedBookDevice* createLinuxDriveDevice(const char* path)
{
   return new RedBookDriveDevice(path, new LinuxRedBookDrive(path));
}
} // namespace RedBook
