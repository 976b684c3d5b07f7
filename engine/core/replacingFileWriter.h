#pragma once
// Writes a file through a temporary file beside it, which takes the file's place only
// when the whole write succeeded: a failed save leaves the old file as it was.
#include "core/fileStream.h"

#include <string>

class ReplacingFileWriter
{
public:
   ReplacingFileWriter() = default;
   /// A writer that was not committed removes its temporary file.
   ~ReplacingFileWriter();
   ReplacingFileWriter(const ReplacingFileWriter&) = delete;
   ReplacingFileWriter& operator=(const ReplacingFileWriter&) = delete;

   /// Checks the path as the resource manager checks every written file and opens the
   /// temporary file; false when either fails.
   bool open(const char* path);
   Stream& stream() { return mStream; }
   /// Flushes the temporary file and moves it over the target, which the resource
   /// manager then knows; false (the temporary removed) when that fails.
   bool commit();

private:
   void discard();

   FileStream mStream;
   std::string mPath;
   std::string mTemporaryPath;
   bool mOpen = false;
};
