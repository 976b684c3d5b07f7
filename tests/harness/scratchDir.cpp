/*
 * Makes a uniquely named directory under the system's temporary path, moves the process into it
 * and back, and deletes it at the end. The working directory belongs to the whole process, so
 * nested users must leave in reverse order.
 */
#include "harness/scratchDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

ScratchDir::ScratchDir()
{
   std::string pattern = (std::filesystem::temp_directory_path() / "morvel-XXXXXX").string();
   // mkdtemp fills in the X's in place and returns null on failure, which leaves mPath empty.
   if (char* made = ::mkdtemp(pattern.data()))
      mPath = made;
}

ScratchDir::~ScratchDir()
{
   leave();
   std::error_code ignored;
   if (!mPath.empty())
      std::filesystem::remove_all(mPath, ignored);
}

void ScratchDir::enter()
{
   // A second enter() must not replace the way back with the scratch directory itself.
   if (mPreviousDir.empty())
      mPreviousDir = std::filesystem::current_path().string();
   std::filesystem::current_path(mPath);
}

void ScratchDir::leave()
{
   if (mPreviousDir.empty())
      return;
   std::filesystem::current_path(mPreviousDir);
   mPreviousDir.clear();
}

void ScratchDir::writeFile(const std::string& name, const std::string& contents) const
{
   std::filesystem::path full = std::filesystem::path(mPath) / name;
   std::filesystem::create_directories(full.parent_path());
   std::ofstream out(full, std::ios::binary);
   out << contents;
}

std::string ScratchDir::readFile(const std::string& name) const
{
   std::ifstream in(std::filesystem::path(mPath) / name, std::ios::binary);
   // A file that can't be opened reads as an empty string.
   return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void ScratchDir::makeDir(const std::string& name) const
{
   std::filesystem::create_directories(std::filesystem::path(mPath) / name);
}
