/*
 * Moves tagged, versioned class levels and their fields through a Stream. The header functions
 * frame a body, and the reader and writer carry its fields in chained calls. Each chain shares one
 * flag that stays false after the first failure, so a caller can check ok() once at the end.
 * Loading must repeat the order and widths used in saving, because nothing in the stream names a
 * field.
 */
#include "M2d/files/m2dStreamScheme.h"

#include "console/console.h"
#include "core/color.h"
#include "core/stringTable.h"

#include <cmath>
#include <cstring>

namespace m2dStreamScheme
{
bool writeHeader(Stream& stream, const char* className, const m2dStreamLevel& level)
{
   // Tag first, then version: readHeader takes them in this order.
   if (stream.writeU32(level.tag) && stream.writeU32(level.version))
      return true;
   Con::warnf("%s::saveStream() - Could Save Stream Header/Version!", className);
   return false;
}

bool readHeader(Stream& stream, const char* className, const m2dStreamLevel& level, U32& version)
{
   U32 tag = 0;
   // version is filled before the tag is compared, so a wrong tag still changes the caller's
   // value.
   if (!m2dFieldReader(stream)(tag)(version).ok())
      return false;
   if (tag == level.tag)
      return true;
   Con::warnf("%s::loadStream() - Invalid Stream Header ID!", className);
   return false;
}

void warnNoHandler(const char* className, const char* operation, U32 version)
{
   Con::warnf("%s::%s() - Could not find handler for Version %d!", className, operation, S32(version));
}

void noteDeprecated(const char* className, bool saving, U32 version)
{
   if (!Con::getBoolVariable("$pref::M2D::warnFileDeprecated", false))
      return;
   if (saving)
      Con::warnf("%s::saveStream() - Saving Deprecated Version %d!", className, S32(version));
   else
      Con::warnf("%s::loadStream() - Loading Deprecated Version %d! (Save as higher version!)", className,
                 S32(version));
}
} // namespace m2dStreamScheme

//------------------------------------------------------------------------------
// Field reader

template <class Value, class Read>
m2dFieldReader& m2dFieldReader::take(Value& value, Read read)
{
   // Streams answer a read that meets their end in different ways (a file stream says
   // true): the position tells whether every byte arrived.
   Value arrived{};
   // Taken before the read: a four-byte field that starts at 20 must leave the position at 24, or
   // the value is dropped.
   const U32 start = mStream.getPosition();
   // mOk is tested first, so after a failure the stream is not touched again and later fields keep
   // the values they had.
   if (mOk && read(arrived) && mStream.getPosition() - start == sizeof(Value))
      value = arrived;
   else
      mOk = false;
   return *this;
}

m2dFieldReader& m2dFieldReader::operator()(U8& value)
{
   return take(value, [this](U8& v) { return mStream.readU8(&v); });
}

m2dFieldReader& m2dFieldReader::operator()(bool& value)
{
   // Goes through a byte so that any nonzero value in the stream becomes true.
   U8 byte = 0;
   if ((*this)(byte).mOk)
      value = byte != 0;
   return *this;
}

m2dFieldReader& m2dFieldReader::operator()(U32& value)
{
   return take(value, [this](U32& v) { return mStream.readU32(&v); });
}

m2dFieldReader& m2dFieldReader::operator()(S32& value)
{
   return take(value, [this](S32& v) { return mStream.readS32(&v); });
}

m2dFieldReader& m2dFieldReader::operator()(F32& value)
{
   // A NaN or an infinity fails here even though its four bytes arrived.
   return take(value, [this](F32& v) { return mStream.readF32(&v) && std::isfinite(v); });
}

m2dFieldReader& m2dFieldReader::operator()(m2dVector& value)
{
   return (*this)(value.x)(value.y);
}

m2dFieldReader& m2dFieldReader::operator()(ColorI& value)
{
   return (*this)(value.red)(value.green)(value.blue)(value.alpha);
}

m2dFieldReader& m2dFieldReader::count(U32& value, U32 minimumBytes)
{
   if ((*this)(value).mOk)
   {
      const U32 position = mStream.getPosition();
      const U32 size = mStream.getStreamSize();
      // An unsigned subtraction would wrap if the position lay past the end.
      const U64 left = size > position ? size - position : 0;
      // The product is 64 bits wide so that a huge count cannot wrap to a small one. Three records
      // of 8 bytes need 24, so with 20 left the count fails; value is already set by then.
      if (U64(value) * minimumBytes > left)
         mOk = false;
   }
   return *this;
}

m2dFieldReader& m2dFieldReader::text(char (&buffer)[256])
{
   U8 length = 0;
   // The length byte is at most 255, so the zeroed buffer of 256 keeps a terminator.
   std::memset(buffer, 0, sizeof(buffer));
   if ((*this)(length).mOk && readAvailable(mStream, length, buffer) != length)
      mOk = false;
   return *this;
}

m2dFieldReader& m2dFieldReader::name(const char*& interned)
{
   char buffer[256];
   // Interned because the buffer ends with this call; on failure the caller's pointer stays as it
   // was.
   if (text(buffer).mOk)
      interned = StringTable->insert(buffer);
   return *this;
}

//------------------------------------------------------------------------------
// Field writer

m2dFieldWriter& m2dFieldWriter::operator()(U8 value)
{
   // The && skips the write once one has failed, here and in the other writers.
   mOk = mOk && mStream.writeU8(value);
   return *this;
}

m2dFieldWriter& m2dFieldWriter::operator()(bool value)
{
   mOk = mOk && mStream.writeBool(value);
   return *this;
}

m2dFieldWriter& m2dFieldWriter::operator()(U32 value)
{
   mOk = mOk && mStream.writeU32(value);
   return *this;
}

m2dFieldWriter& m2dFieldWriter::operator()(S32 value)
{
   mOk = mOk && mStream.writeS32(value);
   return *this;
}

m2dFieldWriter& m2dFieldWriter::operator()(F32 value)
{
   mOk = mOk && mStream.writeF32(value);
   return *this;
}

m2dFieldWriter& m2dFieldWriter::operator()(const m2dVector& value)
{
   return (*this)(value.x)(value.y);
}

m2dFieldWriter& m2dFieldWriter::operator()(const ColorI& value)
{
   return (*this)(value.red)(value.green)(value.blue)(value.alpha);
}

m2dFieldWriter& m2dFieldWriter::name(const char* text)
{
   mOk = mOk && mStream.writeString(text);
   return *this;
}
