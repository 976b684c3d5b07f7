/*
 * Keeps an index of the files the game can read, loose or inside zip archives, and loads them into
 * cached, lock-counted instances. setModPaths fills the index by scanning directories and
 * archives, and find adds loose files it meets on disk later. Every entry sits in a hash
 * dictionary and a list of all resources, and an unlocked one with a cached instance may also sit
 * in the purge list. The order within a hash chain decides which of several entries with the same
 * name is used. load and unlock move entries out of and into the purge list, and purge deletes
 * what lies there.
 */
#include "core/resManager.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "core/crc.h"
#include "core/fileScan.h"
#include "core/fileStream.h"
#include "core/findMatch.h"
#include "core/resizeStream.h"
#include "core/safePath.h"
#include "core/stringTable.h"
#include "core/zipArchive.h"
#include "core/zipSubStream.h"
#include "platform/platform.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

ResourceManager* gResourceManager = nullptr;

namespace
{
/// Shared buffer of buildPath and the match functions.
char gFullNameBuffer[ResourceManager::MaxFullNameLength + 1];
/// Shared buffer of findMatches' names.
constexpr U32 MatchBufferSize = 16 * 1024;
char gMatchBuffer[MatchBufferSize];
/// The excluded-directory preference; bound to a script variable for the life of the
/// process (the binding outlives any one manager), so it holds text that is never freed.
const char* gExcludedDirectories = ResourceManager::DefaultExcludedDirectories;

// Installed by the constructor as the platform's loader callback. Without a manager there is no
// preference to apply, so the list is emptied.
void loadExcludedFromPreference()
{
   if (gResourceManager)
      gResourceManager->initExcludedDirectories();
   else
      Platform::clearExcludedDirectories();
}

bool hasExtension(const char* name, const char* extension)
{
   // Only the last dot counts: "a.zip.txt" has the extension ".txt".
   const char* dot = std::strrchr(name, '.');
   return dot && Platform::stricmp(dot, extension) == 0;
}

/// Names compare ignoring case; null (the working directory) only equals null.
bool sameName(const char* a, const char* b)
{
   return a == b || (a && b && Platform::stricmp(a, b) == 0);
}

void upperCase(char* text)
{
   // The cast matters for bytes above 127: toupper is undefined for negative values other than
   // EOF.
   for (; *text; ++text)
      *text = (char)std::toupper((unsigned char)*text);
}
}

// ---- ResourceObject --------------------------------------------------------------

const char* ResourceObject::getFullPath() const
{
   // The result lies in the buffer shared with buildPath and lasts only until the next call that
   // builds a name.
   return ResourceManager::buildPath(path, name);
}

bool ResourceObject::getFileTimes(FileTime* createTime, FileTime* modifyTime) const
{
   // Uses its own buffer, so a name the caller got from buildPath survives this call.
   char full[ResourceManager::MaxFullNameLength + 1];
   if (path)
      Platform::sprintf(full, sizeof(full), "%s/%s/%s", Platform::getCurrentDirectory(), path, name);
   else
      Platform::sprintf(full, sizeof(full), "%s/%s", Platform::getCurrentDirectory(), name);
   return Platform::getFileTimes(full, createTime, modifyTime);
}

// ---- ResourceDictionary ----------------------------------------------------------

ResourceDictionary::ResourceDictionary() : mBucketCount(InitialBuckets)
{
   // The trailing parentheses set every bucket to null, which the chain walks rely on.
   mBuckets = new ResourceObject*[mBucketCount]();
}

ResourceDictionary::~ResourceDictionary()
{
   delete[] mBuckets;
}

U32 ResourceDictionary::bucketOf(const char* path, const char* name) const
{
   // The string table's hash folds letter case, so every spelling meets in one bucket.
   U32 key = (path ? StringTableClass::hashString(path) * 31u : 0u) + StringTableClass::hashString(name);
   return key % mBucketCount;
}

// The entry goes to the head of its chain, ahead of others with the same name; callers that need
// another precedence follow up with pushBehind. The path and name pointers are stored as given, so
// the texts must outlive the entry.
void ResourceDictionary::insert(ResourceObject* object, const char* path, const char* name)
{
   object->path = path;
   object->name = name;
   ResourceObject*& head = mBuckets[bucketOf(path, name)];
   object->nextEntry = head;
   head = object;
   // Growth starts once entries outnumber buckets: with 10 buckets, the 11th entry leads to 21.
   if (++mEntryCount > mBucketCount)
      rehash(2 * mEntryCount - 1);
}

