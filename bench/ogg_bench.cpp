// Decoding a stereo Ogg Vorbis file to 16-bit PCM with the engine's reader over a memory
// stream, against libvorbisfile decoding the same bytes from memory in the same run.
// The counter ratio_to_libvorbisfile is the reader's throughput over libvorbisfile's
// (1 = as fast), in processor time. Both read 4 KiB pieces of little-endian samples.
#include "audio/oggVorbisFile.h"
#include "audio/oggFiles.h"
#include "core/memStream.h"

#include "sameRunRatio.h"

namespace
{
constexpr int Piece = 4096;

const std::string& stereoFile()
{
   static const std::string file = oggfiles::encode(2, 44100, oggfiles::music(2, 44100, 20.0), 1, 0.4f);
   return file;
}

S64 decodeWithOurReader(const std::string& file, char* out)
{
   MemStream stream(U32(file.size()), const_cast<char*>(file.data()), true, false);
   OggVorbisFile reader;
   reader.open(&stream);
   S64 bytes = 0;
   for (long got; (got = reader.read(out, Piece, nullptr)) > 0;)
      bytes += got;
   return bytes;
}

S64 decodeWithLibvorbisfile(const std::string& file, char* out)
{
   oggfiles::ReferenceReader reader(file);
   S64 bytes = 0;
   int link = 0;
   for (long got; (got = ov_read(&reader.file, out, Piece, 0, 2, 1, &link)) > 0;)
      bytes += got;
   return bytes;
}

void BM_OggStereoDecode(benchmark::State& state)
{
   const std::string& file = stereoFile();
   char out[Piece];
   S64 bytes = 0;
   timeAgainstReference(
      state, "ratio_to_libvorbisfile", 0,
      [&] { benchmark::DoNotOptimize(decodeWithLibvorbisfile(file, out)); },
      [&] { bytes = decodeWithOurReader(file, out); });
   state.SetBytesProcessed(state.iterations() * bytes);
}
} // namespace

BENCHMARK(BM_OggStereoDecode)->UseManualTime()->MinTime(3)->Unit(benchmark::kMillisecond);
