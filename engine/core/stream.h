#pragma once
// The byte stream every file format is read and written through: a status word,
// capability bits, a position, typed little-endian values, length-prefixed strings
// and colours. No exceptions: results and the status word report failures.
#include "platform/types.h"

class ColorI;
class ColorF;

class Stream
{
public:
   /// Same numbers as File::Status.
   enum Status : U32
   {
      Ok = 0,          ///< last operation succeeded
      IOError = 1,     ///< the operating system refused
      EOS = 2,         ///< end of stream reached
      IllegalCall = 3, ///< not allowed by the capabilities
      Closed = 4,      ///< nothing open
      OtherError = 5,  ///< any other failure
   };

   enum Capability : U32
   {
      StreamWrite = BIT(0),
      StreamRead = BIT(1),
      StreamPosition = BIT(2),
   };

   /// Longest string writeString stores (its length goes in one byte).
   static constexpr S32 MaxStringLength = 255;

   Stream() = default;
   virtual ~Stream() = default;
   Stream(const Stream&) = delete;
   Stream& operator=(const Stream&) = delete;

   virtual bool read(U32 size, void* buffer) = 0;
   virtual bool write(U32 size, const void* buffer) = 0;
   virtual bool hasCapability(U32 mask) const = 0;
   virtual U32 getPosition() const = 0;
   virtual bool setPosition(U32 position) = 0;
   virtual U32 getStreamSize() = 0;
   /// Reads a length byte and that many characters into buffer, NUL-terminated.
   /// A read that comes up short ends the string at what was read.
   virtual void readString(char buffer[256]);
   /// readString, then the text interned in the string table.
   const char* readInternedString(bool caseSensitive = false);
   /// Writes the length (cut to maxLen, at most 255) as one byte, then the characters.
   virtual bool writeString(const char* string, S32 maxLen = MaxStringLength);

   Status getStatus() const { return mStatus; }
   static const char* getStatusString(Status status);

   bool readU8(U8* value);
   bool readS8(S8* value);
   bool readU16(U16* value);
   bool readS16(S16* value);
   bool readU32(U32* value);
   bool readS32(S32* value);
   bool readF32(F32* value);
   bool readF64(F64* value);
   /// One byte; any non-zero value is true.
   bool readBool(bool* value);

   bool writeU8(U8 value);
   bool writeS8(S8 value);
   bool writeU16(U16 value);
   bool writeS16(S16 value);
   bool writeU32(U32 value);
   bool writeS32(S32 value);
   bool writeF32(F32 value);
   bool writeF64(F64 value);
   /// One byte, 1 or 0.
   bool writeBool(bool value);

   /// The text and then CR LF; no length prefix.
   bool writeLine(const char* text);

   /// Four bytes red, green, blue, alpha; true when any of the four transfers worked.
   bool writeColorI(const ColorI& color);
   bool writeColorF(const ColorF& color);
   bool readColorI(ColorI* color);
   bool readColorF(ColorF* color);

protected:
   void setStatus(Status status) { mStatus = status; }

private:
   template <class T> bool readLittleEndian(T* value);
   template <class T> bool writeLittleEndian(T value);

   Status mStatus = Closed;
};

/// Reads up to `size` bytes into buffer; the count that really arrived (short at the
/// stream's end or on a failure, which the stream's status tells apart).
U32 readAvailable(Stream& stream, U32 size, void* buffer);

/// Reads `declaredSize` bytes of a stream (or as many as really arrive before its end)
/// into a new NUL-terminated block, released with Platform::free. The block grows with
/// the bytes that arrive, so a size claimed by a damaged header costs nothing. *size gets
/// the count read. Null only when memory runs out.
char* readStreamBytes(Stream& stream, U32 declaredSize, U32* size);

/// Largest stream that readWholeStream accepts: scripts and text files, never media.
static constexpr U32 MaxWholeStreamSize = 64u << 20;

/// readStreamBytes for text and scripts: a declared size above MaxWholeStreamSize, or
/// memory running out, is refused with a console error naming `name`: null.
char* readWholeStream(Stream& stream, U32 declaredSize, const char* name, U32* size);