// All entries are first gathered in one list, then spread over the new buckets. Each pass reverses
// the order, so entries with the same name keep their relative order and the same one is still
// found first.
void ResourceDictionary::rehash(U32 newBucketCount)
{
   ResourceObject* all = nullptr;
   for (U32 i = 0; i < mBucketCount; ++i)
   {
      while (ResourceObject* object = mBuckets[i])
      {
         mBuckets[i] = object->nextEntry;
         object->nextEntry = all;
         all = object;
      }
   }
   delete[] mBuckets;
   mBucketCount = newBucketCount;
   mBuckets = new ResourceObject*[mBucketCount]();
   while (ResourceObject* object = all)
   {
      all = object->nextEntry;
      ResourceObject*& head = mBuckets[bucketOf(object->path, object->name)];
      object->nextEntry = head;
      head = object;
   }
}

ResourceObject* ResourceDictionary::find(const char* path, const char* name) const
{
   // The first match wins, so chain order alone settles whether a loose file or an archive member
   // of the same name is returned.
   for (ResourceObject* object = mBuckets[bucketOf(path, name)]; object; object = object->nextEntry)
      if (sameName(object->path, path) && sameName(object->name, name))
         return object;
   return nullptr;
}

// Also compares the archive, so members with the same name in two archives count as different
// entries.
ResourceObject* ResourceDictionary::find(const char* path, const char* name, const char* zipPath,
                                         const char* zipName) const
{
   for (ResourceObject* object = mBuckets[bucketOf(path, name)]; object; object = object->nextEntry)
      if (sameName(object->path, path) && sameName(object->name, name) && sameName(object->zipPath, zipPath) &&
          sameName(object->zipName, zipName))
         return object;
   return nullptr;
}

void ResourceDictionary::unlinkFromBucket(ResourceObject* object)
{
   // The bucket is computed again from path and name, so these must not change while the entry is
   // in the dictionary. An entry that is not in the chain is left alone.
   for (ResourceObject** link = &mBuckets[bucketOf(object->path, object->name)]; *link; link = &(*link)->nextEntry)
   {
      if (*link == object)
      {
         *link = object->nextEntry;
         object->nextEntry = nullptr;
         return;
      }
   }
}

// Moves an entry behind the leading run of entries that carry a flag in mask. With a chain of
// File, VolumeBlock and the mask File, the entry lands between the two: the loose file still wins,
// but the archive member is now hidden by it.
void ResourceDictionary::pushBehind(ResourceObject* object, U32 mask)
{
   unlinkFromBucket(object);
   ResourceObject** link = &mBuckets[bucketOf(object->path, object->name)];
   while (*link && ((*link)->flags & mask))
      link = &(*link)->nextEntry;
   object->nextEntry = *link;
   *link = object;
}

void ResourceDictionary::remove(ResourceObject* object)
{
   unlinkFromBucket(object);
   // The entry itself is not deleted; freeResource does that.
   --mEntryCount;
}

// ---- ResourceManager: life ---------------------------------------------------------

void ResourceManager::create()
{
   // A second call keeps the existing manager and its entries.
   if (gResourceManager)
      return;
   gResourceManager = new ResourceManager();
   gExcludedDirectories = DefaultExcludedDirectories;
   Con::addVariable("Pref::ResourceManager::excludedDirectories", TypeString, &gExcludedDirectories);
}

void ResourceManager::destroy()
{
   // The global is cleared after the delete, so code run from the destructor still sees the
   // manager.
   delete gResourceManager;
   gResourceManager = nullptr;
}

ResourceManager::ResourceManager()
{
   // The head is a sentinel in a circular list: an empty list points to itself, and linking needs
   // no null checks.
   mPurgeHead.next = mPurgeHead.prev = &mPurgeHead;
   Platform::setExcludedDirectoryLoader(&loadExcludedFromPreference);
}

ResourceManager::~ResourceManager()
{
   purge();
   Platform::setExcludedDirectoryLoader(nullptr);
   // What purge left behind goes now, locked entries included, so no pointer to an entry or its
   // instance may be used after this.
   while (ResourceObject* object = mResourceHead.nextResource)
   {
      delete object->mInstance;
      object->mInstance = nullptr;
      freeResource(object);
   }
   while (ExtensionEntry* entry = mExtensions)
   {
      mExtensions = entry->next;
      delete entry;
   }
   clearMissingFileList();
   Platform::free(mModPaths);
}

// ---- Create functions -------------------------------------------------------------

