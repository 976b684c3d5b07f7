#include "audio/oggVorbisFile.h"

#include "core/stream.h"

#include <algorithm>

namespace
{
/// Larger sample counts come only from damaged pages (it is millennia of sound): links
/// and positions stay far from the ends of 64-bit arithmetic.
constexpr S64 MaxSamples = S64(1) << 53;
/// Seeking bisects until it lands on a page this close before the target, then decodes
/// the rest of the way.
constexpr S64 SeekDecodeSpan = 44100;

bool isPosition(S64 granule)
{
   return granule >= 0 && granule < MaxSamples;
}
} // namespace

S16 OggVorbisFile::toPCM16(F32 sample)
{
   const F32 scaled = sample * 32767.0f;
   if (scaled >= 32767.0f)
      return 32767;
   if (scaled > -32768.0f)
      return S16(scaled);
   // Below the range, and what is not a number.
   return -32768;
}

// ---- The byte source ---------------------------------------------------------------

int OggVorbisFile::fetch()
{
   char* buffer = ogg_sync_buffer(&mSync, ChunkSize);
   if (!buffer)
      return -1;
   const U32 arrived = readAvailable(*mSource, ChunkSize, buffer);
   if (arrived > 0)
   {
      ogg_sync_wrote(&mSync, long(arrived));
      return int(arrived);
   }
   const Stream::Status status = mSource->getStatus();
   return status == Stream::Ok || status == Stream::EOS ? 0 : -1;
}

int OggVorbisFile::seekTo(S64 offset)
{
   if (offset < 0 || offset > S64(U32(-1)) || !mSource->setPosition(U32(offset)))
      return OV_EREAD;
   mOffset = offset;
   ogg_sync_reset(&mSync);
   return 0;
}

/// The offset of the next page, read into `page`. `boundary` limits the search: a page
/// must start within that many bytes (-1: anywhere; 0: only in what is already read).
S64 OggVorbisFile::nextPage(ogg_page* page, S64 boundary)
{
   if (boundary > 0)
      boundary += mOffset;
   for (;;)
   {
      if (boundary > 0 && mOffset >= boundary)
         return OV_FALSE;
      const long more = ogg_sync_pageseek(&mSync, page);
      if (more < 0)
         mOffset -= more;
      else if (more == 0)
      {
         if (boundary == 0)
            return OV_FALSE;
         const int fetched = fetch();
         if (fetched == 0)
            return OV_EOF;
         if (fetched < 0)
            return OV_EREAD;
      }
      else
      {
         const S64 at = mOffset;
         mOffset += more;
         return at;
      }
   }
}

/// The last page that starts before the current offset, read into `page`, searching
/// back a chunk at a time.
S64 OggVorbisFile::previousPage(ogg_page* page)
{
   S64 begin = mOffset;
   S64 end = mOffset;
   S64 found = -1;
   while (found < 0)
   {
      if (begin == 0)
         return OV_FALSE;
      begin = std::max<S64>(begin - ChunkSize, 0);
      if (seekTo(begin))
         return OV_EREAD;
      while (mOffset < end)
      {
         const S64 at = nextPage(page, end - mOffset);
         if (at == OV_EREAD)
            return OV_EREAD;
         if (at < 0)
            break;
         found = at;
      }
      // The next window ends where this one began: every byte is searched once.
      end = begin;
   }
   if (seekTo(found) || nextPage(page, ChunkSize) < 0)
      return OV_EFAULT;
   return found;
}

// ---- Opening -----------------------------------------------------------------------

