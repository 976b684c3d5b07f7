// Reading a large deflated zip member through ZipSubRStream (over the archive's
// FileStream), against zlib inflating the same bytes from memory in the same run.
// The counter ratio_to_zlib is the member stream's throughput over zlib's (1 = as fast),
// in processor time: on a busy machine wall-clock time mostly measures waiting for a
// processor. Neither side checks a CRC (member streams do not), and only the member
// stream reads its compressed bytes from a file, as it must. zlib always inflates 64 KiB
// pieces; the member stream is read in 64 KiB pieces, then in the 4 KiB pieces loaders
// often ask for.
#include "core/fileStream.h"
#include "core/zipArchive.h"
#include "core/zipSubStream.h"

#include "sameRunRatio.h"

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>
#include <zlib.h>

namespace
{
constexpr U32 MemberSize = 16 * 1024 * 1024;
constexpr U32 ReadPiece = 64 * 1024;

struct Member
{
   std::string packed;   ///< raw deflate data
   std::string fileName; ///< a file holding a local header followed by the data
   ~Member()
   {
      if (!fileName.empty())
         std::remove(fileName.c_str());
   }
};

void put(std::string& out, U32 value, U32 bytes)
{
   for (U32 i = 0; i < bytes; ++i)
      out += (char)(value >> (8 * i));
}

const Member& member()
{
   static Member made = [] {
      std::string text;
      text.reserve(MemberSize);
      for (U32 i = 0; text.size() < MemberSize; ++i)
         text += "sprite " + std::to_string(i * 7919 % 100003) + " frame " + std::to_string(i % 61) + "\n";
      text.resize(MemberSize);

      Member m;
      z_stream z{};
      deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
      m.packed.resize(deflateBound(&z, text.size()));
      z.next_in = (Bytef*)text.data();
      z.avail_in = (uInt)text.size();
      z.next_out = (Bytef*)m.packed.data();
      z.avail_out = (uInt)m.packed.size();
      deflate(&z, Z_FINISH);
      m.packed.resize(z.total_out);
      deflateEnd(&z);

      std::string file;
      put(file, ZipLocalFileHeader::Signature, 4);
      put(file, 20, 2);
      put(file, 0, 2);
      put(file, 8, 2);
      put(file, 0, 4);
      put(file, 0, 4);
      put(file, (U32)m.packed.size(), 4);
      put(file, MemberSize, 4);
      put(file, 8, 2);
      put(file, 0, 2);
      file += "big.txt\n" + m.packed;
      m.fileName = "/tmp/morvel-zip-bench-" + std::to_string(::getpid());
      FILE* out = std::fopen(m.fileName.c_str(), "wb");
      std::fwrite(file.data(), 1, file.size(), out);
      std::fclose(out);
      return m;
   }();
   return made;
}

void inflateWithZlib(const Member& m, std::vector<U8>& out)
{
   z_stream z{};
   inflateInit2(&z, -MAX_WBITS);
   z.next_in = (Bytef*)m.packed.data();
   z.avail_in = (uInt)m.packed.size();
   int result = Z_OK;
   while (result == Z_OK)
   {
      z.next_out = out.data();
      z.avail_out = ReadPiece;
      result = inflate(&z, Z_SYNC_FLUSH);
   }
   inflateEnd(&z);
}

void inflateWithMemberStream(const Member& m, std::vector<U8>& out, U32 piece)
{
   FileStream archive;
   archive.open(m.fileName.c_str(), File::Read);
   ZipLocalFileHeader header;
   header.read(&archive);
   ZipSubRStream stream;
   stream.attachStream(&archive);
   stream.setUncompressedSize(MemberSize);
   while (stream.read(piece, out.data()) && stream.getStatus() == Stream::Ok)
      ;
}

void BM_ZipMemberRead(benchmark::State& state)
{
   const Member& m = member();
   std::vector<U8> out(ReadPiece);
   timeAgainstReference(
      state, "ratio_to_zlib", 0, [&] { inflateWithZlib(m, out); },
      [&] { inflateWithMemberStream(m, out, U32(state.range(0))); });
   state.SetBytesProcessed((int64_t)state.iterations() * MemberSize);
}
}

// A few seconds of runs: the ratio of two short runs moves by a few hundredths.
BENCHMARK(BM_ZipMemberRead)->Arg(ReadPiece)->Arg(4096)->UseManualTime()->MinTime(3)->Unit(benchmark::kMillisecond);