const char* ResourceManager::registerExtension(const char* nameWithExtension, CreateFunction fn)
{
   // Only the part from the last dot is kept, so "shape.dts" registers ".dts". New entries go to
   // the front of the list, so a later registration of the same extension takes over from the
   // earlier one.
   const char* dot = nameWithExtension ? std::strrchr(nameWithExtension, '.') : nullptr;
   if (!dot)
      return nullptr;
   ExtensionEntry* entry = new ExtensionEntry{ StringTable->insert(dot), fn, mExtensions };
   mExtensions = entry;
   return entry->extension;
}

ResourceManager::CreateFunction ResourceManager::getCreateFunction(const char* name) const
{
   const char* dot = name ? std::strrchr(name, '.') : nullptr;
   if (!dot)
      return nullptr;
   for (const ExtensionEntry* entry = mExtensions; entry; entry = entry->next)
      if (Platform::stricmp(entry->extension, dot) == 0)
         return entry->create;
   return nullptr;
}

// ---- Lookup ----------------------------------------------------------------------

void ResourceManager::splitPath(const char* fullPath, const char** path, const char** name)
{
   // "a/b/c.txt" becomes "a/b" and "c.txt", while "c.txt" gets a null path. The texts are interned
   // in the string table, so the entry can keep the pointers.
   const char* slash = std::strrchr(fullPath, '/');
   if (!slash)
   {
      *path = nullptr;
      *name = StringTable->insert(fullPath, true);
      return;
   }
   *path = StringTable->insertn(fullPath, (S32)(slash - fullPath), true);
   *name = StringTable->insert(slash + 1, true);
}

// Each call overwrites the previous result, so a caller that needs the name across another lookup
// has to copy it, as scanZip does.
const char* ResourceManager::buildPath(const char* path, const char* name)
{
   if (path)
      Platform::sprintf(gFullNameBuffer, sizeof(gFullNameBuffer), "%s/%s", path, name);
   else
      Platform::sprintf(gFullNameBuffer, sizeof(gFullNameBuffer), "%s", Platform::textOrNull(name));
   return gFullNameBuffer;
}

ResourceObject* ResourceManager::newEntry(const char* path, const char* name)
{
   // New entries go in right behind the list head, so walks over all resources see the newest
   // first. The head counts as their predecessor, which lets freeResource unlink without a check
   // on prevResource.
   ResourceObject* object = new ResourceObject();
   object->nextResource = mResourceHead.nextResource;
   if (object->nextResource)
      object->nextResource->prevResource = object;
   object->prevResource = &mResourceHead;
   mResourceHead.nextResource = object;
   mDictionary.insert(object, path, name);
   return object;
}

ResourceObject* ResourceManager::createResource(const char* path, const char* name)
{
   // An entry with this name is reused whatever its flags, even an archive member. Callers
   // therefore set flags, offset and sizes themselves afterwards.
   if (ResourceObject* existing = mDictionary.find(path, name))
      return existing;
   return newEntry(path, name);
}

ResourceObject* ResourceManager::createZipResource(const char* path, const char* name, const char* zipPath,
                                                   const char* zipName)
{
   // Scanning the same archive again finds its old entries here and does not double them.
   if (ResourceObject* existing = mDictionary.find(path, name, zipPath, zipName))
      return existing;
   ResourceObject* object = newEntry(path, name);
   object->zipPath = zipPath;
   object->zipName = zipName;
   return object;
}

// Takes the entry out of the purge list, the dictionary and the resource list before deleting it.
// It does not touch mInstance, so callers delete that first or call this only when there is none.
void ResourceManager::freeResource(ResourceObject* object)
{
   unlinkPurge(object);
   mDictionary.remove(object);
   object->prevResource->nextResource = object->nextResource;
   if (object->nextResource)
      object->nextResource->prevResource = object->prevResource;
   delete object;
}

// Asks the dictionary first and the disk second, so a loose file created after the scan is still
// found and registered. A name found in neither place goes to logMissingFile; one that is null or
// too long returns null unlogged.
ResourceObject* ResourceManager::find(const char* fullPath)
{
   if (!fullPath || std::strlen(fullPath) > MaxFullNameLength)
      return nullptr;
   // Looked up without interning: a miss must not grow the string table.
   char lookup[MaxFullNameLength + 1];
   std::strcpy(lookup, fullPath);
   char* slash = std::strrchr(lookup, '/');
   if (slash)
      *slash = '\0';
   if (ResourceObject* object = mDictionary.find(slash ? lookup : nullptr, slash ? slash + 1 : lookup))
      return object;

   if (Platform::isFile(fullPath))
   {
      // Registered with the spelling on disk, found later in any case.
      char resolved[MaxFullNameLength + 1];
      if (!Platform::resolvePath(fullPath, resolved, sizeof(resolved)))
         return nullptr;
      const char* path;
      const char* name;
      splitPath(resolved, &path, &name);
      ResourceObject* object = createResource(path, name);
      // A loose file goes ahead of archive members with the same name, but behind loose files
      // already there.
      mDictionary.pushBehind(object, ResourceObject::File);
      object->flags = ResourceObject::File;
      object->fileOffset = 0;
      object->fileSize = object->compressedFileSize = (U32)Platform::getFileSize(fullPath);
      return object;
   }
   logMissingFile(fullPath);
   return nullptr;
}

