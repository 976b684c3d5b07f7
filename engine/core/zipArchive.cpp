/*
 * Turns the directory at the end of a zip archive into a list of its members. ZipDirectory::read
 * copies the archive's name, then readDirectory finds the end record, walks the central directory
 * it points to and hands each checked header to addEntry, which builds the full name and stores a
 * ZipEntry. The record readers share one pattern: fetch the fixed part in one read, decode it at
 * fixed offsets, then step over the variable parts. The walk reads no local header; an entry keeps
 * the offset of its own. A failure anywhere drops the entries and the name.
 */
#include "core/zipArchive.h"

#include "console/console.h"
#include "core/fileStream.h"
#include "core/stringTable.h"
#include "platform/platform.h"

#include <cstring>

namespace
{
U16 getU16(const U8* bytes)
{
   return (U16)(bytes[0] | bytes[1] << 8);
}

U32 getU32(const U8* bytes)
{
   // The casts come before the shifts so that a top byte of 0x80 or more is not shifted into the
   // sign bit of an int. The lowest byte comes first: 50 4b 01 02 gives 0x02014b50.
   return (U32)bytes[0] | (U32)bytes[1] << 8 | (U32)bytes[2] << 16 | (U32)bytes[3] << 24;
}

/// Reads a fixed-size record and checks its signature.
bool readRecord(Stream* stream, U8* bytes, U32 size, U32 signature)
{
   // The signature is the record's first four bytes, which is why the callers decode their fields
   // from offset 4 on.
   return stream->read(size, bytes) && stream->getStatus() == Stream::Ok && getU32(bytes) == signature;
}

/// Reads a name of length bytes into name (NUL-terminated); false when it does not fit.
bool readName(Stream* stream, U16 length, char* name)
{
   // The name buffers hold ZipMaxNameLength + 1 bytes, so a length of 1023 still leaves index 1023
   // for the terminator.
   if (length > ZipMaxNameLength)
      return false;
   name[length] = '\0';
   return length == 0 || (stream->read(length, name) && stream->getStatus() == Stream::Ok);
}

/// Moves to end when it lies within the stream.
bool skipTo(Stream* stream, U64 end)
{
   // Callers add up end in 64 bits, so a sum past 4 GB is refused here instead of wrapping to a
   // small position.
   return end <= stream->getStreamSize() && stream->setPosition((U32)end);
}

/// Deflate expands by at most 1032 to 1; stored data keeps its size.
bool sizesArePlausible(const ZipCentralDirHeader& header)
{
   if (header.compressionMethod == 0)
      return header.compressedSize == header.uncompressedSize;
   // 100 compressed bytes may declare up to 100 * 1032 + 1024 = 104224. The product needs 64 bits
   // because 1032 times a U32 can overflow.
   if (header.compressionMethod == 8)
      return header.uncompressedSize <= (U64)header.compressedSize * 1032 + 1024;
   // Other methods pass because addEntry leaves such members out; a false here would refuse the
   // whole archive.
   return true;
}

bool fail(Stream* stream, U32 start)
{
   stream->setPosition(start);
   return false;
}
}

bool ZipEndOfCentralDir::read(Stream* stream)
{
   U32 start = stream->getPosition();
   U8 bytes[Size];
   if (!readRecord(stream, bytes, Size, Signature))
      return fail(stream, start);
   diskNumber = getU16(bytes + 4);
   centralDirDisk = getU16(bytes + 6);
   entriesOnDisk = getU16(bytes + 8);
   totalEntries = getU16(bytes + 10);
   centralDirSize = getU32(bytes + 12);
   centralDirOffset = getU32(bytes + 16);
   commentLength = getU16(bytes + 20);
   if (commentLength && !skipTo(stream, (U64)start + Size + commentLength))
      return fail(stream, start);
   return true;
}

