/*
 * Carries one write from open to commit or discard, with mOpen telling whether a temporary file
 * exists that still has to be removed.
 */
#include "core/replacingFileWriter.h"

#include "core/resManager.h"
#include "platform/platformFile.h"

ReplacingFileWriter::~ReplacingFileWriter()
{
   discard();
}

bool ReplacingFileWriter::open(const char* path)
{
   discard();
   if (!gResourceManager || !gResourceManager->prepareWritePath(path))
      return false;
   mPath = path;
   // Not registered with the resource manager: the name never outlives the write.
   mTemporaryPath = mPath + ".saving";
   mOpen = mStream.open(mTemporaryPath.c_str(), File::Write);
   return mOpen;
}

bool ReplacingFileWriter::commit()
{
   if (!mOpen)
      return false;
   const bool flushed = mStream.flush();
   // Closed before the rename, so the file is moved with its contents complete and no handle on
   // it.
   mStream.close();
   if (!flushed || !Platform::fileRename(mTemporaryPath.c_str(), mPath.c_str()))
   {
      discard();
      return false;
   }
   // Cleared only after the rename, so that a failure still lets discard delete the temporary
   // file.
   mOpen = false;
   gResourceManager->registerWrittenFile(mPath.c_str());
   return true;
}

void ReplacingFileWriter::discard()
{
   if (!mOpen)
      return;
   mStream.close();
   Platform::fileDelete(mTemporaryPath.c_str());
   mOpen = false;
}
