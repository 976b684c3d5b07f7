// File download. When a ghost-always object cannot register because files are missing,
// the receiving end asks the ghosting end for them: a request names the missing files;
// the sender opens the first it serves, tells its size (connection message 5) and
// streams it in ordered chunks of at most 63 bytes, 32 in flight, one more for each
// acknowledged. The requester saves each completed file and asks for the next; once
// none is missing it loads the ghost-always objects again. Names come from the peer on
// both ends, so each one is checked before it is opened or written, and only files of
// the downloadable types are sent or saved.
#include "console/console.h"
#include "console/consoleTypes.h"
#include "core/bitStream.h"
#include "core/fileStream.h"
#include "core/resManager.h"
#include "core/safePath.h"
#include "core/stream.h"
#include "platform/platform.h"
#include "platform/platformFile.h"
#include "sim/netConnection.h"
#include "sim/netFileDownload.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace
{
constexpr S32 ChunkLengthBits = 6;
constexpr U32 ChunksInFlight = 32;
constexpr S32 RequestCountBits = 5;
/// Longest name a request carries (a packed string holds 255 bytes).
constexpr U32 MaxRequestNameLength = 255;
/// What the names of one request may take of a packet, in bits.
constexpr U32 RequestBudgetBits = 1000 * 8;

constexpr const char* DefaultDownloadTypes = ".wav .ogg .png .jpg .jpeg .jng .mng .bmp";
constexpr S32 DefaultMaxDownloadBytes = 64 * 1024 * 1024;

const char* gDownloadTypes = DefaultDownloadTypes;
S32 gMaxDownloadBytes = DefaultMaxDownloadBytes;

/// Files no setting makes downloadable: scripts and compiled scripts run when loaded,
/// and preferences, logs and journals may hold secrets.
constexpr const char* NeverServedTypes[] = {".cs", ".gui", ".mis", ".pbc", ".log", ".jrn"};
constexpr const char* PreferencesFolder = "prefs/";

/// The extension of the file's own name, with its dot ("" without one).
const char* extensionOf(const char* fileName)
{
   const char* base = std::strrchr(fileName, '/');
   const char* dot = std::strrchr(base ? base + 1 : fileName, '.');
   return dot ? dot : "";
}

/// Whether a blank-separated list names the extension, ignoring case.
bool listNamesExtension(const char* list, const char* extension)
{
   const size_t length = std::strlen(extension);
   for (const char* at = list; *at;)
   {
      while (*at == ' ' || *at == '\t')
         at++;
      const char* end = at;
      while (*end && *end != ' ' && *end != '\t')
         end++;
      if (size_t(end - at) == length && length > 0 && strncasecmp(at, extension, length) == 0)
         return true;
      at = end;
   }
   return false;
}
} // namespace

FileDownloadRequestEvent::FileDownloadRequestEvent(const std::vector<std::string>& names)
{
   U32 bits = 0;
   for (const std::string& name : names)
   {
      if (mCount == MaxNames)
         break;
      U8 scratch[512];
      BitStream measure(scratch, sizeof(scratch));
      measure.writeString(name.c_str());
      bits += measure.getCurPos();
      if (mCount > 0 && bits > RequestBudgetBits)
         break;
      std::strncpy(mNames[mCount], name.c_str(), sizeof(mNames[0]) - 1);
      Con::printf("Sending request for file %s", mNames[mCount]);
      mCount++;
   }
}

void FileDownloadRequestEvent::pack(NetConnection*, BitStream* stream)
{
   stream->writeInt(S32(mCount), RequestCountBits);
   for (U32 i = 0; i < mCount; i++)
      stream->writeString(mNames[i]);
}

void FileDownloadRequestEvent::unpack(NetConnection*, BitStream* stream)
{
   // Five bits hold at most MaxNames.
   mCount = U32(stream->readInt(RequestCountBits));
   for (U32 i = 0; i < mCount; i++)
      stream->readString(mNames[i]);
}

void FileDownloadRequestEvent::process(NetConnection* connection)
{
   // Only the ghosting end serves files, one at a time.
   if (!connection->hasGhostRecords())
   {
      Con::errorf("NetConnection: refusing a file request: this end sends no ghosts.");
      NetConnection::setPacketError("Invalid packet.");
      return;
   }
   if (connection->isSendingFile())
   {
      Con::warnf("NetConnection: ignoring a file request while a file is being sent.");
      return;
   }
   for (U32 i = 0; i < mCount; i++)
      if (connection->sendFile(mNames[i]))
         return;
   connection->sendFile(nullptr);
}