/// Reads a link's three header packets, from `first` (or the next page) on, and sets
/// the stream state to the link's serial number.
int OggVorbisFile::readHeaders(Link& link, ogg_page* first)
{
   ogg_page page;
   if (!first)
   {
      const S64 at = nextPage(&page, ChunkSize);
      if (at == OV_EREAD)
         return OV_EREAD;
      if (at < 0)
         return OV_ENOTVORBIS;
      first = &page;
   }
   link.serial = ogg_page_serialno(first);
   ogg_stream_reset_serialno(&mStream, link.serial);
   mReady = StreamSet;
   vorbis_info_init(&link.info);
   vorbis_comment_init(&link.comment);

   int accepted = 0;
   int result = 0;
   while (accepted < 3 && result == 0)
   {
      ogg_stream_pagein(&mStream, first);
      while (accepted < 3 && result == 0)
      {
         ogg_packet packet;
         const int got = ogg_stream_packetout(&mStream, &packet);
         if (got == 0)
            break;
         result = got < 0 ? OV_EBADHEADER : vorbis_synthesis_headerin(&link.info, &link.comment, &packet);
         accepted += result == 0;
      }
      if (accepted < 3 && result == 0 && nextPage(first, 1) < 0)
         result = OV_EBADHEADER;
   }
   if (result == 0)
      return 0;
   vorbis_info_clear(&link.info);
   vorbis_comment_clear(&link.comment);
   mReady = Opened;
   return result;
}

int OggVorbisFile::open(Stream* stream)
{
   clear();
   if (!stream)
      return OV_EFAULT;
   mSource = stream;
   mSeekable = stream->hasCapability(Stream::StreamPosition);
   mOffset = mSeekable ? stream->getPosition() : 0;
   ogg_sync_init(&mSync);
   ogg_stream_init(&mStream, -1);
   mFramingReady = true;
   mLinks.resize(1);
   mReady = Opened;

   int result = readHeaders(mLinks[0], nullptr);
   if (result == 0)
   {
      mCurrentSerial = mLinks[0].serial;
      mLinks[0].dataOffset = mOffset;
      if (mSeekable)
         result = openSeekable();
   }
   if (result != 0)
      clear();
   return result;
}

/// Finds the links from the last page on, measures each and starts at the first.
int OggVorbisFile::openSeekable()
{
   if (seekTo(mSource->getStreamSize()))
      return OV_EREAD;
   mEnd = mOffset;
   ogg_page page;
   const S64 last = previousPage(&page);
   if (last < 0)
      return last == OV_EREAD ? OV_EREAD : OV_EBADLINK;

   std::vector<S64> offsets;
   std::vector<S32> serials;
   const int found = discoverLinks(ogg_page_serialno(&page) == mLinks[0].serial ? last : 0, &offsets, &serials);
   if (found != 0)
      return found;
   mLinks.resize(serials.size());
   for (U32 i = 0; i < mLinks.size(); ++i)
   {
      mLinks[i].offset = offsets[i];
      mLinks[i].serial = serials[i];
   }
   for (U32 i = 0; i < mLinks.size(); ++i)
      if (const int measured = measureLink(i, offsets[i + 1]))
         return measured;
   return restartAt(mLinks[0].dataOffset, 0);
}

/// Bisects forward for the pages where the serial number changes, link after link (a
/// loop, however many links a file claims). `offsets` gets each link's start and, last,
/// the end of the last one.
int OggVorbisFile::discoverLinks(S64 searched, std::vector<S64>* offsets, std::vector<S32>* serials)
{
   const S64 end = mEnd;
   S64 begin = 0;
   S32 serial = mLinks[0].serial;
   ogg_page page;
   for (;;)
   {
      S64 endSearched = end;
      S64 next = end;
      while (searched < endSearched)
      {
         const S64 bisect = endSearched - searched < ChunkSize ? searched : (searched + endSearched) / 2;
         if (seekTo(bisect))
            return OV_EREAD;
         const S64 at = nextPage(&page, -1);
         if (at == OV_EREAD)
            return OV_EREAD;
         if (at < 0 || ogg_page_serialno(&page) != serial)
         {
            endSearched = bisect;
            if (at >= 0)
               next = at;
         }
         else
            searched = mOffset;
      }
      offsets->push_back(begin);
      serials->push_back(serial);

      if (seekTo(next))
         return OV_EREAD;
      const S64 at = nextPage(&page, -1);
      if (at == OV_EREAD)
         return OV_EREAD;
      if (searched >= end || at < 0)
      {
         offsets->push_back(searched);
         return 0;
      }
      begin = next;
      searched = mOffset;
      serial = ogg_page_serialno(&page);
   }
}