bool ZipCentralDirHeader::read(Stream* stream)
{
   U32 start = stream->getPosition();
   U8 bytes[Size];
   if (!readRecord(stream, bytes, Size, Signature))
      return fail(stream, start);
   versionMadeBy = getU16(bytes + 4);
   versionNeeded = getU16(bytes + 6);
   flags = getU16(bytes + 8);
   compressionMethod = getU16(bytes + 10);
   modTime = getU16(bytes + 12);
   modDate = getU16(bytes + 14);
   crc32 = getU32(bytes + 16);
   compressedSize = getU32(bytes + 20);
   uncompressedSize = getU32(bytes + 24);
   nameLength = getU16(bytes + 28);
   extraLength = getU16(bytes + 30);
   commentLength = getU16(bytes + 32);
   diskNumberStart = getU16(bytes + 34);
   internalAttributes = getU16(bytes + 36);
   externalAttributes = getU32(bytes + 38);
   localHeaderOffset = getU32(bytes + 42);
   // The target is computed from start, so one jump passes both extra field and comment: a header
   // at 1000 with lengths 9, 4 and 0 ends at 1059.
   if (!readName(stream, nameLength, name) ||
       !skipTo(stream, (U64)start + Size + nameLength + extraLength + commentLength))
      return fail(stream, start);
   return true;
}

// A local header carries its own name and extra lengths, which can differ from the central
// directory's, so the start of the data is known only after reading this record.
bool ZipLocalFileHeader::read(Stream* stream)
{
   U32 start = stream->getPosition();
   U8 bytes[Size];
   if (!readRecord(stream, bytes, Size, Signature))
      return fail(stream, start);
   versionNeeded = getU16(bytes + 4);
   flags = getU16(bytes + 6);
   compressionMethod = getU16(bytes + 8);
   modTime = getU16(bytes + 10);
   modDate = getU16(bytes + 12);
   crc32 = getU32(bytes + 14);
   compressedSize = getU32(bytes + 18);
   uncompressedSize = getU32(bytes + 22);
   nameLength = getU16(bytes + 26);
   extraLength = getU16(bytes + 28);
   if (!readName(stream, nameLength, name) || !skipTo(stream, (U64)start + Size + nameLength + extraLength))
      return fail(stream, start);
   return true;
}

ZipDirectory::~ZipDirectory()
{
   clear();
}

void ZipDirectory::clear()
{
   Platform::free(mArchiveName);
   mArchiveName = nullptr;
   // The entries' strings are not freed, since they belong to the string table.
   mEntries.clear();
}

bool ZipDirectory::open(const char* archiveFileName)
{
   // Clearing first means that a null name or a file that does not open also leaves the directory
   // empty.
   clear();
   if (!archiveFileName)
      return false;
   FileStream stream;
   if (!stream.open(archiveFileName, File::Read))
      return false;
   return read(&stream, archiveFileName);
}

bool ZipDirectory::read(Stream* stream, const char* archiveName)
{
   clear();
   // The name must be in place before readDirectory runs: addEntry derives the members' paths from
   // it and the error messages print it.
   mArchiveName = Platform::strdup(archiveName);
   if (readDirectory(stream))
      return true;
   clear();
   return false;
}