U32 ResourceManager::getSize(const char* fullPath)
{
   ResourceObject* object = find(fullPath);
   // 0 stands for a missing file as well as an empty one.
   return object ? object->fileSize : 0;
}

const char* ResourceManager::getPathOf(const char* fullPath)
{
   ResourceObject* object = find(fullPath);
   // Null means either that nothing was found or that the file lies in the working directory.
   return object ? object->path : nullptr;
}

// Returns one match per call; passing it back as after continues the walk behind it. fullName
// points into buildPath's shared buffer, so it must be used or copied before the next call.
ResourceObject* ResourceManager::findMatch(const char* pattern, const char** fullName, ResourceObject* after)
{
   char upperPattern[MaxFullNameLength + 1];
   char upperName[MaxFullNameLength + 1];
   if (!pattern || std::strlen(pattern) > MaxFullNameLength)
      return nullptr;
   // Both sides are raised to upper case, which makes the match ignore case. The copies fit
   // because names longer than the buffer were turned away above.
   std::strcpy(upperPattern, pattern);
   upperCase(upperPattern);
   for (ResourceObject* object = after ? after->nextResource : mResourceHead.nextResource; object;
        object = object->nextResource)
   {
      const char* full = buildPath(object->path, object->name);
      std::strcpy(upperName, full);
      upperCase(upperName);
      if (wildcardMatch(upperPattern, upperName, false))
      {
         *fullName = full;
         return object;
      }
   }
   return nullptr;
}

S32 ResourceManager::findMatches(PatternMatchList* list)
{
   U32 used = 0;
   S32 matches = 0;
   for (ResourceObject* object = mResourceHead.nextResource; object; object = object->nextResource)
   {
      if (list->getMatches().size() >= list->getMaximum())
         break;
      // The name is copied to the free end of gMatchBuffer before it is tested. Only a match moves
      // used forward, so a rejected name is overwritten by the next one. "a/b.cs" takes 7 bytes
      // with its terminator.
      const char* full = buildPath(object->path, object->name);
      U32 length = (U32)std::strlen(full) + 1;
      // A name that no longer fits ends the whole search, even if shorter ones would follow.
      if (used + length > MatchBufferSize - 4)
         break;
      std::memcpy(gMatchBuffer + used, full, length);
      if (list->addIfMatch(gMatchBuffer + used, false))
      {
         used += length;
         ++matches;
      }
   }
   return matches;
}

// ---- Loading and locking ---------------------------------------------------------

void ResourceManager::linkPurge(ResourceObject* object)
{
   object->next = mPurgeHead.next;
   object->prev = &mPurgeHead;
   mPurgeHead.next->prev = object;
   mPurgeHead.next = object;
}

void ResourceManager::unlinkPurge(ResourceObject* object)
{
   // A null next marks an entry outside the purge list, so unlinking an entry that is not linked
   // does nothing. linkPurge has no such check, and callers must not link an entry twice.
   if (!object->next)
      return;
   object->prev->next = object->next;
   object->next->prev = object->prev;
   object->next = object->prev = nullptr;
}

// Opens the entry's data, sets its checksum and passes the stream to the create function for its
// extension. The stream is closed on every path after it was opened. The new instance is returned
// without being stored in the entry; load does the storing.
ResourceInstance* ResourceManager::construct(ResourceObject* object, bool computeCrc)
{
   Stream* stream = loadStream(object);
   if (!stream)
      return nullptr;
   const char* dot = std::strrchr(object->name, '.');
   // strstr looks for the extension inside the joined text, so ".dif" gets a checksum without
   // being asked for and ".png" does not. 0xFFFFFFFF is stored when none was computed.
   if (computeCrc || (dot && std::strstr(".ter.dif.dts", dot)))
      object->crc = computeCrc32OfStream(stream, 0xFFFFFFFF);
   else
      object->crc = 0xFFFFFFFF;

   CreateFunction create = getCreateFunction(object->name);
   if (!create)
   {
      Con::errorf("ResourceObject::construct: NULL resource create function for '%s'.", object->name);
      closeStream(stream);
      return nullptr;
   }
   ResourceInstance* instance = create(stream);
   if (instance)
      instance->mSourceResource = object;
   closeStream(stream);
   return instance;
}

