#pragma once
// The engine's file system: one dictionary entry per known file, loose in a mod
// directory or a member of a zip archive; streams on them; loaded objects built by
// per-extension create functions, kept while locked and freed by a purge.
// Names are full relative paths with '/' separators, looked up ignoring case and
// reported with the spelling on disk.
#include "core/tVector.h"
#include "platform/platformFile.h"

class Stream;
class FileStream;
class PatternMatchList;
class ResourceObject;
class ResourceManager;

/// Base of every loaded resource (bitmaps, fonts, sounds ...).
class ResourceInstance
{
public:
   virtual ~ResourceInstance() = default;
   ResourceObject* mSourceResource = nullptr;
};

/// One known file or archive member.
class ResourceObject
{
   friend class ResourceDictionary;
   friend class ResourceManager;

   // Purge list (while unlocked and holding an instance).
   ResourceObject* prev = nullptr;
   ResourceObject* next = nullptr;
   // Dictionary bucket chain.
   ResourceObject* nextEntry = nullptr;
   // List of all entries, newest first.
   ResourceObject* nextResource = nullptr;
   ResourceObject* prevResource = nullptr;

public:
   enum Flags : U32
   {
      VolumeBlock = BIT(0), ///< a zip member
      File = BIT(1),        ///< a loose file
      Added = BIT(2),       ///< made in memory, or not found again by the latest scan
   };

   U32 flags = Added;
   // Names are interned exactly as spelled on disk or in the archive; compare them
   // ignoring case (Platform::stricmp), never by pointer.
   const char* path = nullptr;    ///< directory part; null for the working directory
   const char* name = nullptr;    ///< file name
   const char* zipPath = nullptr; ///< interned archive path (members, and archives themselves)
   const char* zipName = nullptr;
   U32 fileOffset = 0;            ///< local header offset of a member
   U32 fileSize = 0;              ///< uncompressed size
   U32 compressedFileSize = 0;
   ResourceInstance* mInstance = nullptr;
   S32 lockCount = 0;
   U32 crc = 0xFFFFFFFF;

   /// "path/name" in the manager's shared buffer.
   const char* getFullPath() const;
   /// Creation and modification times of the file below the working directory.
   bool getFileTimes(FileTime* createTime, FileTime* modifyTime) const;
   void addLock() { ++lockCount; }
};

/// Typed handle: holds one lock on an entry and releases it when reassigned or destroyed.
template <class T>
class Resource
{
public:
   Resource() = default;
   /// Takes over the lock that ResourceManager::load gave.
   Resource(ResourceObject* object) : mObject(object) {}
   Resource(const Resource& other) : mObject(other.mObject)
   {
      if (mObject)
         mObject->addLock();
   }
   ~Resource() { release(); }
   Resource& operator=(const Resource& other)
   {
      if (this != &other)
      {
         if (other.mObject)
            other.mObject->addLock();
         release();
         mObject = other.mObject;
      }
      return *this;
   }
   Resource& operator=(ResourceObject* object)
   {
      release();
      mObject = object;
      return *this;
   }

   T* getObject() const { return mObject ? static_cast<T*>(mObject->mInstance) : nullptr; }
   T* operator->() const { return getObject(); }
   T& operator*() const { return *getObject(); }
   explicit operator bool() const { return getObject() != nullptr; }
   ResourceObject* getResourceObject() const { return mObject; }
   const char* getFilePath() const { return mObject ? mObject->path : nullptr; }
   const char* getFileName() const { return mObject ? mObject->name : nullptr; }

private:
   void release();
   ResourceObject* mObject = nullptr;
};

/// Hash table of the entries by (path, name), ignoring letter case. Entries keep the
/// exact spelling of their names (on disk, or in the archive) for reporting.
class ResourceDictionary
{
public:
   static constexpr U32 InitialBuckets = 1023;

   ResourceDictionary();
   ~ResourceDictionary();
   ResourceDictionary(const ResourceDictionary&) = delete;
   ResourceDictionary& operator=(const ResourceDictionary&) = delete;

   /// Sets the names and puts the entry at the head of its bucket.
   void insert(ResourceObject* object, const char* path, const char* name);
   /// The first entry of the bucket with both names.
   ResourceObject* find(const char* path, const char* name) const;
   /// The same, also matching the archive.
   ResourceObject* find(const char* path, const char* name, const char* zipPath, const char* zipName) const;
   /// Moves the entry in front of the first entry of its bucket whose flags share no
   /// bit with mask (to the end when there is none).
   void pushBehind(ResourceObject* object, U32 mask);
   void remove(ResourceObject* object);
   U32 getEntryCount() const { return mEntryCount; }
   U32 getBucketCount() const { return mBucketCount; }

private:
   U32 bucketOf(const char* path, const char* name) const;
   void unlinkFromBucket(ResourceObject* object);
   void rehash(U32 newBucketCount);

   ResourceObject** mBuckets;
   U32 mEntryCount = 0;
   U32 mBucketCount;
};

class ResourceManager
{
public:
   typedef ResourceInstance* (*CreateFunction)(Stream* stream);

   struct ExtensionEntry
   {
      const char* extension; ///< interned, with its dot
      CreateFunction create;
      ExtensionEntry* next;
   };

   /// Longest full name, in characters.
   static constexpr U32 MaxFullNameLength = 1023;
   /// Default of the excluded-directory preference.
   static constexpr const char* DefaultExcludedDirectories = ".svn;CVS";

   /// Builds the global manager (reached through gResourceManager).
   static void create();
   static void destroy();

   ResourceManager();
   ~ResourceManager();
   ResourceManager(const ResourceManager&) = delete;
   ResourceManager& operator=(const ResourceManager&) = delete;

