/*
 * Tests the CD audio layer from its script functions down to the drive, mostly against a fake
 * drive. A RedBookDriveDevice wraps a RedBookDrive, while RedBook holds the devices, the current
 * one and the last error as global state, which the fixture resets. A test sets fields of a
 * FakeDriveState to decide what the drive reports, calls the script functions through the console,
 * then checks the result, the error text and the state. The last two tests use the Linux drive
 * code with paths that are not CD drives.
 */
#include "platformSDL/redbook.h"
#include "platformSDL/redbookDriveDevice.h"
#include "platformSDL/redbookLinuxDrive.h"

#include "harness/consoleHarness.h"

#include <cmath>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
/// What a fake drive does and what was done to it.
struct FakeDriveState
{
   bool openWorks = true;
   bool volumeWorks = true;
   // Null stands for a system that has no text for the error.
   const char* error = "Device or resource busy";
   U32 tracks = 3;
   // 0x4000 is 16384, and 16384 / 65535 is the 0.250004 that the volume test reads first.
   U32 volume = 0x4000;
   bool opened = false;
   // The track index counted from 0, or -1 when nothing plays.
   S32 playing = -1;
   RedBookDrive::PlayState state = RedBookDrive::PlayState::Playing;
};

class FakeDrive : public RedBookDrive
{
public:
   explicit FakeDrive(FakeDriveState& state) : s(state) {}
   // Stores and returns openWorks in one step, so a failed open leaves opened false.
   bool open() override { return s.opened = s.openWorks; }
   void close() override { s.opened = false; }
   bool readTrackCount(U32* count) override
   {
      *count = s.tracks;
      return true;
   }
   bool playTrack(U32 track) override
   {
      s.playing = S32(track);
      return true;
   }
   bool stop() override
   {
      s.playing = -1;
      return true;
   }
   bool readVolume(U32* value) override
   {
      *value = s.volume;
      return s.volumeWorks;
   }
   bool writeVolume(U32 value) override
   {
      // The value is stored even when the call reports failure.
      s.volume = value;
      return s.volumeWorks;
   }
   // Not tied to playing: only the test moves the state from Playing to Completed or Ended.
   PlayState playState() override { return s.state; }
   const char* errorText() const override { return s.error; }

private:
   // The state must outlive the drive, because closing a device writes to it and tests still read
   // it after RedBook::destroy().
   FakeDriveState& s;
};

class RedBookTest : public ::testing::Test
{
protected:
   RedBookTest()
   {
      morvel::test::startConsole();
      // The device list and the error text are global, so both are emptied before each test.
      RedBook::destroy();
      RedBook::setLastError("");
   }
   // Runs while the member drive still exists, since closing an open device restores the volume
   // through it.
   ~RedBookTest() override { RedBook::destroy(); }

   void addFakeDevice(const char* name, FakeDriveState& state)
   {
      RedBook::addDevice(new RedBookDriveDevice(name, new FakeDrive(state)));
   }

   /// Runs one script call and gives its result.
   static std::string call(const std::string& script) { return Con::evaluate(("return " + script + ";").c_str()); }
   static std::string lastError() { return RedBook::getLastError(); }

   FakeDriveState drive;
   morvel::test::ConsoleCapture capture;
};
} // namespace

TEST_F(RedBookTest, WithoutDevicesEveryCallFailsWithItsReason)
{
   struct Case
   {
      const char* script;
      const char* result;
      const char* error;
   };
   const Case cases[] = {
      {"redbookGetDeviceCount()", "0", ""},
      {"redbookOpen()", "0", "Failed to find device"},
      {"redbookOpen(\"/dev/sr0\")", "0", "Failed to find device"},
      {"redbookGetDeviceName(0)", "", "Invalid device index"},
      {"redbookClose()", "0", "No device is currently open"},
      {"redbookPlay(0)", "0", "No device is currently open"},
      {"redbookStop()", "0", "No device is currently open"},
      {"redbookGetTrackCount()", "0", "No device is currently open"},
      {"redbookGetVolume()", "0", "No device is currently open"},
      {"redbookSetVolume(1)", "0", "No device is currently open"},
   };
   for (const Case& c : cases)
   {
      // Reset for each case, so an empty expected error shows that the call set none.
      RedBook::setLastError("");
      EXPECT_EQ(call(c.script), c.result) << c.script;
      EXPECT_EQ(lastError(), c.error) << c.script;
   }
   EXPECT_FALSE(capture.contains("redbook")) << "failures print nothing";
}