// Returns the entry with one more lock, which the caller gives back through unlock. A cached
// instance is reused, otherwise construct makes one.
ResourceObject* ResourceManager::load(const char* fullPath, bool computeCrc)
{
   ResourceObject* object = find(fullPath);
   if (!object)
      return nullptr;
   // A cached instance may have been loaded without a checksum, so it is dropped and built again.
   // While someone holds a lock it has to stay, and the stored crc is left as it is.
   if (object->lockCount == 0 && computeCrc && object->mInstance)
   {
      delete object->mInstance;
      object->mInstance = nullptr;
   }
   // The lock is taken and the entry leaves the purge list before construct runs, so a purge
   // started by a create function cannot delete it.
   ++object->lockCount;
   unlinkPurge(object);
   if (object->mInstance)
      return object;
   object->mInstance = construct(object, computeCrc);
   if (object->mInstance)
      return object;
   --object->lockCount;
   return nullptr;
}

void ResourceManager::unlock(ResourceObject* object)
{
   // An unlock without a lock would link the entry twice.
   if (!object || object->lockCount <= 0)
      return;
   // Going from 2 to 1 changes nothing else; going from 1 to 0 queues the entry. The instance
   // stays cached until purge, so loading it again before then costs no file access.
   if (--object->lockCount == 0)
      linkPurge(object);
}

// Builds a fresh instance each time, past the cache and the lock count. The manager keeps no
// pointer to it, so it belongs to the caller, though construct does overwrite the entry's crc.
ResourceInstance* ResourceManager::loadInstance(const char* fullPath, bool computeCrc)
{
   ResourceObject* object = find(fullPath);
   return object ? construct(object, computeCrc) : nullptr;
}

// Places an instance made in memory under a name, as if it had been loaded. When false is returned
// the instance was not taken and still belongs to the caller.
bool ResourceManager::add(const char* fullPath, ResourceInstance* instance, bool locked)
{
   if (!fullPath || std::strlen(fullPath) > MaxFullNameLength)
      return false;
   const char* path;
   const char* name;
   splitPath(fullPath, &path, &name);
   ResourceObject* object = createResource(path, name);
   if (object->mInstance)
      return false;
   // Files on disk and archive members with the same name keep precedence over the added instance.
   mDictionary.pushBehind(object, ResourceObject::VolumeBlock | ResourceObject::File);
   object->mInstance = instance;
   if (instance)
      instance->mSourceResource = object;
   // The entry may already wait in the purge list; linking it again without this would corrupt the
   // list.
   unlinkPurge(object);
   if (locked)
      object->lockCount = 1;
   else
   {
      object->lockCount = 0;
      linkPurge(object);
   }
   return true;
}

void ResourceManager::purge()
{
   while (mPurgeHead.next != &mPurgeHead)
   {
      ResourceObject* object = mPurgeHead.next;
      // Unlinking comes first, so the list shrinks on every turn and the loop ends.
      unlinkPurge(object);
      delete object->mInstance;
      object->mInstance = nullptr;
      // An Added entry has no file to load from again, so it goes with its instance. The others
      // stay in the index for the next load.
      if (object->flags == ResourceObject::Added)
         freeResource(object);
   }
}

// ---- Streams ---------------------------------------------------------------------

Stream* ResourceManager::openStream(const char* fullPath)
{
   // A name that is not found passes through loadStream as null. The caller ends the stream with
   // closeStream, which also frees the archive stream below a filter.
   return loadStream(find(fullPath));
}

