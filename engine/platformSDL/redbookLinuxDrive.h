#pragma once
// CD drives of this machine, driven through the Linux CD-ROM ioctls.
#include "platformSDL/redbook.h"

#include <string>
#include <vector>

namespace RedBook
{
/// The CD drives among the entries of `directory` named "cdrom..." or "sr...": block
/// devices only, each drive once (under its first name in sorted order).
std::vector<std::string> listDrivePaths(const char* directory);
/// A device named by the drive's path.
RedBookDevice* createLinuxDriveDevice(const char* path);
} // namespace RedBook
