#pragma once
// FileObject: a text file for scripts. Opened for reading, the whole file is held in
// memory and handed out line by line (lines may end in CR LF, LF or a lone CR); opened
// for writing or appending, lines go out ending in CR LF. Writes go through the
// resource manager, so only names below a directory of the game's tree are writable.
#include "console/objects/simObject.h"
#include "core/fileStream.h"

class FileObject : public SimObject
{
   typedef SimObject Parent;

public:
   FileObject();
   ~FileObject() override;

   /// Reads the whole file into memory (closing whatever was open); false when it
   /// cannot be opened.
   bool readWholeFile(const char* fileName);
   /// Opens the file for writing, truncating it, or for appending after its last byte.
   bool openWriteStream(const char* fileName, bool append = false);
   /// True when every line has been read (and when nothing is open for reading).
   bool atEnd() const { return mCurPos == mBufferSize; }
   /// The next line, without its line break; "" when nothing is open for reading. The
   /// text lives in the read buffer until the file is closed or reopened.
   const char* nextLine();
   /// Writes the text and CR LF; nothing happens unless the file is open for writing.
   void appendLine(const char* text);
   /// Closes the write stream (flushing it) and drops the read buffer.
   void closeFile();

   DECLARE_CONOBJECT(FileObject);

private:
   /// Expands "~/" and "./" forms against the running script; false when that fails.
   static bool expandName(char* out, U32 size, const char* fileName);

   U8* mFileBuffer = nullptr; ///< the whole file plus a terminating NUL
   U32 mBufferSize = 0;
   U32 mCurPos = 0;
   FileStream mStream;
};
