#pragma once
// RIFF WAVE files made in memory for the audio tests: chunks put together by hand, so
// that damaged and unusual files are as easy to write as plain ones.
#include "platform/types.h"

#include <cmath>
#include <string>
#include <vector>

namespace wavefiles
{
inline void put(std::string& out, U32 value, U32 bytes)
{
   for (U32 i = 0; i < bytes; ++i)
      out += char(value >> (8 * i));
}

/// A chunk: id, size (the body's, unless given), body and its pad byte when odd.
inline std::string chunk(const std::string& id, const std::string& body, S64 declaredSize = -1)
{
   std::string out = id;
   put(out, declaredSize < 0 ? U32(body.size()) : U32(declaredSize), 4);
   out += body;
   if (body.size() & 1)
      out += '\0';
   return out;
}

/// The body of a "fmt " chunk; extra bytes follow the 16 of PCM.
inline std::string format(U32 formatTag, U32 channels, U32 rate, U32 bits, U32 extraBytes = 0)
{
   std::string out;
   put(out, formatTag, 2);
   put(out, channels, 2);
   put(out, rate, 4);
   put(out, rate * channels * bits / 8, 4);
   put(out, channels * bits / 8, 2);
   put(out, bits, 2);
   out.append(extraBytes, '\0');
   return out;
}

/// "RIFF", the size (what follows it, unless given), "WAVE" and the chunks.
inline std::string riff(const std::string& chunks, S64 declaredSize = -1)
{
   std::string out = "RIFF";
   put(out, declaredSize < 0 ? U32(chunks.size() + 4) : U32(declaredSize), 4);
   return out + "WAVE" + chunks;
}

/// A plain PCM file of `frames` frames, every byte of the samples counting up.
inline std::string pcmFile(U32 channels, U32 bits, U32 frames, U32 rate = 22050)
{
   std::string samples;
   for (U32 i = 0; i < frames * channels * bits / 8; ++i)
      samples += char(i * 7);
   return riff(chunk("fmt ", format(1, channels, rate, bits)) + chunk("data", samples));
}

/// 16-bit samples, little-endian.
inline std::string samples16(const std::vector<S16>& values)
{
   std::string out;
   for (S16 value : values)
      put(out, U16(value), 2);
   return out;
}

/// A mono 16-bit sine tone.
inline std::string toneFile(F64 hertz, F64 seconds, U32 rate, F64 amplitude = 16000)
{
   std::vector<S16> values(U32(seconds * rate));
   for (U32 i = 0; i < values.size(); ++i)
      values[i] = S16(std::lround(amplitude * std::sin(2 * M_PI * hertz * i / rate)));
   return riff(chunk("fmt ", format(1, 1, rate, 16)) + chunk("data", samples16(values)));
}
} // namespace wavefiles