// Returns a plain file stream for a loose file. For an archive member it returns a filter over the
// opened archive: a window for stored data or an inflater for compressed data.
Stream* ResourceManager::loadStream(ResourceObject* object)
{
   if (!object)
      return nullptr;
   if (mEchoFileLoads)
      Con::printf("FILE ACCESS: %s/%s", Platform::textOrNull(object->path), object->name);

   if (object->flags == ResourceObject::File)
   {
      FileStream* stream = new FileStream();
      if (!stream->open(buildPath(object->path, object->name), File::Read))
      {
         delete stream;
         return nullptr;
      }
      // The size is taken again from the open file, since it may have changed after the scan and
      // registerWrittenFile leaves it at 0.
      object->fileSize = stream->getStreamSize();
      return stream;
   }
   if (object->flags != ResourceObject::VolumeBlock)
      return nullptr;

   // The unique_ptr closes the archive on every early return. It is released only once a filter is
   // ready to be handed out, and closeStream then deletes both.
   std::unique_ptr<FileStream> archive(new FileStream());
   ZipLocalFileHeader header;
   // fileOffset leads to the member's local header, and reading that leaves the archive positioned
   // where the member's data begins.
   if (!archive->open(buildPath(object->zipPath, object->zipName), File::Read) ||
       !archive->setPosition(object->fileOffset) || !header.read(archive.get()))
   {
      Con::errorf("ResourceManager::loadStream: '%s' Not in the zip! (%s/%s)", object->name, Platform::textOrNull(object->zipPath),
                  object->zipName);
      return nullptr;
   }
   // Method 0 is stored data, which needs no decoding. An empty member takes this path whatever
   // its method, as there is nothing to inflate.
   if (header.compressionMethod == 0 || object->fileSize == 0)
   {
      ResizeFilterStream* window = new ResizeFilterStream();
      window->attachStream(archive.get());
      // A window that does not fit would leave the whole archive readable; an empty
      // member whose data would start at the archive's very end gets an empty window.
      if (!window->setStreamOffset(archive->getPosition(), object->fileSize) &&
          !(object->fileSize == 0 && window->setStreamOffset(0, 0)))
      {
         Con::errorf("ResourceManager::loadStream: '%s' lies outside its zip (%s/%s)", object->name,
                     Platform::textOrNull(object->zipPath), object->zipName);
         delete window;
         return nullptr;
      }
      archive.release();
      return window;
   }
   // Method 8 is deflate; members packed in another way return null.
   if (header.compressionMethod == 8)
   {
      ZipSubRStream* inflater = new ZipSubRStream();
      if (!inflater->attachStream(archive.get()))
      {
         delete inflater;
         return nullptr;
      }
      inflater->setUncompressedSize(object->fileSize);
      archive.release();
      return inflater;
   }
   return nullptr;
}

void ResourceManager::closeStream(Stream* stream)
{
   if (FilterStream* filter = dynamic_cast<FilterStream*>(stream))
   {
      // The attached stream is fetched before detaching, which would lose it, and deleted after
      // the filter that read from it.
      Stream* attached = filter->getStream();
      filter->detachStream();
      delete filter;
      delete attached;
      return;
   }
   delete stream;
}

bool ResourceManager::isValidWriteFileName(const char* fullPath)
{
   return getUnsafePathReason(fullPath) == nullptr;
}

// The path is checked before the file is opened, and the file is registered only after opening
// succeeded, so a failure leaves no entry behind.
bool ResourceManager::openFileForWrite(FileStream& stream, const char* fullPath, File::AccessMode mode)
{
   if (!prepareWritePath(fullPath) || !stream.open(fullPath, mode))
      return false;
   registerWrittenFile(fullPath);
   return true;
}

bool ResourceManager::prepareWritePath(const char* fullPath)
{
   // Both checks come before createPath, so a refused name creates no folders.
   if (refuseUnsafePath("ResourceManager", "write", fullPath))
      return false;
   if (!isInsideGameFolder(fullPath))
   {
      Con::errorf("ResourceManager: cannot write '%s': written files go inside a folder of the game.", fullPath);
      return false;
   }
   Platform::createPath(fullPath);
   return true;
}

// Makes a freshly written file known under its spelling on disk. An archive member with the same
// name is turned into the loose file by clearing its zip names, so later reads get the written
// data. The size stays 0 until loadStream opens the file.
void ResourceManager::registerWrittenFile(const char* fullPath)
{
   char resolved[MaxFullNameLength + 1];
   if (!Platform::resolvePath(fullPath, resolved, sizeof(resolved)))
      return;
   const char* path;
   const char* name;
   splitPath(resolved, &path, &name);
   ResourceObject* object = createResource(path, name);
   object->flags = ResourceObject::File;
   object->zipPath = object->zipName = nullptr;
   object->fileOffset = 0;
   object->fileSize = object->compressedFileSize = 0;
}

bool ResourceManager::getCrc(const char* fullPath, U32* crc, U32 initial)
{
   ResourceObject* object = find(fullPath);
   // A locked entry is refused because its instance is deleted below, and the lock holder still
   // uses it. An Added entry has no bytes to read.
   if (!object || !(object->flags == ResourceObject::File || object->flags == ResourceObject::VolumeBlock) ||
       object->lockCount > 0)
      return false;
   unlinkPurge(object);
   delete object->mInstance;
   object->mInstance = nullptr;

   Stream* stream = loadStream(object);
   if (!stream)
      return false;
   // Piece by piece: a damaged archive may claim a size far beyond what it holds, and
   // only the bytes that really arrive count.
   constexpr U32 PieceSize = 4096;
   U8 piece[PieceSize];
   U32 value = initial;
   // A file of 10000 bytes is read in pieces of 4096, 4096 and 1808, each continuing from the
   // value before it.
   for (U32 done = 0; done < object->fileSize;)
   {
      const U32 start = stream->getPosition();
      const bool ok = stream->read(std::min(PieceSize, object->fileSize - done), piece);
      // The change in position tells how much a failed read still delivered. The limit to
      // PieceSize keeps the checksum inside piece.
      const U32 arrived = std::min(stream->getPosition() - start, PieceSize);
      value = computeCrc32(piece, S32(arrived), value);
      done += arrived;
      if (!ok || arrived == 0 || stream->getStatus() != Stream::Ok)
         break;
   }
   *crc = value;
   closeStream(stream);
   return true;
}

