// Decoding a PNG into a GBitmap through the engine's stream against a plain libpng
// decode of the same bytes from memory in the same run. The counter ratio_to_libpng is
// the engine's throughput over plain libpng's (1 = as fast).
#include "core/frameAllocator.h"
#include "core/memStream.h"
#include "harness/consoleStartup.h"
#include "vgx/gBitmap.h"

#include <benchmark/benchmark.h>
#include <png.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

namespace
{
constexpr U32 Side = 1024;

/// A 1024 x 1024 RGBA image with smooth areas and noise, written by the engine.
const std::string& pngFile()
{
   // Encoded once, on the first call; later calls return the same string, so the reference stays
   // valid for the whole run.
   static const std::string file = [] {
      GBitmap bitmap(Side, Side, false, GBitmap::RGBA);
      U32 noise = 12345;
      for (U32 y = 0; y < Side; ++y)
         for (U32 x = 0; x < Side; ++x)
         {
            // Unsigned overflow wraps modulo 2^32, and the fixed seed gives the same pixels on
            // every run.
            noise = noise * 1103515245u + 12345u;
            U8* pixel = bitmap.getAddress(x, y);
            pixel[0] = U8(x / 4);
            pixel[1] = U8(y / 4);
            // The shift leaves 0 to 15, and the cast keeps the low byte: x = 255, y = 0 with noise
            // 15 gives 270, stored as 14.
            pixel[2] = U8((x ^ y) + (noise >> 28));
            pixel[3] = U8(255 - (noise >> 29));
         }
      // Five bytes per pixel against four of raw data leaves room for PNG overhead even if the
      // noise compresses badly.
      std::vector<char> buffer(Side * Side * 5);
      MemStream stream(U32(buffer.size()), buffer.data(), false, true);
      bitmap.writePNG(stream);
      return std::string(buffer.data(), stream.getPosition());
   }();
   return file;
}

struct MemoryReader
{
   const std::string* bytes;
   size_t position;
};

void readFromMemory(png_structp png, png_bytep out, size_t length)
{
   MemoryReader* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
   // png_error does not return: it jumps to the setjmp in decodeWithLibpng, so the copy below
   // never runs past the end of the string.
   if (reader->position + length > reader->bytes->size())
      png_error(png, "end of data");
   std::memcpy(out, reader->bytes->data() + reader->position, length);
   reader->position += length;
}

/// libpng on its own: default memory, no stream, rows into one buffer.
void decodeWithLibpng(const std::string& file, std::vector<U8>& pixels)
{
   png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
   png_infop info = png_create_info_struct(png);
   if (setjmp(png_jmpbuf(png)))
   {
      png_destroy_read_struct(&png, &info, nullptr);
      return;
   }
   // libpng keeps only the pointer, so the reader has to outlive every read call below.
   MemoryReader reader = {&file, 0};
   png_set_read_fn(png, &reader, readFromMemory);
   png_read_info(png, info);
   png_read_update_info(png, info);
   const size_t rowBytes = png_get_rowbytes(png, info);
   // Each entry points into the caller's buffer, which must hold height * rowBytes bytes; with
   // 4096-byte rows, row 2 starts at offset 8192.
   std::vector<png_bytep> rows(png_get_image_height(png, info));
   for (size_t y = 0; y < rows.size(); ++y)
      rows[y] = pixels.data() + y * rowBytes;
   png_read_image(png, rows.data());
   png_read_end(png, nullptr);
   png_destroy_read_struct(&png, &info, nullptr);
}

void decodeWithEngine(const std::string& file)
{
   MemStream stream(U32(file.size()), const_cast<char*>(file.data()), true, false);
   GBitmap bitmap;
   if (!bitmap.readPNG(stream))
      std::abort();
   benchmark::DoNotOptimize(bitmap.getBits());
}

double seconds(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to)
{
   return std::chrono::duration<double>(to - from).count();
}

void BM_PngDecode(benchmark::State& state)
{
   morvel::test::startConsole();
   if (!FrameAllocator::isInitialized())
      FrameAllocator::init();
   // Fetched before the loop so that drawing and encoding the image stay out of the timings.
   const std::string& file = pngFile();
   std::vector<U8> pixels(Side * Side * 4);
   double libpngTime = 0, engineTime = 0;
   for (auto _ : state)
   {
      auto t0 = std::chrono::steady_clock::now();
      decodeWithLibpng(file, pixels);
      auto t1 = std::chrono::steady_clock::now();
      decodeWithEngine(file);
      auto t2 = std::chrono::steady_clock::now();
      libpngTime += seconds(t0, t1);
      engineTime += seconds(t1, t2);
      // Only the engine's time is reported as the iteration time; libpng's enters through the
      // ratio alone.
      state.SetIterationTime(seconds(t1, t2));
   }
   state.SetBytesProcessed(int64_t(state.iterations()) * Side * Side * 4);
   // Both sides decode the same bytes, so throughputs compare as inverse times: 20 ms for libpng
   // and 25 ms for the engine give 0.8.
   state.counters["ratio_to_libpng"] = engineTime > 0 ? libpngTime / engineTime : 0;
}
} // namespace

BENCHMARK(BM_PngDecode)->UseManualTime()->Unit(benchmark::kMillisecond);
