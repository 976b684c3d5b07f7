#pragma once
// Reading Ogg Vorbis files from an engine stream. Pages are found in the bytes with
// libogg; the logical bitstreams ("links") of a chained file are discovered by bisection
// and measured by their last pages; each link's three header packets and its audio are
// decoded with libvorbis, and read out as 16-bit PCM. Seekable streams also seek to a
// sample by bisection over pages. Results are libvorbis's codes: 0 or a count for
// success, OV_EOF, OV_HOLE, OV_EREAD, OV_EINVAL, OV_ENOTVORBIS, OV_EBADHEADER,
// OV_EBADLINK, OV_ENOSEEK (negative) for failures. Nothing is printed.
#include "platform/types.h"

#include <ogg/ogg.h>
#include <vorbis/codec.h>
#include <vector>

class Stream;

class OggVorbisFile
{
public:
   /// Bytes asked of the stream at a time; also the step of the backward page search
   /// and the interval below which bisections stop halving.
   static constexpr U32 ChunkSize = 8500;

   OggVorbisFile() = default;
   ~OggVorbisFile() { clear(); }
   OggVorbisFile(const OggVorbisFile&) = delete;
   OggVorbisFile& operator=(const OggVorbisFile&) = delete;

   /// Reads the first link's headers and, when the stream reports positions, finds and
   /// measures every link. 0, or a negative code with the reader cleared. The stream
   /// stays the caller's.
   int open(Stream* stream);
   /// Frees everything; the reader is closed again. Always 0.
   int clear();

   /// A link's channels and rate; -1 the current link (the first until decoding
   /// starts). Null out of range; a stream without positions has only its current info.
   vorbis_info* info(int link);
   /// Samples of one link, or of all for -1; OV_EINVAL when not open, not seekable or
   /// out of range.
   S64 pcmTotal(int link);
   /// The same in seconds.
   F64 timeTotal(int link);
   /// Seconds from the start of the file to the next sample read; OV_EINVAL when not open.
   F64 timeTell();

   /// Decodes up to `length` bytes of little-endian 16-bit PCM, channels interleaved:
   /// the bytes written (whole frames; 0 at the end, or when not even one frame fits),
   /// or a negative code. `currentLink`, when given, gets the link the samples came from.
   long read(char* buffer, int length, int* currentLink);
   /// Moves decoding to a sample of the whole file: 0, or a negative code.
   int pcmSeek(S64 sample);

   /// One decoded sample as 16-bit PCM: × 32767 truncated toward zero, clipped.
   static S16 toPCM16(F32 sample);

private:
   enum ReadyState
   {
      Closed,
      Opened,
      /// The stream state follows the current link's serial number.
      StreamSet,
      /// The decoder is set up for the current link.
      InitSet,
   };

   struct Link
   {
      S64 offset = 0;     ///< first byte of the link
      S64 dataOffset = 0; ///< first page after its headers
      S32 serial = 0;
      S64 pcmLength = 0;
      vorbis_info info{};
      vorbis_comment comment{};
   };

   int fetch();
   int seekTo(S64 offset);
   S64 nextPage(ogg_page* page, S64 boundary);
   S64 previousPage(ogg_page* page);
   int readHeaders(Link& link, ogg_page* first);
   int openSeekable();
   int discoverLinks(S64 lastPage, std::vector<S64>* offsets, std::vector<S32>* serials);
   int measureLink(U32 index, S64 end);
   int fetchAndProcessPacket();
   int startDecoder();
   void stopDecoder();
   int restartAt(S64 offset, S64 pcmOffset);
   int findPageBefore(U32 link, S64 target, S64* page);
   S64 samplesBefore(U32 link) const;
   S64 linkEnd(U32 link) const;

   Stream* mSource = nullptr;
   bool mSeekable = false;
   bool mFramingReady = false;
   S64 mOffset = 0;
   S64 mEnd = 0;
   ogg_sync_state mSync{};
   ogg_stream_state mStream{};
   std::vector<Link> mLinks;
   /// Sample position of the next sample read; -1 while unknown after a seek.
   S64 mPcmOffset = 0;
   ReadyState mReady = Closed;
   S32 mCurrentSerial = 0;
   U32 mCurrentLink = 0;
   vorbis_dsp_state mDecoder{};
   vorbis_block mBlock{};
};
