#pragma once
// The tagged stream scheme every scene class writes itself through: each class level
// writes a four-character tag, a version and a body chosen from the class's table of
// version handlers, after its parent's level. Scene files, copy files, clones and
// copies all go through it, and so do the pool and scene object type classes.
//
// A class level keeps an m2dStreamLevel, a table of m2dStreamHandler rows and calls
// m2dSaveStreamLevel / m2dLoadStreamLevel from its saveStream and loadStream:
//
//   bool Derived::saveStream(Stream& stream, U32 serial, U32 index)
//   {
//      if (!mStreamLevel.startSave(serial))
//         return true;
//      return Parent::saveStream(stream, serial, index) &&
//             m2dSaveStreamLevel(sStreamTable, mStreamLevel, *this, stream, serial, index);
//   }
#include "M2d/scene/m2dVector.h"
#include "core/stream.h"
#include "core/tVector.h"

#include <span>

class ColorI;
class m2dSceneGraph;
class m2dSceneObject;

/// The tag of four characters, held so that they appear in the stream in this order.
constexpr U32 m2dStreamTag(const char (&text)[5])
{
   return U32(U8(text[0])) | U32(U8(text[1])) << 8 | U32(U8(text[2])) << 16 | U32(U8(text[3])) << 24;
}

/// The three words of one class level in every instance.
struct m2dStreamLevel
{
   U32 tag;
   /// The version the level writes.
   U32 version;
   /// No save run uses 1: a new object writes itself in every run.
   U32 lastSaveSerial = 1;

   /// False when this save run has written the level already; records the run otherwise.
   bool startSave(U32 serial)
   {
      if (serial == lastSaveSerial)
         return false;
      lastSaveSerial = serial;
      return true;
   }
};

/// One version of a class level's body. The loader gets the scene graph being loaded
/// into, the objects read so far in this run and whether the stream is read for a copy;
/// the saver the run's serial and the object's number in it.
template <class T>
struct m2dStreamHandler
{
   U32 version;
   bool deprecated;
   bool (*load)(T& object, Stream& stream, m2dSceneGraph* graph, Vector<m2dSceneObject*>& objects, bool copy);
   bool (*save)(T& object, Stream& stream, U32 serial, U32 index);
};

/// The handlers of a level without a body: it only marks the class in the stream.
template <class T>
bool m2dLoadEmptyBody(T&, Stream&, m2dSceneGraph*, Vector<m2dSceneObject*>&, bool)
{
   return true;
}
template <class T>
bool m2dSaveEmptyBody(T&, Stream&, U32, U32)
{
   return true;
}

/// A class level's table and the class name its messages carry.
template <class T>
struct m2dStreamTable
{
   const char* className;
   std::span<const m2dStreamHandler<T>> handlers;

   const m2dStreamHandler<T>* find(U32 version) const
   {
      for (const m2dStreamHandler<T>& handler : handlers)
         if (handler.version == version)
            return &handler;
      return nullptr;
   }
};

namespace m2dStreamScheme
{
/// Writes the level's tag and version; warns when that fails.
bool writeHeader(Stream& stream, const char* className, const m2dStreamLevel& level);
/// Reads a tag and version; true when the tag is the level's. A short read fails
/// silently, a wrong tag with a warning.
bool readHeader(Stream& stream, const char* className, const m2dStreamLevel& level, U32& version);
/// The missing-handler warning, and the deprecation warning when the preference asks.
void warnNoHandler(const char* className, const char* operation, U32 version);
void noteDeprecated(const char* className, bool saving, U32 version);
} // namespace m2dStreamScheme

/// The level's header and body, with the body of its version.
template <class T>
bool m2dSaveStreamLevel(const m2dStreamTable<T>& table, const m2dStreamLevel& level, T& object, Stream& stream,
                        U32 serial, U32 index)
{
   if (!m2dStreamScheme::writeHeader(stream, table.className, level))
      return false;
   const m2dStreamHandler<T>* handler = table.find(level.version);
   if (!handler)
   {
      m2dStreamScheme::warnNoHandler(table.className, "saveStream", level.version);
      return false;
   }
   if (handler->deprecated)
      m2dStreamScheme::noteDeprecated(table.className, true, level.version);
   return handler->save(object, stream, serial, index);
}

/// m2dSaveStreamLevel for a level with nothing before it: written once per save run.
template <class T>
bool m2dSaveStreamOnce(const m2dStreamTable<T>& table, m2dStreamLevel& level, T& object, Stream& stream, U32 serial,
                       U32 index)
{
   return !level.startSave(serial) || m2dSaveStreamLevel(table, level, object, stream, serial, index);
}

/// Reads the level's header and the body of the version found there.
template <class T>
bool m2dLoadStreamLevel(const m2dStreamTable<T>& table, const m2dStreamLevel& level, T& object, Stream& stream,
                        m2dSceneGraph* graph, Vector<m2dSceneObject*>& objects, bool copy)
{
   U32 version = 0;
   if (!m2dStreamScheme::readHeader(stream, table.className, level, version))
      return false;
   const m2dStreamHandler<T>* handler = table.find(version);
   if (!handler)
   {
      m2dStreamScheme::warnNoHandler(table.className, "loadStream", version);
      return false;
   }
   if (handler->deprecated)
      m2dStreamScheme::noteDeprecated(table.className, false, version);
   return handler->load(object, stream, graph, objects, copy);
}

/// Reads a body's fields in order and remembers whether every one arrived whole:
/// a short read, or a float that is not a finite number, fails the body. Fields after
/// a failure are not read.
class m2dFieldReader
{
public:
   explicit m2dFieldReader(Stream& stream) : mStream(stream) {}

   m2dFieldReader& operator()(U8& value);
   m2dFieldReader& operator()(bool& value);
   m2dFieldReader& operator()(U32& value);
   m2dFieldReader& operator()(S32& value);
   m2dFieldReader& operator()(F32& value);
   m2dFieldReader& operator()(m2dVector& value);
   /// Four bytes: red, green, blue, alpha.
   m2dFieldReader& operator()(ColorI& value);
   /// A U32 count of records of at least minimumBytes each; fails when the bytes left
   /// in the stream cannot hold them, before anything is made for them.
   m2dFieldReader& count(U32& value, U32 minimumBytes);
   /// A length byte and that many characters.
   m2dFieldReader& text(char (&buffer)[256]);
   /// text, interned.
   m2dFieldReader& name(const char*& interned);
   /// Fails the body from outside (a value out of its range); the warning is the caller's.
   void fail() { mOk = false; }
   bool ok() const { return mOk; }

private:
   template <class Value, class Read>
   m2dFieldReader& take(Value& value, Read read);

   Stream& mStream;
   bool mOk = true;
};

/// Writes a body's fields in order; the first failed write ends it.
class m2dFieldWriter
{
public:
   explicit m2dFieldWriter(Stream& stream) : mStream(stream) {}

   m2dFieldWriter& operator()(U8 value);
   m2dFieldWriter& operator()(bool value);
   m2dFieldWriter& operator()(U32 value);
   m2dFieldWriter& operator()(S32 value);
   m2dFieldWriter& operator()(F32 value);
   m2dFieldWriter& operator()(const m2dVector& value);
   m2dFieldWriter& operator()(const ColorI& value);
   /// At most 255 characters after a length byte.
   m2dFieldWriter& name(const char* text);
   bool ok() const { return mOk; }

private:
   Stream& mStream;
   bool mOk = true;
};
