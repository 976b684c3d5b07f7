/*
 * Gives scripts a text file that is either read from memory or written through a stream. Both ways
 * of opening first close whatever was open, so an object is in one mode at a time and a failed
 * open still loses the earlier file. Reading cuts the buffer into lines in place as the position
 * moves on.
 */
#include "console/core/fileObject.h"

#include "console/console.h"
#include "core/resManager.h"
#include "core/stream.h"
#include "platform/platform.h"

IMPLEMENT_CONOBJECT(FileObject);

namespace
{
constexpr U32 MaxFileNameLength = 1024;
}

FileObject::FileObject() = default;

FileObject::~FileObject()
{
   Platform::free(mFileBuffer);
}

bool FileObject::expandName(char* out, U32 size, const char* fileName)
{
   return Con::expandScriptFilename(out, size, fileName ? fileName : "");
}

void FileObject::closeFile()
{
   mStream.close();
   Platform::free(mFileBuffer);
   mFileBuffer = nullptr;
   mBufferSize = 0;
   // Size and position both at zero make atEnd true.
   mCurPos = 0;
}

bool FileObject::readWholeFile(const char* fileName)
{
   char name[MaxFileNameLength];
   bool expanded = expandName(name, sizeof(name), fileName);
   // Expansion comes first because fileName may be a line from nextLine, whose text this call
   // frees.
   closeFile();
   if (!expanded || !gResourceManager)
      return false;
   Stream* stream = gResourceManager->openStream(name);
   if (!stream)
      return false;

   // A file that shrank since it was scanned gives only what is really there.
   U32 size = 0;
   U8* buffer = reinterpret_cast<U8*>(readWholeStream(*stream, gResourceManager->getSize(name), name, &size));
   gResourceManager->closeStream(stream);
   if (!buffer)
      return false;

   mFileBuffer = buffer;
   mBufferSize = size;
   mCurPos = 0;
   return true;
}

bool FileObject::openWriteStream(const char* fileName, bool append)
{
   char name[MaxFileNameLength];
   bool expanded = expandName(name, sizeof(name), fileName);
   closeFile();
   if (!expanded || !gResourceManager ||
       !gResourceManager->openFileForWrite(mStream, name, append ? File::WriteAppend : File::Write))
      return false;
   if (append)
      mStream.setPosition(mStream.getStreamSize());
   return true;
}

const char* FileObject::nextLine()
{
   if (!mFileBuffer)
      return "";
   // Once everything is read this points at the terminating NUL, so the result is an empty string.
   char* line = (char*)mFileBuffer + mCurPos;
   while (mCurPos < mBufferSize)
   {
      U8 c = mFileBuffer[mCurPos];
      if (c == '\r')
      {
         mFileBuffer[mCurPos++] = 0;
         // For "a\r\nb" the CR at 1 becomes NUL, the LF at 2 is skipped and the next line starts
         // at 3.
         if (mCurPos < mBufferSize && mFileBuffer[mCurPos] == '\n')
            ++mCurPos;
         break;
      }
      if (c == '\n')
      {
         mFileBuffer[mCurPos++] = 0;
         break;
      }
      ++mCurPos;
   }
   return line;
}

void FileObject::appendLine(const char* text)
{
   // A stream that is not open for writing refuses the bytes and keeps its status.
   mStream.write(U32(Platform::strlen(text)), text);
   mStream.write(2, "\r\n");
}