/// Reads a later link's headers, and the length of every link from its last page that
/// ends a packet.
int OggVorbisFile::measureLink(U32 index, S64 end)
{
   Link& link = mLinks[index];
   if (index > 0)
   {
      const S32 serial = link.serial;
      if (seekTo(link.offset))
         return OV_EREAD;
      if (const int result = readHeaders(link, nullptr))
         return result;
      if (link.serial != serial)
         return OV_EBADLINK;
      link.dataOffset = mOffset;
   }
   if (seekTo(end))
      return OV_EREAD;
   ogg_page page;
   for (;;)
   {
      const S64 at = previousPage(&page);
      if (at == OV_EREAD)
         return OV_EREAD;
      if (at < link.offset)
         return OV_EBADLINK;
      const S64 granule = ogg_page_granulepos(&page);
      if (ogg_page_serialno(&page) == link.serial && granule != -1)
      {
         if (!isPosition(granule))
            return OV_EBADLINK;
         link.pcmLength = granule;
         return 0;
      }
      mOffset = at;
   }
}

int OggVorbisFile::clear()
{
   stopDecoder();
   if (mFramingReady)
   {
      ogg_stream_clear(&mStream);
      ogg_sync_clear(&mSync);
   }
   for (Link& link : mLinks)
   {
      vorbis_comment_clear(&link.comment);
      vorbis_info_clear(&link.info);
   }
   mLinks.clear();
   mSource = nullptr;
   mSeekable = mFramingReady = false;
   mOffset = mEnd = mPcmOffset = 0;
   mReady = Closed;
   mCurrentSerial = 0;
   mCurrentLink = 0;
   return 0;
}

// ---- Questions ---------------------------------------------------------------------

S64 OggVorbisFile::samplesBefore(U32 link) const
{
   S64 samples = 0;
   for (U32 i = 0; i < link && i < mLinks.size(); ++i)
      samples += mLinks[i].pcmLength;
   return samples;
}

S64 OggVorbisFile::linkEnd(U32 link) const
{
   return link + 1 < mLinks.size() ? mLinks[link + 1].offset : mEnd;
}

vorbis_info* OggVorbisFile::info(int link)
{
   if (mLinks.empty())
      return nullptr;
   if (!mSeekable)
      return &mLinks[0].info;
   if (link < 0)
      return &mLinks[mReady >= StreamSet ? mCurrentLink : 0].info;
   return U32(link) < mLinks.size() ? &mLinks[link].info : nullptr;
}

S64 OggVorbisFile::pcmTotal(int link)
{
   if (mReady < Opened || !mSeekable || (link >= 0 && U32(link) >= mLinks.size()))
      return OV_EINVAL;
   return link < 0 ? samplesBefore(U32(mLinks.size())) : mLinks[link].pcmLength;
}

F64 OggVorbisFile::timeTotal(int link)
{
   if (mReady < Opened || !mSeekable || (link >= 0 && U32(link) >= mLinks.size()))
      return OV_EINVAL;
   if (link >= 0)
      return F64(mLinks[link].pcmLength) / F64(mLinks[link].info.rate);
   F64 seconds = 0;
   for (U32 i = 0; i < mLinks.size(); ++i)
      seconds += timeTotal(int(i));
   return seconds;
}

F64 OggVorbisFile::timeTell()
{
   if (mReady < Opened)
      return OV_EINVAL;
   const S64 offset = std::max<S64>(mPcmOffset, 0);
   if (!mSeekable)
      return F64(offset) / F64(mLinks[0].info.rate);
   F64 seconds = 0;
   S64 before = 0;
   U32 link = 0;
   for (; link + 1 < mLinks.size() && offset >= before + mLinks[link].pcmLength; ++link)
   {
      before += mLinks[link].pcmLength;
      seconds += timeTotal(int(link));
   }
   return seconds + F64(offset - before) / F64(mLinks[link].info.rate);
}