TEST_F(RedBookTest, DevicesAreFoundByIndexAndByNameInAnyCase)
{
   // This local is gone before the fixture's destructor calls RedBook::destroy(), so its device is
   // closed within the test.
   FakeDriveState second;
   addFakeDevice("/dev/cdrom", drive);
   addFakeDevice("/dev/sr1", second);

   EXPECT_EQ(call("redbookGetDeviceCount()"), "2");
   EXPECT_EQ(call("redbookGetDeviceName(1)"), "/dev/sr1");
   // Negative indexes read as large unsigned ones.
   EXPECT_EQ(call("redbookGetDeviceName(-1)"), "");
   EXPECT_EQ(lastError(), "Invalid device index");

   // Without a name the first device added is opened.
   EXPECT_EQ(call("redbookOpen()"), "1");
   EXPECT_TRUE(drive.opened);
   // The successful open also clears the error left by the failed name lookup.
   EXPECT_EQ(lastError(), "");

   // Opening another device closes the current one first.
   EXPECT_EQ(call("redbookOpen(\"/DEV/SR1\")"), "1");
   EXPECT_FALSE(drive.opened);
   EXPECT_TRUE(second.opened);
   EXPECT_EQ(call("redbookClose()"), "1");
   EXPECT_FALSE(second.opened);
   EXPECT_EQ(RedBook::getCurrentDevice(), nullptr);

   EXPECT_FALSE(RedBook::open(nullptr));
   EXPECT_EQ(lastError(), "Invalid device name");
}

TEST_F(RedBookTest, FailedOpensGiveTheSystemsReason)
{
   addFakeDevice("/dev/sr0", drive);
   drive.openWorks = false;
   EXPECT_EQ(call("redbookOpen()"), "0");
   EXPECT_EQ(lastError(), "Device or resource busy");
   // The device is current even though its open failed.
   EXPECT_NE(RedBook::getCurrentDevice(), nullptr);

   // With no text from the drive, a fixed one takes its place, so a failed open still has a
   // reason.
   drive.error = nullptr;
   EXPECT_EQ(call("redbookOpen()"), "0");
   EXPECT_EQ(lastError(), "Failed to get MCI error string!");

   // A drive's text is cut to 255 characters, whereas setLastError replaces a text that is too
   // long.
   const std::string longText(600, 'x');
   drive.error = longText.c_str();
   EXPECT_EQ(call("redbookOpen()"), "0");
   EXPECT_EQ(lastError(), std::string(255, 'x'));

   drive.openWorks = true;
   // The second open goes to the device directly, because RedBook::open closes the current device
   // first and would not meet an open one.
   RedBookDevice* device = RedBook::getCurrentDevice();
   EXPECT_TRUE(device->open());
   EXPECT_FALSE(device->open());
   EXPECT_EQ(lastError(), "Device is already open.");
}

TEST_F(RedBookTest, PlayTakesTrackIndexesBelowTheCount)
{
   addFakeDevice("/dev/sr0", drive);
   ASSERT_EQ(call("redbookOpen()"), "1");
   RedBookDevice* device = RedBook::getCurrentDevice();

   EXPECT_EQ(call("redbookGetTrackCount()"), "3");
   EXPECT_EQ(call("redbookPlay(0)"), "1");
   EXPECT_EQ(drive.playing, 0);
   EXPECT_EQ(call("redbookPlay(2)"), "1");
   EXPECT_EQ(drive.playing, 2);
   // With 3 tracks the last index is 2. A negative or huge number must be refused as well, not
   // turned into a low track index.
   for (const char* track : {"3", "-1", "99999999999"})
   {
      EXPECT_EQ(call(std::string("redbookPlay(") + track + ")"), "0") << track;
      EXPECT_EQ(lastError(), "Track index is out of range") << track;
   }
   // The refused calls left the playing track alone.
   EXPECT_EQ(drive.playing, 2);
   EXPECT_EQ(call("redbookStop()"), "1");
   EXPECT_EQ(drive.playing, -1);

   // Calls on the device itself reach its own check, whose text differs from the "No device is
   // currently open" of the script functions.
   EXPECT_TRUE(device->close());
   for (bool ok : {device->play(0), device->stop(), device->close()})
   {
      EXPECT_FALSE(ok);
      EXPECT_EQ(lastError(), "Device has not been acquired");
   }
}

