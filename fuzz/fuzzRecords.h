#pragma once
// Cuts a fuzz input into records, each a selector byte, a length byte and up to that many
// bytes of payload (fewer at the end of the input), for targets that play a sequence of
// operations.
#include <cstddef>
#include <cstdint>

struct FuzzRecord
{
   uint8_t selector = 0;
   const uint8_t* payload = nullptr;
   size_t length = 0;
};

class FuzzRecordReader
{
public:
   FuzzRecordReader(const uint8_t* data, size_t size) : mData(data), mSize(size) {}

   /// The next record; false once fewer than two bytes are left.
   bool next(FuzzRecord& record)
   {
      if (mOffset + 2 > mSize)
         return false;
      record.selector = mData[mOffset];
      record.length = mData[mOffset + 1];
      mOffset += 2;
      if (record.length > mSize - mOffset)
         record.length = mSize - mOffset;
      record.payload = mData + mOffset;
      mOffset += record.length;
      return true;
   }

private:
   const uint8_t* mData;
   size_t mSize;
   size_t mOffset = 0;
};
