#pragma once
// Reading zip archives: the records of the format and the archive's directory of
// members. Archives are untrusted input: every length, count and offset is checked
// against the record buffers and the archive's size, and a bad archive is refused
// as a whole with a console error.
#include "core/tVector.h"
#include "platform/types.h"

class Stream;

/// Longest member name the record readers hold.
static constexpr U32 ZipMaxNameLength = 1023;

struct ZipEndOfCentralDir
{
   static constexpr U32 Signature = 0x06054b50;
   static constexpr U32 Size = 22;

   U16 diskNumber = 0;
   U16 centralDirDisk = 0;
   U16 entriesOnDisk = 0;
   U16 totalEntries = 0;
   U32 centralDirSize = 0;
   U32 centralDirOffset = 0;
   U16 commentLength = 0;

   /// On success the stream is left behind the record and its comment; on failure
   /// its position is restored.
   bool read(Stream* stream);
};

struct ZipCentralDirHeader
{
   static constexpr U32 Signature = 0x02014b50;
   static constexpr U32 Size = 46;

   U16 versionMadeBy = 0;
   U16 versionNeeded = 0;
   U16 flags = 0;
   U16 compressionMethod = 0;
   U16 modTime = 0;
   U16 modDate = 0;
   U32 crc32 = 0;
   U32 compressedSize = 0;
   U32 uncompressedSize = 0;
   U16 nameLength = 0;
   U16 extraLength = 0;
   U16 commentLength = 0;
   U16 diskNumberStart = 0;
   U16 internalAttributes = 0;
   U32 externalAttributes = 0;
   U32 localHeaderOffset = 0;
   char name[ZipMaxNameLength + 1] = {};

   /// On success the stream is left behind the name, extra field and comment.
   bool read(Stream* stream);
};

struct ZipLocalFileHeader
{
   static constexpr U32 Signature = 0x04034b50;
   static constexpr U32 Size = 30;

   U16 versionNeeded = 0;
   U16 flags = 0;
   U16 compressionMethod = 0;
   U16 modTime = 0;
   U16 modDate = 0;
   U32 crc32 = 0;
   U32 compressedSize = 0;
   U32 uncompressedSize = 0;
   U16 nameLength = 0;
   U16 extraLength = 0;
   char name[ZipMaxNameLength + 1] = {};

   /// On success the stream is left at the member's data.
   bool read(Stream* stream);
};

/// One registered member.
struct ZipEntry
{
   enum Method : U32
   {
      Stored = 0,
      Deflated = 1,
   };

   const char* path;  ///< archive name without extension, then the member's folders (interned as spelled)
   const char* name;  ///< file name (interned as spelled)
   U32 localHeaderOffset;
   U32 uncompressedSize;
   U32 compressedSize;
   Method method;
};

class ZipDirectory
{
public:
   ZipDirectory() = default;
   ~ZipDirectory();
   ZipDirectory(const ZipDirectory&) = delete;
   ZipDirectory& operator=(const ZipDirectory&) = delete;

   /// Reads the directory of the archive file. Members are named below the archive's
   /// name without its extension. False (and nothing kept) for a damaged or
   /// unsupported archive.
   bool open(const char* archiveFileName);
   /// Reads the directory from a stream positioned anywhere; archiveName gives the
   /// members' names.
   bool read(Stream* stream, const char* archiveName);
   void clear();

   const char* getArchiveName() const { return mArchiveName; }
   const Vector<ZipEntry>& getEntries() const { return mEntries; }

private:
   bool readDirectory(Stream* stream);
   /// False when the member's name does not fit.
   bool addEntry(const ZipCentralDirHeader& header);

   char* mArchiveName = nullptr;
   Vector<ZipEntry> mEntries;
};
