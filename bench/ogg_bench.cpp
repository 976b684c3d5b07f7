// Decoding a stereo Ogg Vorbis file to 16-bit PCM with the engine's reader over a memory
// stream, against libvorbisfile decoding the same bytes from memory in the same run.
// The counter ratio_to_libvorbisfile is the reader's throughput over libvorbisfile's
// (1 = as fast), in processor time. Both read 4 KiB pieces of little-endian samples.
#include "audio/oggVorbisFile.h"
#include "audio/oggFiles.h"
#include "core/memStream.h"

#include <benchmark/benchmark.h>

#include <time.h>

namespace
{
constexpr int Piece = 4096;

const std::string& stereoFile()
{
   static const std::string file = oggfiles::encode(2, 44100, oggfiles::music(2, 44100, 20.0), 1, 0.4f);
   return file;
}

double threadSeconds()
{
   timespec now;
   clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
   return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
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
   double referenceTime = 0, ourTime = 0;
   S64 bytes = 0;
   for (auto _ : state)
   {
      const double t0 = threadSeconds();
      benchmark::DoNotOptimize(decodeWithLibvorbisfile(file, out));
      const double t1 = threadSeconds();
      bytes = decodeWithOurReader(file, out);
      const double t2 = threadSeconds();
      referenceTime += t1 - t0;
      ourTime += t2 - t1;
      state.SetIterationTime(t2 - t1);
   }
   state.SetBytesProcessed(state.iterations() * bytes);
   state.counters["ratio_to_libvorbisfile"] = ourTime > 0 ? referenceTime / ourTime : 0;
}
} // namespace

BENCHMARK(BM_OggStereoDecode)->UseManualTime()->MinTime(3)->Unit(benchmark::kMillisecond);
