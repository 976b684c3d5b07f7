// The markup layout of a chat-like text (coloured names, links, messages that wrap) at
// 200 and 2,000 lines. Each benchmark times both sides in the same run and reports
// their ratio:
//   growth_per_line        per-line reflow cost at 2,000 lines over that at 200 (1 = linear)
//   ratio_to_measuring     the reflow over measuring the same text runs with the font's
//                          width and break queries alone
#include "console/console.h"
#include "gui/controls/mlLayout.h"
#include "gui/controls/mlResources.h"
#include "core/unicode.h"
#include "harness/fontResources.h"
#include "vgx/gFont.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{
using Clock = std::chrono::steady_clock;
constexpr S32 Width = 300;

/// Chat lines: a coloured name, a message of a varying number of words (most wrap
/// at the width) and now and then a link.
std::string chat(U32 lines)
{
   std::string text;
   U32 noise = 12345;
   for (U32 i = 0; i < lines; ++i)
   {
      noise = noise * 1103515245u + 12345u;
      char head[96];
      std::snprintf(head, sizeof(head), "<spush><color:%06x>Player%05u:<spop> ", noise & 0xFFFFFF, noise % 99991);
      text += head;
      const U32 words = 4 + (noise >> 8) % 16;
      for (U32 w = 0; w < words; ++w)
         text += (w % 5 == 4) ? "pocket " : "shot ";
      if (i % 4 == 0)
         text += "<a:gamelink_" + std::to_string(i) + ">join table</a>";
      text += "\n";
   }
   return text;
}

struct Subject
{
   MLResourceCache cache;
   MLLayout layout;
   MLLayout::Defaults defaults{};

   Subject()
   {
      morvel::test::startFontResources(MORVEL_SOURCE_DIR "/tests/fixtures/gui");
      defaults.font = cache.findFont("Fixture", 7, 12);
   }
   void reflow(const std::string& text)
   {
      layout.reflow(text.c_str(), U32(text.size()), Width, 2, defaults, cache);
   }
};

double seconds(Clock::time_point from, Clock::time_point to)
{
   return std::chrono::duration<double>(to - from).count();
}

void BM_ReflowGrowth(benchmark::State& state)
{
   Subject subject;
   const std::string small = chat(200), large = chat(2000);
   subject.reflow(small); // the font's glyphs are made on first use
   double perLineSmall = 0, perLineLarge = 0;
   for (auto _ : state)
   {
      Clock::time_point start = Clock::now();
      subject.reflow(small);
      perLineSmall += seconds(start, Clock::now()) / 200;
      start = Clock::now();
      subject.reflow(large);
      perLineLarge += seconds(start, Clock::now()) / 2000;
   }
   const double n = double(state.iterations());
   state.counters["ns_per_line_200"] = 1e9 * perLineSmall / n;
   state.counters["ns_per_line_2000"] = 1e9 * perLineLarge / n;
   state.counters["growth_per_line"] = perLineLarge / perLineSmall;
}
BENCHMARK(BM_ReflowGrowth)->Unit(benchmark::kMillisecond);

/// What a layout cannot do without: each run of text between tags and newlines measured
/// whole and asked where it breaks at the width.
U32 measureRuns(GFont* font, const std::string& text)
{
   U32 total = 0;
   const char* at = text.c_str();
   while (*at)
   {
      if (*at == '<' || *at == '\n')
      {
         at = *at == '<' ? std::strchr(at, '>') + 1 : at + 1;
         continue;
      }
      const size_t bytes = std::strcspn(at, "<\n");
      const U32 chars = utf8CharCount(at, U32(bytes));
      total += font->getStrNWidth(at, chars) + font->getBreakPos(at, chars, Width, true);
      at += bytes;
   }
   return total;
}

void BM_ReflowAgainstMeasuring(benchmark::State& state)
{
   Subject subject;
   GFont* font = subject.defaults.font->get();
   const std::string text = chat(2000);
   subject.reflow(text);
   double reflow = 0, measuring = 0;
   for (auto _ : state)
   {
      Clock::time_point start = Clock::now();
      subject.reflow(text);
      reflow += seconds(start, Clock::now());
      start = Clock::now();
      benchmark::DoNotOptimize(measureRuns(font, text));
      measuring += seconds(start, Clock::now());
   }
   state.counters["ratio_to_measuring"] = reflow / measuring;
}
BENCHMARK(BM_ReflowAgainstMeasuring)->Unit(benchmark::kMillisecond);
} // namespace