// ---- Mods and scans --------------------------------------------------------------

void ResourceManager::setExcludedDirectories(const char* names)
{
   // Goes through the bound script variable, so scripts and gExcludedDirectories see the same
   // text. It takes effect when initExcludedDirectories next runs.
   Con::setVariable("Pref::ResourceManager::excludedDirectories", names ? names : "");
}

const char* ResourceManager::getExcludedDirectories() const
{
   return gExcludedDirectories ? gExcludedDirectories : "";
}

void ResourceManager::initExcludedDirectories()
{
   Platform::clearExcludedDirectories();
   const char* cursor = getExcludedDirectories();
   // Splits the text at semicolons and skips empty pieces: "a;;b" excludes a and b.
   while (cursor && *cursor)
   {
      const char* end = std::strchr(cursor, ';');
      size_t length = end ? (size_t)(end - cursor) : std::strlen(cursor);
      if (length)
      {
         std::string name(cursor, length);
         Platform::addExcludedDirectory(name.c_str());
      }
      cursor = end ? end + 1 : nullptr;
   }
}

// Rebuilds the index in three passes: mark every entry as Added, let the scans mark again what
// they find, then free what is still Added. Entries that are found again survive with their cached
// instances.
void ResourceManager::setModPaths(U32 count, const char** paths)
{
   for (ResourceObject* object = mResourceHead.nextResource; object; object = object->nextResource)
      object->flags = ResourceObject::Added;
   initExcludedDirectories();

   std::string accepted;
   for (U32 i = 0; i < count; ++i)
   {
      const char* path = paths[i];
      bool isModDirectory = path && Platform::isSubDirectory(Platform::getCurrentDirectory(), path) &&
                            !Platform::isExcludedDirectory(path);
      // Tried even when the directory exists, so a mod may supply a folder, an archive or both.
      // One of them is enough to accept the path.
      bool hasModZip = path && setModZip(path);
      if (!isModDirectory && !hasModZip)
      {
         Con::errorf("setModPaths: invalid mod path directory name: '%s'", Platform::textOrNull(path));
         continue;
      }
      searchPath(path);
      if (!accepted.empty())
         accepted += ';';
      accepted += path;
   }
   // The exclusions are needed only while the scans above walk the disk.
   Platform::clearExcludedDirectories();

   // With no path accepted, the former mModPaths text stays and no entry is freed.
   if (accepted.empty())
      return;
   Platform::free(mModPaths);
   mModPaths = Platform::strdup(accepted.c_str());
   for (ResourceObject* object = mResourceHead.nextResource; object;)
   {
      // The successor is read first, as freeResource may delete the current entry.
      ResourceObject* next = object->nextResource;
      // An entry that still has an instance may be in use, so it stays as Added, and purge frees
      // it once it is unlocked.
      if (object->flags == ResourceObject::Added && !object->mInstance)
         freeResource(object);
      object = next;
   }
}

void ResourceManager::setModPaths(const char* semicolonList)
{
   std::string text(semicolonList ? semicolonList : "");
   if (text.size() > MaxModPathText)
      text.resize(MaxModPathText);
   std::vector<std::string> pieces;
   // "a;;b" gives a and b. The last piece sets start past the end of the text, which stops the
   // loop.
   for (size_t start = 0; start <= text.size();)
   {
      size_t end = text.find(';', start);
      if (end == std::string::npos)
         end = text.size();
      if (end > start)
         pieces.push_back(text.substr(start, end - start));
      start = end + 1;
   }
   // The pointers lead into pieces, so they are collected only after that vector has stopped
   // growing.
   std::vector<const char*> paths;
   for (const std::string& piece : pieces)
      paths.push_back(piece.c_str());
   setModPaths((U32)paths.size(), paths.data());
}