TEST_F(RedBookTest, VolumeIsClampedAndTheOpeningVolumeComesBack)
{
   addFakeDevice("/dev/sr0", drive);
   ASSERT_EQ(call("redbookOpen()"), "1");
   EXPECT_EQ(call("redbookGetVolume()"), "0.250004");

   struct Case
   {
      const char* volume;
      U32 driveValue;
      const char* readBack;
   };
   // The drive values fit a scale of 65536 with the fraction dropped and 65535 as the top: 0.5
   // gives 32768, and -0.00001 gives -0.66, which becomes 0. A volume of -1 ends at full, not at
   // silence. Reading divides by 65535, so 32768 comes back as 0.500008.
   const Case cases[] = {
      {"2", 65535, "1"}, {"-1", 65535, "1"}, {"1", 65535, "1"}, {"0.5", 32768, "0.500008"},
      {"0", 0, "0"},     {"-0.00001", 0, "0"},
   };
   for (const Case& c : cases)
   {
      EXPECT_EQ(call(std::string("redbookSetVolume(") + c.volume + ")"), "1") << c.volume;
      EXPECT_EQ(drive.volume, c.driveValue) << c.volume;
      EXPECT_EQ(call("redbookGetVolume()"), c.readBack) << c.volume;
   }
   // NaN and 1e30 have no integer equivalent, so they need a fixed result, which is full volume.
   // 0.99999 gives 65535.3 and loses only its fraction.
   EXPECT_EQ(RedBookDriveDevice::volumeToDriveValue(std::nanf("")), 65535u);
   EXPECT_EQ(RedBookDriveDevice::volumeToDriveValue(1e30f), 65535u);
   EXPECT_EQ(RedBookDriveDevice::volumeToDriveValue(0.99999f), 65535u);

   EXPECT_EQ(call("redbookClose()"), "1");
   // The last case left the drive at 0; closing writes back the value found when the device was
   // opened.
   EXPECT_EQ(drive.volume, 0x4000u);

   // Shutting down closes an open device the same way.
   ASSERT_EQ(call("redbookOpen()"), "1");
   EXPECT_EQ(call("redbookSetVolume(1)"), "1");
   RedBook::destroy();
   EXPECT_FALSE(drive.opened);
   EXPECT_EQ(drive.volume, 0x4000u);
}

TEST_F(RedBookTest, ADriveWithoutVolumeOpensAndFailsOnlyWhenTheVolumeIsUsed)
{
   addFakeDevice("/dev/sr0", drive);
   // Set before the open, because that is when the device first reads the volume. The open still
   // succeeds without an error, which appears only at the first volume call.
   drive.volumeWorks = false;
   EXPECT_EQ(call("redbookOpen()"), "1");
   EXPECT_EQ(lastError(), "");
   EXPECT_EQ(call("redbookGetVolume()"), "0");
   EXPECT_EQ(lastError(), "Volume failed to initialize");
   EXPECT_EQ(call("redbookSetVolume(0.5)"), "0");
   EXPECT_EQ(lastError(), "Volume failed to initialize");
   EXPECT_EQ(call("redbookPlay(1)"), "1");
}