FileChunkEvent::FileChunkEvent(const U8* data, U32 length) : mLength(std::min(length, MaxLength))
{
   if (mLength)
      std::memcpy(mData, data, mLength);
}

void FileChunkEvent::pack(NetConnection*, BitStream* stream)
{
   stream->writeInt(S32(mLength), ChunkLengthBits);
   stream->write(mLength, mData);
}

void FileChunkEvent::unpack(NetConnection*, BitStream* stream)
{
   mLength = U32(stream->readInt(ChunkLengthBits));
   stream->read(mLength, mData);
}

void FileChunkEvent::process(NetConnection* connection)
{
   connection->chunkReceived(mData, mLength);
}

void FileChunkEvent::notifyDelivered(NetConnection* connection, bool madeIt)
{
   // Each chunk of the file that arrives makes room for one more; an empty chunk held
   // no place among them.
   if (madeIt && mLength > 0 && !connection->isRemoved())
      connection->sendNextChunk();
}

IMPLEMENT_CO_NETEVENT_V1(FileDownloadRequestEvent);
IMPLEMENT_CO_NETEVENT_V1(FileChunkEvent);

void NetConnection::downloadConsoleInit()
{
   gDownloadTypes = DefaultDownloadTypes;
   gMaxDownloadBytes = DefaultMaxDownloadBytes;
   Con::addVariable("pref::Net::DownloadTypes", TypeString, &gDownloadTypes);
   Con::addVariable("pref::Net::MaxDownloadBytes", TypeS32, &gMaxDownloadBytes);
}

const char* NetConnection::getUndownloadableReason(const char* fileName)
{
   if (const char* reason = getUnsafePathReason(fileName))
      return reason;
   if (std::strlen(fileName) > MaxRequestNameLength)
      return "the name is too long";
   if (!isInsideGameFolder(fileName))
      return "it is not inside a folder of the game";
   const char* top = fileName;
   while (top[0] == '/' || (top[0] == '.' && top[1] == '/'))
      top += top[0] == '/' ? 1 : 2;
   if (strncasecmp(top, PreferencesFolder, std::strlen(PreferencesFolder)) == 0)
      return "preferences are never downloaded";
   const char* extension = extensionOf(fileName);
   for (const char* never : NeverServedTypes)
      if (strcasecmp(extension, never) == 0)
         return "files of that type are never downloaded";
   if (!listNamesExtension(gDownloadTypes ? gDownloadTypes : "", extension))
      return "its type is not in $pref::Net::DownloadTypes";
   return nullptr;
}

//------------------------------------------------------------------------------
// The requesting end

void NetConnection::startMissingFileDownloads()
{
   Vector<char*> recorded;
   if (!gResourceManager || !gResourceManager->getMissingFileList(recorded))
      return;
   mMissingFiles.clear();
   for (char* name : recorded)
   {
      // The name came from an object the peer sent.
      if (const char* reason = getUndownloadableReason(name))
         Con::errorf("NetConnection: refusing to download '%s': %s.", name, reason);
      else
         mMissingFiles.push_back(name);
      Platform::free(name);
   }
   if (mMissingFiles.empty())
      return;
   std::strncpy(mFileError, mPacketError, sizeof(mFileError) - 1);
   mPacketError[0] = 0;
   mDownloadedFileCount = 0;
   sendNextFileRequest();
}

void NetConnection::sendNextFileRequest()
{
   while (!mMissingFiles.empty() && gResourceManager && gResourceManager->find(mMissingFiles.front().c_str()))
      mMissingFiles.erase(mMissingFiles.begin());
   if (mMissingFiles.empty())
      fileDownloadComplete();
   else
      queueEvent(new FileDownloadRequestEvent(mMissingFiles));
}

void NetConnection::fileDownloadComplete()
{
   if (!mGhostAlwaysSaveList.empty())
      loadGhostAlwaysObjects(mDownloadedFileCount > 0);
}

void NetConnection::handleDownloadMessage(U32 message, U32 size)
{
   if (message == SendNextDownloadRequest)
   {
      sendNextFileRequest();
      return;
   }
   // A size with nothing asked for is ignored, like a chunk.
   if (mMissingFiles.empty())
      return;
   if (size > U32(std::max(gMaxDownloadBytes, 0)))
   {
      Con::errorf("NetConnection: refusing the download of '%s': %u bytes is above $pref::Net::MaxDownloadBytes.",
                  mMissingFiles.front().c_str(), size);
      setPacketError("Invalid file chunk from server.");
      return;
   }
   mFileSize = size;
   mFileOffset = 0;
   mFileBuffer.assign(size, 0);
   // An empty file sends no chunk: it is complete now.
   if (size == 0)
      saveDownloadedFile();
}