   // ---- Create functions ----
   /// Registers fn for the extension of nameWithExtension (from its last '.').
   const char* registerExtension(const char* nameWithExtension, CreateFunction fn);
   /// The newest registration whose extension matches the name's, ignoring case.
   CreateFunction getCreateFunction(const char* name) const;

   // ---- Lookup ----
   /// Interns (exactly as spelled) the text before and after the last '/' (path null
   /// without one).
   static void splitPath(const char* fullPath, const char** path, const char** name);
   /// "path/name" (or name alone for a null path) in a shared buffer.
   static const char* buildPath(const char* path, const char* name);
   /// The entry of a full name; a file on disk not yet known gets an entry.
   ResourceObject* find(const char* fullPath);
   U32 getSize(const char* fullPath);
   const char* getPathOf(const char* fullPath);
   /// The next entry after `after` (from the start when null) whose full name matches
   /// the wildcard pattern ignoring case; its full name is given in a shared buffer.
   ResourceObject* findMatch(const char* pattern, const char** fullName, ResourceObject* after = nullptr);
   /// Offers every entry's full name to the list; the names live in a shared buffer
   /// until the next call. The number of matches.
   S32 findMatches(PatternMatchList* list);

   // ---- Loading and locking ----
   /// The entry, locked, with its instance built; null when it cannot be found or built.
   ResourceObject* load(const char* fullPath, bool computeCrc = false);
   void unlock(ResourceObject* object);
   /// A fresh instance the caller owns (not registered, not locked).
   ResourceInstance* loadInstance(const char* fullPath, bool computeCrc = false);
   /// Registers an instance made in memory under a full name.
   bool add(const char* fullPath, ResourceInstance* instance, bool locked = false);
   /// Frees every unlocked instance (and entries made in memory).
   void purge();

   // ---- Streams ----
   Stream* openStream(const char* fullPath);
   Stream* loadStream(ResourceObject* object);
   void closeStream(Stream* stream);
   /// Opens a file below a directory for writing (creating the directories) and
   /// registers it. Names must pass isValidWriteFileName and contain a '/'; a refusal
   /// prints why.
   bool openFileForWrite(FileStream& stream, const char* fullPath, File::AccessMode mode = File::Write);
   /// The checks of openFileForWrite, and the file's directories created; false after
   /// the refusal's message.
   bool prepareWritePath(const char* fullPath);
   /// Gives a file written on disk its entry, as openFileForWrite does.
   void registerWrittenFile(const char* fullPath);
   /// Whether the name stays inside the game's tree (a plain test: it prints nothing).
   bool isValidWriteFileName(const char* fullPath);
   /// CRC of a file's content continued from initial; false when it cannot be read or is locked.
   bool getCrc(const char* fullPath, U32* crc, U32 initial = 0xFFFFFFFF);

   // ---- Mods and scans ----
   /// Scans the named mod directories (or mod archives) in order; paths given first
   /// win. Unknown names are refused with an error.
   void setModPaths(U32 count, const char** paths);
   /// The same from ';'-separated text (at most MaxModPathText characters are used;
   /// empty pieces are dropped), as scripts give it.
   void setModPaths(const char* semicolonList);
   static constexpr U32 MaxModPathText = 511;
   /// The accepted mod paths joined with ';' (null before the first accepted call).
   const char* getModPaths() const { return mModPaths; }
   /// The excluded-directory preference ($Pref::ResourceManager::excludedDirectories):
   /// ';'-separated directory names scans skip.
   void setExcludedDirectories(const char* names);
   const char* getExcludedDirectories() const;
   /// Loads the platform's excluded-directory list from the preference.
   void initExcludedDirectories();
   void searchPath(const char* directory);
   bool setModZip(const char* modName);
   bool scanZip(ResourceObject* archive);

   // ---- Diagnostics ----
   void setEchoFileLoads(bool on) { mEchoFileLoads = on; }
   bool isEchoFileLoads() const { return mEchoFileLoads; }
   /// Turning it off forgets what was recorded.
   void setMissingFileLogging(bool on);
   bool isMissingFileLogging() const { return mLogMissingFiles; }
   /// Moves the recorded names not already in `out` into it (the caller owns them);
   /// false when nothing was recorded.
   bool getMissingFileList(Vector<char*>& out);
   void clearMissingFileList();

private:
   ResourceObject* createResource(const char* path, const char* name);
   ResourceObject* createZipResource(const char* path, const char* name, const char* zipPath, const char* zipName);
   ResourceObject* newEntry(const char* path, const char* name);
   void freeResource(ResourceObject* object);
   /// Registers every member of the archive file; false when it does not open.
   bool registerZipMembers(const char* archiveFileName, const char* zipPath, const char* zipName);
   /// Construction of an entry's instance from its stream.
   ResourceInstance* construct(ResourceObject* object, bool computeCrc);
   void logMissingFile(const char* fullPath);

   void linkPurge(ResourceObject* object);
   void unlinkPurge(ResourceObject* object);

   char* mModPaths = nullptr;
   ResourceObject mPurgeHead;    ///< sentinel of the purge list
   ResourceObject mResourceHead; ///< sentinel of the list of all entries
   ResourceDictionary mDictionary;
   bool mEchoFileLoads = false;
   Vector<char*> mMissingFiles;
   bool mLogMissingFiles = false;
   ExtensionEntry* mExtensions = nullptr;
};

/// The global manager (null outside ResourceManager::create ... destroy).
extern ResourceManager* gResourceManager;

template <class T>
void Resource<T>::release()
{
   if (mObject && gResourceManager)
      gResourceManager->unlock(mObject);
   mObject = nullptr;
}
