/*
 * Assembles zip archives as byte strings. buildZip writes each member's local header and payload
 * while collecting the matching central directory entry, then appends the directory and the end
 * record that points to it. Fields go through put16 and put32, and claimUncompressedSize alters
 * the sizes in a finished archive.
 */
#include "harness/zipBuilder.h"

#include <zlib.h>

namespace
{
// Zip fields are little-endian on every host: 0x0102 is written as the bytes 02 01.
void put16(std::string& out, uint32_t value)
{
   out += (char)(value & 0xFF);
   out += (char)((value >> 8) & 0xFF);
}

void put32(std::string& out, uint32_t value)
{
   put16(out, value & 0xFFFF);
   put16(out, value >> 16);
}
}

std::string deflateRaw(const std::string& data)
{
   z_stream z{};
   // Negative window bits select raw deflate; a positive value would add a zlib header and
   // trailer, which do not belong in a zip member.
   deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
   // deflateBound gives the worst-case size, so one call with Z_FINISH has room for everything;
   // the string is cut to the real length afterwards.
   std::string out(deflateBound(&z, data.size()), '\0');
   z.next_in = (Bytef*)data.data();
   z.avail_in = (uInt)data.size();
   z.next_out = (Bytef*)out.data();
   z.avail_out = (uInt)out.size();
   deflate(&z, Z_FINISH);
   out.resize(z.total_out);
   deflateEnd(&z);
   return out;
}

std::string buildZip(const std::vector<ZipMember>& members, const std::string& archiveComment)
{
   std::string out, directory;
   for (const ZipMember& member : members)
   {
      std::string payload = member.method == 8 ? deflateRaw(member.data) : member.data;
      // The checksum covers the original data, not the compressed payload.
      uint32_t crc = (uint32_t)crc32(0, (const Bytef*)member.data.data(), (uInt)member.data.size());
      // Taken before the local header is appended, because the directory entry must point at the
      // header's first byte.
      uint32_t offset = (uint32_t)out.size();

      put32(out, 0x04034b50);
      put16(out, 20);
      put16(out, 0);
      put16(out, member.method);
      put16(out, 0);
      put16(out, 0x21);
      put32(out, crc);
      put32(out, (uint32_t)payload.size());
      put32(out, (uint32_t)member.data.size());
      put16(out, (uint32_t)member.name.size());
      put16(out, (uint32_t)member.extra.size());
      out += member.name + member.extra + payload;

      put32(directory, 0x02014b50);
      put16(directory, 20);
      put16(directory, 20);
      put16(directory, 0);
      put16(directory, member.method);
      put16(directory, 0);
      put16(directory, 0x21);
      put32(directory, crc);
      put32(directory, (uint32_t)payload.size());
      put32(directory, (uint32_t)member.data.size());
      put16(directory, (uint32_t)member.name.size());
      put16(directory, (uint32_t)member.extra.size());
      put16(directory, (uint32_t)member.comment.size());
      put16(directory, 0);
      put16(directory, 0);
      put32(directory, 0);
      put32(directory, offset);
      directory += member.name + member.extra + member.comment;
   }
   // Has to be read before the directory is appended, as it marks where the directory begins.
   uint32_t directoryOffset = (uint32_t)out.size();
   out += directory;
   put32(out, 0x06054b50);
   put16(out, 0);
   put16(out, 0);
   // The member count appears twice, for this disk and for the whole archive, which are the same
   // in a single-disk archive.
   put16(out, (uint32_t)members.size());
   put16(out, (uint32_t)members.size());
   put32(out, (uint32_t)directory.size());
   put32(out, directoryOffset);
   put16(out, (uint32_t)archiveComment.size());
   out += archiveComment;
   return out;
}

void claimUncompressedSize(std::string& archive, uint32_t size)
{
   // The central header has one more two-byte field near its start, so the uncompressed size lies
   // at 24 there and at 22 in the local header.
   const std::pair<const char*, size_t> headers[] = {{"PK\x03\x04", 22}, {"PK\x01\x02", 24}};
   for (const auto& [signature, offset] : headers)
      for (size_t at = archive.find(signature); at != std::string::npos; at = archive.find(signature, at + 4))
         for (int i = 0; i < 4; ++i)
            archive[at + offset + i] = char(size >> (8 * i));
}

std::string morvel::test::noise(size_t size)
{
   std::string bytes(size, '\0');
   // The fixed start value makes the sequence repeatable; the arithmetic wraps at 32 bits.
   uint32_t state = 12345;
   for (char& byte : bytes)
   {
      state = state * 1664525u + 1013904223u;
      // The top byte is used because the low bits of such a generator repeat after short periods.
      byte = char(state >> 24);
   }
   return bytes;
}