bool ZipDirectory::readDirectory(Stream* stream)
{
   U32 start = stream->getPosition();
   U32 size = stream->getStreamSize();
   // The end record is looked for only in the last 22 bytes, so an archive with a comment behind
   // it is not accepted. Differing disk numbers or entry counts point to an archive split over
   // several disks, which is refused too.
   ZipEndOfCentralDir end;
   if (size < ZipEndOfCentralDir::Size || !stream->setPosition(size - ZipEndOfCentralDir::Size) ||
       !end.read(stream) || end.diskNumber != end.centralDirDisk || end.entriesOnDisk != end.totalEntries)
      return fail(stream, start);

   // The central directory must lie before its end record and hold every header.
   U64 directoryEnd = (U64)end.centralDirOffset + end.centralDirSize;
   // A header takes at least 46 bytes, so 3 entries need a directory of 138 bytes or more.
   if (directoryEnd > size - ZipEndOfCentralDir::Size ||
       (U64)end.totalEntries * ZipCentralDirHeader::Size > end.centralDirSize ||
       !stream->setPosition(end.centralDirOffset))
   {
      Con::errorf("ZipDirectory - '%s' has a damaged central directory.", mArchiveName);
      return fail(stream, start);
   }

   ZipCentralDirHeader header;
   for (U32 i = 0; i < end.totalEntries; ++i)
   {
      if (!header.read(stream) || stream->getPosition() > directoryEnd)
      {
         // header is reused, so after a failed signature nameLength is still the preceding
         // member's, which had passed; the message therefore appears only for a name that is
         // really too long.
         if (header.nameLength > ZipMaxNameLength)
            Con::errorf("ZipDirectory - '%s' has a member name longer than %u characters.", mArchiveName,
                        ZipMaxNameLength);
         mEntries.clear();
         return fail(stream, start);
      }
      // A member's data must lie inside the archive, before the central directory.
      if ((U64)header.localHeaderOffset + ZipLocalFileHeader::Size + header.compressedSize > end.centralDirOffset)
      {
         // Only the 30 fixed bytes of the local header are counted, as its name and extra lengths
         // are not known at this point.
         Con::errorf("ZipDirectory - '%s': member '%s' lies outside the archive.", mArchiveName, header.name);
         mEntries.clear();
         return fail(stream, start);
      }
      // Declared sizes must be what the data can hold, so readers sized by them stay bounded.
      if (!sizesArePlausible(header))
      {
         Con::errorf("ZipDirectory - '%s': member '%s' declares an impossible size.", mArchiveName, header.name);
         mEntries.clear();
         return fail(stream, start);
      }
      if (!addEntry(header))
      {
         Con::errorf("ZipDirectory - '%s': member name '%s' is too long.", mArchiveName, header.name);
         mEntries.clear();
         return fail(stream, start);
      }
   }
   stream->setPosition((U32)directoryEnd);
   return true;
}

bool ZipDirectory::addEntry(const ZipCentralDirHeader& header)
{
   // Measured on the text, because a stored name with a NUL inside is shorter than
   // header.nameLength.
   U32 nameLength = (U32)std::strlen(header.name);
   // Directory entries are not members.
   if (nameLength && header.name[nameLength - 1] == '/' && header.compressedSize == 0 &&
       header.uncompressedSize == 0)
      return true;

   // The full name: the archive's name without its extension, '/', the stored name.
   const char* dot = std::strrchr(mArchiveName, '.');
   // With archive "data/art.zip", member "tex/a.png" becomes "data/art/tex/a.png".
   U32 baseLength = dot ? (U32)(dot - mArchiveName) : (U32)std::strlen(mArchiveName);
   if (baseLength + 1 + nameLength > ZipMaxNameLength)
      return false;
   char fullName[ZipMaxNameLength + 1];
   std::memcpy(fullName, mArchiveName, baseLength);
   fullName[baseLength] = '/';
   // Runs to nameLength inclusive to copy the terminator. Backslashes become '/' so that the split
   // below finds the folders.
   for (U32 i = 0; i <= nameLength; ++i)
      fullName[baseLength + 1 + i] = header.name[i] == '\\' ? '/' : header.name[i];

   ZipEntry entry;
   if (header.compressionMethod == 8)
      entry.method = ZipEntry::Deflated;
   else if (header.compressionMethod == 0)
      entry.method = ZipEntry::Stored;
   else
      return true; // unsupported methods are not registered

   // A slash is always found, because one was written at baseLength. Cutting at the last one
   // leaves "data/art/tex" in fullName and "a.png" behind it.
   char* slash = std::strrchr(fullName, '/');
   *slash = '\0';
   // Interned because fullName is a local buffer, while the entry outlives this call.
   entry.path = StringTable->insert(fullName, true);
   entry.name = StringTable->insert(slash + 1, true);
   entry.localHeaderOffset = header.localHeaderOffset;
   entry.uncompressedSize = header.uncompressedSize;
   entry.compressedSize = header.compressedSize;
   mEntries.push_back(entry);
   return true;
}
