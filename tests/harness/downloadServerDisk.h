#pragma once
// The ghosting end's disk for file downloads inside one process, where both ends share
// the working directory: a file appears when the client asks for it (on its nth request)
// and goes as soon as the server opened it, so what the client then holds came through
// the download. It follows the console lines as they are printed.
#include "console/console.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace morvel::test
{
class DownloadServerDisk
{
public:
   DownloadServerDisk()
   {
      current() = this;
      Con::addConsumer(&DownloadServerDisk::consume);
   }
   ~DownloadServerDisk()
   {
      Con::removeConsumer(&DownloadServerDisk::consume);
      current() = nullptr;
   }
   DownloadServerDisk(const DownloadServerDisk&) = delete;
   DownloadServerDisk& operator=(const DownloadServerDisk&) = delete;

   /// A file the server has, put on the disk at the client's `onRequest`th request for it.
   void add(const std::string& name, const std::string& bytes, unsigned onRequest = 1)
   {
      mFiles[name] = File{bytes, "", onRequest, 0};
   }
   /// A file the server has, moved into place from `stashed` (made beforehand, so that
   /// putting it there costs nothing) at the client's next request for it.
   void addStashed(const std::string& name, const std::string& stashed)
   {
      mFiles[name] = File{"", stashed, 1, 0};
   }
   const std::string& bytes(const std::string& name) { return mFiles[name].bytes; }

private:
   struct File
   {
      std::string bytes;
      std::string stashed;
      unsigned onRequest;
      unsigned requests;
   };

   static DownloadServerDisk*& current()
   {
      static DownloadServerDisk* disk = nullptr;
      return disk;
   }

   static void consume(U32, const char* line)
   {
      const std::string text = line;
      for (auto& [name, file] : current()->mFiles)
      {
         if (text == "Sending request for file " + name && ++file.requests == file.onRequest)
         {
            if (const std::filesystem::path folder = std::filesystem::path(name).parent_path(); !folder.empty())
               std::filesystem::create_directories(folder);
            if (file.stashed.empty())
               std::ofstream(name, std::ios::binary) << file.bytes;
            else
               std::filesystem::rename(file.stashed, name);
         }
         else if (text == "Sending file '" + name + "'.")
            std::remove(name.c_str());
      }
   }

   std::map<std::string, File> mFiles;
};
} // namespace morvel::test