void ResourceManager::searchPath(const char* directory)
{
   Vector<FileInfo> files;
   Platform::collectFiles(directory, files, -1);
   for (const FileInfo& info : files)
   {
      const char* path = info.pFullPath;
      const char* name = info.pFileName;
      ResourceObject* object = createResource(path, name);
      // Placed ahead of archive members with the same name, so a loose file replaces the packed
      // one.
      mDictionary.pushBehind(object, ResourceObject::File);
      object->flags = ResourceObject::File;
      object->fileOffset = 0;
      object->fileSize = object->compressedFileSize = info.fileSize;
      object->zipPath = object->zipName = nullptr;
      if (hasExtension(name, ".zip"))
      {
         // An archive's own entry names itself as its zip, which is where scanZip takes the file
         // to open. The entry stays a plain File and can still be read as one.
         object->zipPath = path;
         object->zipName = name;
         scanZip(object);
      }
   }
}

bool ResourceManager::registerZipMembers(const char* archiveFileName, const char* zipPath, const char* zipName)
{
   ZipDirectory directory;
   if (!directory.open(archiveFileName))
      return false;
   for (const ZipEntry& entry : directory.getEntries())
   {
      ResourceObject* object = createZipResource(entry.path, entry.name, zipPath, zipName);
      object->flags = ResourceObject::VolumeBlock;
      object->fileSize = entry.uncompressedSize;
      object->compressedFileSize = entry.compressedSize;
      // Points at the local header, not at the data; loadStream reads the header and continues
      // from there.
      object->fileOffset = entry.localHeaderOffset;
      // With a loose file and an older member in the chain, the new member goes between them.
      // Archives registered later thus override earlier ones, but never a loose file.
      mDictionary.pushBehind(object, ResourceObject::File);
   }
   return true;
}

bool ResourceManager::setModZip(const char* modName)
{
   std::string target = std::string(modName) + ".zip";
   // The archive is opened by its bare name, so only one directly in the working
   // directory can serve; looking deeper would walk the whole tree for every mod and
   // register an archive that cannot be opened.
   Vector<FileInfo> files;
   Platform::collectFiles(Platform::getCurrentDirectory(), files, 0);
   const FileInfo* archive = nullptr;
   for (const FileInfo& info : files)
   {
      // The name is compared ignoring case, and the first hit is taken. archive points into files,
      // which therefore must stay unchanged while it is used.
      if (Platform::stricmp(info.pFileName, target.c_str()) == 0)
      {
         archive = &info;
         break;
      }
   }
   if (!archive)
      return false;

   // The archive is a loose file of the working directory itself.
   const char* name = archive->pFileName;
   ResourceObject* object = createResource(nullptr, name);
   mDictionary.pushBehind(object, ResourceObject::File);
   object->flags = ResourceObject::File;
   object->fileOffset = 0;
   object->fileSize = object->compressedFileSize = archive->fileSize;
   object->zipPath = nullptr;
   object->zipName = name;

   return registerZipMembers(name, nullptr, name);
}

bool ResourceManager::scanZip(ResourceObject* archive)
{
   // Copied into a string, because the shared buffer of buildPath may be overwritten while the
   // members are registered.
   std::string fileName = buildPath(archive->zipPath, archive->zipName);
   if (registerZipMembers(fileName.c_str(), archive->zipPath, archive->zipName))
      return true;
   Con::errorf("Error opening zip (%s/%s), need to handle this better...", Platform::textOrNull(archive->zipPath),
               archive->zipName);
   return false;
}

// ---- Diagnostics -----------------------------------------------------------------

void ResourceManager::logMissingFile(const char* fullPath)
{
   // The same name is stored again on each miss; getMissingFileList removes the repeats.
   if (mLogMissingFiles)
      mMissingFiles.push_back(Platform::strdup(fullPath));
}

void ResourceManager::setMissingFileLogging(bool on)
{
   mLogMissingFiles = on;
   // Switching logging off also drops the names collected so far.
   if (!on)
      clearMissingFileList();
}

// Moves the collected names into out, which then owns them, and each has to be released with
// Platform::free. A name that out already holds, even from an earlier call, is freed here instead.
bool ResourceManager::getMissingFileList(Vector<char*>& out)
{
   if (mMissingFiles.empty())
      return false;
   for (char* missing : mMissingFiles)
   {
      bool known = false;
      for (const char* already : out)
         known = known || std::strcmp(already, missing) == 0;
      if (known)
         Platform::free(missing);
      else
         out.push_back(missing);
   }
   // Only the pointers are dropped, since each text was either freed or handed over above.
   mMissingFiles.clear();
   return true;
}

void ResourceManager::clearMissingFileList()
{
   // The texts are copies made with Platform::strdup, so each is freed before the list is emptied.
   for (char* missing : mMissingFiles)
      Platform::free(missing);
   mMissingFiles.clear();
}