// ---- Decoding ----------------------------------------------------------------------

int OggVorbisFile::startDecoder()
{
   if (vorbis_synthesis_init(&mDecoder, info(-1)))
      return OV_EBADLINK;
   vorbis_block_init(&mDecoder, &mBlock);
   mReady = InitSet;
   return 0;
}

void OggVorbisFile::stopDecoder()
{
   if (mReady == InitSet)
   {
      vorbis_block_clear(&mBlock);
      vorbis_dsp_clear(&mDecoder);
   }
   if (mReady > Opened)
      mReady = Opened;
}

/// Decodes the next audio packet into the decoder, reading pages as needed and moving
/// on to the next link at its first page: 1, or OV_EOF, OV_HOLE or another failure.
int OggVorbisFile::fetchAndProcessPacket()
{
   for (;;)
   {
      if (mReady == InitSet)
      {
         ogg_packet packet;
         const int got = ogg_stream_packetout(&mStream, &packet);
         if (got < 0)
            return OV_HOLE;
         if (got > 0)
         {
            // Header packets (a link's start) are not audio: they are passed over.
            if (vorbis_synthesis(&mBlock, &packet) != 0)
               continue;
            vorbis_synthesis_blockin(&mDecoder, &mBlock);
            if (isPosition(packet.granulepos) && !packet.e_o_s)
               mPcmOffset = packet.granulepos + samplesBefore(mCurrentLink) - vorbis_synthesis_pcmout(&mDecoder, nullptr);
            return 1;
         }
      }

      ogg_page page;
      const S64 at = nextPage(&page, -1);
      if (at == OV_EREAD)
         return OV_EREAD;
      if (at < 0)
         return OV_EOF;
      const S32 serial = ogg_page_serialno(&page);
      if (mReady == InitSet && serial != mCurrentSerial)
         stopDecoder();
      if (mReady == InitSet)
      {
         ogg_stream_pagein(&mStream, &page);
         continue;
      }
      if (mReady < StreamSet)
      {
         if (mSeekable)
         {
            const auto link = std::find_if(mLinks.begin(), mLinks.end(), [&](const Link& l) { return l.serial == serial; });
            if (link == mLinks.end())
               return OV_EBADLINK;
            mCurrentLink = U32(link - mLinks.begin());
            ogg_stream_reset_serialno(&mStream, serial);
            mReady = StreamSet;
         }
         else
         {
            // A stream without positions learns its next link's headers as they come.
            vorbis_comment_clear(&mLinks[0].comment);
            vorbis_info_clear(&mLinks[0].info);
            if (const int result = readHeaders(mLinks[0], &page))
               return result;
            ++mCurrentLink;
            mCurrentSerial = serial;
            if (const int result = startDecoder())
               return result;
            continue;
         }
         mCurrentSerial = serial;
      }
      if (const int result = startDecoder())
         return result;
      ogg_stream_pagein(&mStream, &page);
   }
}

long OggVorbisFile::read(char* buffer, int length, int* currentLink)
{
   if (mReady < Opened)
      return OV_EINVAL;
   float** pcm = nullptr;
   long samples = 0;
   for (;;)
   {
      if (mReady == InitSet && (samples = vorbis_synthesis_pcmout(&mDecoder, &pcm)) > 0)
         break;
      const int result = fetchAndProcessPacket();
      if (result == OV_EOF)
         return 0;
      if (result < 0)
         return result;
   }
   const int channels = info(-1)->channels;
   const long frameBytes = 2 * channels;
   samples = std::min<long>(samples, std::max(length, 0) / frameBytes);
   for (long i = 0; i < samples; ++i)
      for (int channel = 0; channel < channels; ++channel)
      {
         const U16 value = U16(toPCM16(pcm[channel][i]));
         *buffer++ = char(value & 0xFF);
         *buffer++ = char(value >> 8);
      }
   vorbis_synthesis_read(&mDecoder, int(samples));
   if (mPcmOffset >= 0)
      mPcmOffset += samples;
   if (currentLink)
      *currentLink = int(mCurrentLink);
   return samples * frameBytes;
}