void NetConnection::chunkReceived(const U8* data, U32 length)
{
   if (mMissingFiles.empty())
      return;
   if (length == 0)
   {
      // The sender does not have this one.
      mFileBuffer.clear();
      mFileBuffer.shrink_to_fit();
      mFileSize = mFileOffset = 0;
      mMissingFiles.erase(mMissingFiles.begin());
      return;
   }
   if (U64(mFileOffset) + length > mFileBuffer.size())
   {
      Con::errorf("NetConnection: a chunk of '%s' goes past its size of %u bytes.", mMissingFiles.front().c_str(),
                  mFileSize);
      setPacketError("Invalid file chunk from server.");
      return;
   }
   std::memcpy(mFileBuffer.data() + mFileOffset, data, length);
   mFileOffset += length;
   if (mFileOffset < mFileSize)
   {
      Con::executef(4, "onFileChunkReceived", mMissingFiles.front().c_str(), Con::getIntArg(S32(mFileOffset)),
                    Con::getIntArg(S32(mFileSize)));
      return;
   }
   saveDownloadedFile();
}

void NetConnection::saveDownloadedFile()
{
   const std::string name = mMissingFiles.front();
   Con::printf("Saving file %s.", name.c_str());
   // Written beside its place and moved there whole: a failed write leaves nothing
   // under the name.
   const std::string partial = name + ".part";
   FileStream stream;
   bool saved = gResourceManager && gResourceManager->prepareWritePath(name.c_str()) &&
                stream.open(partial.c_str(), File::Write);
   if (saved)
   {
      saved = stream.write(U32(mFileBuffer.size()), mFileBuffer.data());
      saved = stream.flush() && saved;
      stream.close();
      saved = saved && Platform::fileRename(partial.c_str(), name.c_str());
      if (!saved)
         Platform::fileDelete(partial.c_str());
   }
   mFileBuffer.clear();
   mFileBuffer.shrink_to_fit();
   mFileSize = mFileOffset = 0;
   if (!saved)
   {
      Con::errorf("NetConnection: could not save '%s'.", name.c_str());
      setPacketError("Couldn't open file downloaded by server.");
      return;
   }
   gResourceManager->registerWrittenFile(name.c_str());
   mMissingFiles.erase(mMissingFiles.begin());
   mDownloadedFileCount++;
   sendNextFileRequest();
}

//------------------------------------------------------------------------------
// The sending end

bool NetConnection::sendFile(const char* fileName)
{
   if (!fileName)
   {
      postControlMessage(SendNextDownloadRequest, 0, 0);
      return false;
   }
   if (const char* reason = getUndownloadableReason(fileName))
      Con::errorf("NetConnection: refusing to send '%s': %s.", fileName, reason);
   else if (gResourceManager)
      mSendingFile = gResourceManager->openStream(fileName);
   if (!mSendingFile)
   {
      Con::printf("No such file '%s'.", fileName);
      queueEvent(new FileChunkEvent(nullptr, 0));
      return false;
   }
   Con::printf("Sending file '%s'.", fileName);
   mFileSize = mSendingFile->getStreamSize();
   mFileOffset = 0;
   postControlMessage(FileDownloadSizeMessage, mFileSize, 0);
   for (U32 i = 0; i < ChunksInFlight && mSendingFile; i++)
      sendNextChunk();
   return true;
}

void NetConnection::sendNextChunk()
{
   if (!mSendingFile)
      return;
   const U32 length = std::min(mFileSize - std::min(mFileOffset, mFileSize), FileChunkEvent::MaxLength);
   U8 chunk[FileChunkEvent::MaxLength];
   if (length == 0 || !mSendingFile->read(length, chunk))
   {
      // An empty file, or one that went short (the peer's download then stays incomplete).
      closeSendingFile();
      return;
   }
   mFileOffset += length;
   // Closed at once after the last chunk: a request that follows it finds this end free.
   if (mFileOffset == mFileSize)
      closeSendingFile();
   queueEvent(new FileChunkEvent(chunk, length));
}

void NetConnection::closeSendingFile()
{
   if (mSendingFile && gResourceManager)
      gResourceManager->closeStream(mSendingFile);
   mSendingFile = nullptr;
}

void NetConnection::releaseDownloads()
{
   closeSendingFile();
   mMissingFiles.clear();
   mFileBuffer.clear();
   mFileBuffer.shrink_to_fit();
}
