#pragma once
// Ogg Vorbis files made in memory with libvorbisenc for the audio tests, and the
// reference decoding of libvorbisfile to hold ours against.
#include "audio/oggVorbisFile.h"

#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace oggfiles
{
/// A chord that moves, so every part of the file decodes to something of its own;
/// channels differ in phase.
inline std::vector<float> music(U32 channels, U32 rate, F64 seconds)
{
   const U32 frames = U32(seconds * rate);
   std::vector<float> samples(frames * channels);
   for (U32 i = 0; i < frames; ++i)
      for (U32 c = 0; c < channels; ++c)
      {
         const F64 t = F64(i) / rate;
         samples[i * channels + c] = float(0.4 * std::sin(2 * M_PI * (220 + 40 * t) * t + c) +
                                           0.3 * std::sin(2 * M_PI * 330 * t * (1 + c * 0.01)));
      }
   return samples;
}

/// One Ogg Vorbis stream (one link) of interleaved samples.
inline std::string encode(U32 channels, U32 rate, const std::vector<float>& samples, int serial, float quality = 0.2f)
{
   vorbis_info info;
   vorbis_info_init(&info);
   vorbis_encode_init_vbr(&info, long(channels), long(rate), quality);
   vorbis_comment comment;
   vorbis_comment_init(&comment);
   vorbis_comment_add_tag(&comment, "TITLE", "test");
   vorbis_dsp_state dsp;
   vorbis_analysis_init(&dsp, &info);
   vorbis_block block;
   vorbis_block_init(&dsp, &block);
   ogg_stream_state stream;
   ogg_stream_init(&stream, serial);

   std::string out;
   ogg_page page;
   auto append = [&] { out.append((const char*)page.header, page.header_len).append((const char*)page.body, page.body_len); };
   ogg_packet identification, comments, setup;
   vorbis_analysis_headerout(&dsp, &comment, &identification, &comments, &setup);
   ogg_stream_packetin(&stream, &identification);
   ogg_stream_packetin(&stream, &comments);
   ogg_stream_packetin(&stream, &setup);
   while (ogg_stream_flush(&stream, &page))
      append();

   const U32 frames = U32(samples.size() / channels);
   for (U32 done = 0;;)
   {
      const U32 count = std::min<U32>(1024, frames - done);
      if (count)
      {
         float** buffer = vorbis_analysis_buffer(&dsp, int(count));
         for (U32 i = 0; i < count; ++i)
            for (U32 c = 0; c < channels; ++c)
               buffer[c][i] = samples[(done + i) * channels + c];
      }
      vorbis_analysis_wrote(&dsp, int(count));
      while (vorbis_analysis_blockout(&dsp, &block) == 1)
      {
         vorbis_analysis(&block, nullptr);
         vorbis_bitrate_addblock(&block);
         ogg_packet packet;
         while (vorbis_bitrate_flushpacket(&dsp, &packet))
         {
            ogg_stream_packetin(&stream, &packet);
            while (ogg_stream_pageout(&stream, &page))
               append();
         }
      }
      if (!count)
         break;
      done += count;
   }
   while (ogg_stream_flush(&stream, &page))
      append();
   ogg_stream_clear(&stream);
   vorbis_block_clear(&block);
   vorbis_dsp_clear(&dsp);
   vorbis_comment_clear(&comment);
   vorbis_info_clear(&info);
   return out;
}

/// An Ogg stream of one page holding packets that are not Vorbis.
inline std::string notVorbis()
{
   ogg_stream_state stream;
   ogg_stream_init(&stream, 5);
   std::string text = "\x01speex   a stream of something else";
   ogg_packet packet{};
   packet.packet = (unsigned char*)text.data();
   packet.bytes = long(text.size());
   packet.b_o_s = 1;
   ogg_stream_packetin(&stream, &packet);
   ogg_page page;
   std::string out;
   while (ogg_stream_flush(&stream, &page))
      out.append((const char*)page.header, page.header_len).append((const char*)page.body, page.body_len);
   ogg_stream_clear(&stream);
   return out;
}

/// Sets the granule position of the page at `offset` (and its checksum to match).
inline void setGranule(std::string& file, size_t offset, S64 granule)
{
   ogg_page page;
   page.header = (unsigned char*)&file[offset];
   page.header_len = 27 + U8(file[offset + 26]);
   long body = 0;
   for (long i = 27; i < page.header_len; ++i)
      body += U8(file[offset + i]);
   page.body = (unsigned char*)&file[offset + page.header_len];
   page.body_len = body;
   for (int i = 0; i < 8; ++i)
      page.header[6 + i] = (unsigned char)(U64(granule) >> (8 * i));
   ogg_page_checksum_set(&page);
}

/// Offset of the last page of a file.
inline size_t lastPage(const std::string& file)
{
   return file.rfind("OggS");
}

/// libvorbisfile reading a file in memory.
class ReferenceReader
{
public:
   explicit ReferenceReader(const std::string& bytes) : mBytes(bytes)
   {
      ov_callbacks callbacks{};
      callbacks.read_func = [](void* out, size_t size, size_t count, void* source) -> size_t {
         ReferenceReader* r = static_cast<ReferenceReader*>(source);
         const size_t bytes = std::min(size * count, r->mBytes.size() - r->mPosition);
         std::memcpy(out, r->mBytes.data() + r->mPosition, bytes);
         r->mPosition += bytes;
         return size ? bytes / size : 0;
      };
      callbacks.seek_func = [](void* source, ogg_int64_t offset, int whence) -> int {
         ReferenceReader* r = static_cast<ReferenceReader*>(source);
         const S64 base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? S64(r->mPosition) : S64(r->mBytes.size());
         if (base + offset < 0 || base + offset > S64(r->mBytes.size()))
            return -1;
         r->mPosition = size_t(base + offset);
         return 0;
      };
      callbacks.tell_func = [](void* source) -> long { return long(static_cast<ReferenceReader*>(source)->mPosition); };
      mOpen = ov_open_callbacks(this, &file, nullptr, 0, callbacks) == 0;
      // Without a seek first, libvorbisfile passes over the first link of a chain.
      if (mOpen && ov_seekable(&file))
         ov_pcm_seek(&file, 0);
   }
   ~ReferenceReader()
   {
      if (mOpen)
         ov_clear(&file);
   }
   ReferenceReader(const ReferenceReader&) = delete;
   ReferenceReader& operator=(const ReferenceReader&) = delete;

   bool isOpen() const { return mOpen; }
   OggVorbis_File file;

private:
   const std::string& mBytes;
   size_t mPosition = 0;
   bool mOpen = false;
};

/// What libvorbisfile decodes from the file, as floats converted by our rule, channels
/// interleaved; `links` gets the link each sample frame came from.
inline std::vector<S16> referenceDecode(const std::string& file, std::vector<int>* links = nullptr)
{
   ReferenceReader reader(file);
   std::vector<S16> out;
   if (!reader.isOpen())
      return out;
   for (;;)
   {
      float** pcm = nullptr;
      int link = 0;
      const long samples = ov_read_float(&reader.file, &pcm, 4096, &link);
      if (samples == OV_HOLE)
         continue;
      if (samples <= 0)
         break;
      const int channels = ov_info(&reader.file, link)->channels;
      for (long i = 0; i < samples; ++i)
      {
         for (int c = 0; c < channels; ++c)
            out.push_back(OggVorbisFile::toPCM16(pcm[c][i]));
         if (links)
            links->push_back(link);
      }
   }
   return out;
}
} // namespace oggfiles