// ---- Seeking -----------------------------------------------------------------------

/// Decoding starts afresh at a page; the position of its first sample is known, or -1
/// until a page that ends a packet tells.
int OggVorbisFile::restartAt(S64 offset, S64 pcmOffset)
{
   stopDecoder();
   if (seekTo(offset))
      return OV_EREAD;
   mPcmOffset = pcmOffset;
   return 0;
}

/// Bisects the link's pages, each probe placed where the granule positions say the
/// target lies (a chunk early), for a page that ends a packet at or before the target;
/// `page` gets its offset, or -1 when the target comes before every such page.
int OggVorbisFile::findPageBefore(U32 index, S64 target, S64* pageOffset)
{
   const Link& link = mLinks[index];
   S64 begin = link.dataOffset, end = linkEnd(index);
   S64 beginGranule = 0, endGranule = link.pcmLength;
   *pageOffset = -1;
   ogg_page page;
   while (begin < end)
   {
      S64 probe = begin;
      if (end - begin >= ChunkSize)
      {
         const F64 share = endGranule > beginGranule ? F64(target - beginGranule) / F64(endGranule - beginGranule) : 0.5;
         probe = std::clamp<S64>(begin + S64(share * F64(end - begin)) - ChunkSize, begin, end - 1);
      }
      if (seekTo(probe))
         return OV_EREAD;
      S64 at = OV_FALSE;
      while (mOffset < end)
      {
         at = nextPage(&page, end - mOffset);
         if (at < 0 || (ogg_page_serialno(&page) == link.serial && ogg_page_granulepos(&page) != -1))
            break;
         at = OV_FALSE;
      }
      if (at == OV_EREAD)
         return OV_EREAD;
      if (at < 0)
      {
         end = probe;
         continue;
      }
      const S64 granule = ogg_page_granulepos(&page);
      if (granule <= target)
      {
         *pageOffset = at;
         begin = mOffset;
         beginGranule = granule;
         if (target - granule < SeekDecodeSpan)
            break;
      }
      else
      {
         end = at;
         endGranule = granule;
      }
   }
   return 0;
}

int OggVorbisFile::pcmSeek(S64 sample)
{
   if (mReady < Opened)
      return OV_EINVAL;
   if (!mSeekable)
      return OV_ENOSEEK;
   if (sample < 0 || sample > pcmTotal(-1))
      return OV_EINVAL;

   U32 link = 0;
   S64 before = 0;
   for (; link + 1 < mLinks.size() && sample >= before + mLinks[link].pcmLength; ++link)
      before += mLinks[link].pcmLength;
   S64 page = -1;
   if (const int result = findPageBefore(link, sample - before, &page))
      return result;
   // Samples decoded from a page that ends at or before the target all come before it.
   if (const int result = page < 0 ? restartAt(mLinks[link].dataOffset, before) : restartAt(page, -1))
      return result;

   for (;;)
   {
      const long ready = mReady == InitSet ? vorbis_synthesis_pcmout(&mDecoder, nullptr) : 0;
      if (mPcmOffset >= sample)
         return 0;
      if (ready > 0)
      {
         const long skipped = mPcmOffset < 0 ? ready : long(std::min<S64>(ready, sample - mPcmOffset));
         vorbis_synthesis_read(&mDecoder, int(skipped));
         if (mPcmOffset >= 0)
            mPcmOffset += skipped;
         continue;
      }
      const int result = fetchAndProcessPacket();
      if (result == OV_EOF)
      {
         // The last page's position is its end of stream, which no packet tells.
         if (mPcmOffset < 0)
            mPcmOffset = pcmTotal(-1);
         return 0;
      }
      if (result < 0 && result != OV_HOLE)
         return result;
   }
}