TEST_F(RedBookTest, ATrackPlayedToItsEndCallsTheScriptOnce)
{
   // The function appends its argument, so a second call would show as PlayFinishedPlayFinished.
   Con::evaluate("$finished = \"\"; function RedBookCallback(%what) { $finished = $finished @ %what; }");
   addFakeDevice("/dev/sr0", drive);
   ASSERT_EQ(call("redbookOpen()"), "1");
   ASSERT_EQ(call("redbookPlay(1)"), "1");

   RedBook::process();
   EXPECT_EQ(Con::getVariable("$finished"), std::string(""));
   drive.state = RedBookDrive::PlayState::Completed;
   // The first pass reports the end of the track; the second sees Completed again and must stay
   // silent.
   RedBook::process();
   RedBook::process();
   EXPECT_EQ(Con::getVariable("$finished"), std::string("PlayFinished"));

   // Stopped or failed plays do not call back.
   Con::setVariable("$finished", "");
   // The drive still reports Completed here, so it is the stop alone that keeps the callback from
   // running.
   ASSERT_EQ(call("redbookPlay(0)"), "1");
   ASSERT_EQ(call("redbookStop()"), "1");
   RedBook::process();
   drive.state = RedBookDrive::PlayState::Ended;
   ASSERT_EQ(call("redbookPlay(0)"), "1");
   // Seeing Ended finishes the watch on this play, so the later change to Completed no longer
   // calls back.
   RedBook::process();
   drive.state = RedBookDrive::PlayState::Completed;
   RedBook::process();
   EXPECT_EQ(Con::getVariable("$finished"), std::string(""));
   // Script functions outlast the test, so an empty one replaces the recorder.
   Con::evaluate("function RedBookCallback(%what) {}");
}

TEST_F(RedBookTest, ErrorTextsThatDoNotFitAreReplaced)
{
   // 1023 characters is the longest text kept, 1024 bytes with the terminating zero.
   RedBook::setLastError(std::string(1023, 'e').c_str());
   EXPECT_EQ(lastError(), std::string(1023, 'e'));
   RedBook::setLastError(std::string(1024, 'e').c_str());
   EXPECT_EQ(lastError(), "Invalid error string passed");
   RedBook::setLastError(nullptr);
   EXPECT_EQ(lastError(), "Invalid error string passed");
}

TEST(RedBookLinuxDrive, OnlyBlockDevicesWithDriveNamesAreListedOnce)
{
   ScratchDir dir;
   // The link has a drive's name but leads to a character device. The other two entries are a
   // plain file and a directory, so none of the three is a block device.
   ASSERT_EQ(::symlink("/dev/null", (dir / "sr0").c_str()), 0);
   dir.writeFile("cdrom9", "not a device");
   dir.makeDir("sr9");
   EXPECT_TRUE(RedBook::listDrivePaths(dir.path().c_str()).empty());
   EXPECT_TRUE(RedBook::listDrivePaths((dir / "missing").c_str()).empty());

   // Any block device stands in for a drive; two names of one drive list it once.
   struct stat info;
   if (::stat("/dev/loop0", &info) != 0 || !S_ISBLK(info.st_mode))
      GTEST_SKIP() << "no block device to stand in for a drive";
   for (const char* name : {"sr1", "cdrom", "loop0"})
      ASSERT_EQ(::symlink("/dev/loop0", (dir / name).c_str()), 0);
   // loop0 is not a drive name, and sr1 leads to the same device as cdrom, so cdrom alone is
   // listed although its link was made after sr1.
   EXPECT_EQ(RedBook::listDrivePaths(dir.path().c_str()), std::vector<std::string>{dir / "cdrom"});
}

TEST(RedBookLinuxDrive, AFileThatIsNoDriveFailsWithTheSystemsText)
{
   morvel::test::startConsole();
   RedBookDevice* missing = RedBook::createLinuxDriveDevice("/nonexistent/sr0");
   EXPECT_FALSE(missing->open());
   EXPECT_EQ(std::string(RedBook::getLastError()), "No such file or directory");
   // The device was never given to RedBook::addDevice, so the test deletes it.
   delete missing;

   RedBookDevice* notADrive = RedBook::createLinuxDriveDevice("/dev/null");
   // /dev/null opens like any file; only the first CD request on it is refused by the system.
   ASSERT_TRUE(notADrive->open());
   EXPECT_FALSE(notADrive->play(0));
   EXPECT_EQ(std::string(RedBook::getLastError()), "Inappropriate ioctl for device");
   F32 volume = 0;
   EXPECT_FALSE(notADrive->getVolume(&volume));
   EXPECT_EQ(std::string(RedBook::getLastError()), "Volume failed to initialize");
   delete notADrive;
}
