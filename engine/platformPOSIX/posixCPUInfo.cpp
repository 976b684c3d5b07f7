// Processor detection: CPUID identification, clock timing and the start-up report.
#include "platform/platformCPU.h"

#include "console/console.h"
#include "platform/platform.h"
#include "platform/platformBitmap.h"

#include <cerrno>
#include <cpuid.h>
#include <cstring>
#include <ctime>
#include <x86intrin.h>

Processor gProcessor;

namespace
{
// CPUID feature bits (EDX of function 1, and bit 31 of the extended EDX).
constexpr U32 CpuidFPU = 1u << 0;
constexpr U32 CpuidTimeStamp = 1u << 4;
constexpr U32 CpuidMMX = 1u << 23;
constexpr U32 CpuidSSE = 1u << 25;
constexpr U32 Cpuid3DNow = 1u << 31;

struct Model
{
   U32 type;
   const char* name;
};

// A model without a case of its own still gets a type from its family where the family is known:
// family 5, model 9 gives type 3, and family 6, model 9 gives type 5.
Model identifyIntel(U32 family, U32 model)
{
   switch (family)
   {
   case 4:
      return {2, "Intel 486 class"};
   case 5:
      if (model >= 1 && model <= 3)
         return {3, "Intel Pentium"};
      if (model == 4)
         return {4, "Intel Pentium MMX"};
      return {3, "Intel (unknown, Pentium family)"};
   case 6:
      switch (model)
      {
      case 1:
         return {5, "Intel Pentium Pro"};
      case 3:
      case 5:
         return {6, "Intel Pentium II"};
      case 6:
         return {7, "Intel Pentium Celeron"};
      case 7:
      case 8:
      case 10:
      case 11:
         return {8, "Intel Pentium III"};
      default:
         return {5, "Intel (unknown, Pentium Pro/II/III family)"};
      }
   case 15:
      return {9, "Intel Pentium 4"};
   default:
      return {1, "Intel (unknown)"};
   }
}

// The model tests climb, so each sees only what the ones before let through: in family 5, model 6
// fails the first test and is a K6, while 9 and above reach the last return.
Model identifyAMD(U32 family, U32 model)
{
   if (family == 5)
   {
      if (model <= 3)
         return {12, "AMD K5"};
      if (model <= 7)
         return {10, "AMD K6"};
      if (model == 8)
         return {11, "AMD K6-2"};
      return {12, "AMD K6-3"};
   }
   if (family == 6)
      return {13, "AMD Athlon"};
   return {14, "AMD (unknown)"};
}

// Takes the whole signature because family and model are matched together: 0x440 and 0x540 share
// model 4. The low four bits must already be clear.
Model identifyCyrix(U32 signature)
{
   switch (signature)
   {
   case 0x440:
      return {16, "Cyrix Media GX"};
   case 0x520:
      return {15, "Cyrix 6x86"};
   case 0x540:
      return {18, "Cyrix GXm"};
   case 0x600:
      return {17, "Cyrix 6x86mx/MII"};
   default:
      return {19, "Cyrix (unknown)"};
   }
}

/// Counts time-stamp ticks over a short sleep timed by the monotonic clock and turns
/// them into MHz (truncated to 16 bits, as the record has always kept it). The
/// nanosecond clock makes a few milliseconds as exact as a second of busy waiting was,
/// and sleeping costs the start-up no processor time.
U32 timeClockMhz()
{
   constexpr long SampleNanoseconds = 10'000'000;
   timespec start, end;
   clock_gettime(CLOCK_MONOTONIC_RAW, &start);
   // At both ends the counter is read just after the clock, so the cost of the clock call largely
   // cancels out.
   const U64 startCount = __rdtsc();
   timespec pause = {0, SampleNanoseconds};
   // An interrupted sleep leaves the time still to go in pause, so the next round sleeps only the
   // rest.
   while (nanosleep(&pause, &pause) != 0 && errno == EINTR)
      ;
   clock_gettime(CLOCK_MONOTONIC_RAW, &end);
   const U64 cycles = __rdtsc() - startCount;
   const F64 microseconds = F64(end.tv_sec - start.tv_sec) * 1e6 + F64(end.tv_nsec - start.tv_nsec) * 1e-3;
   // Cycles per microsecond are MHz, and 0.5 rounds to the nearest: 30,000,000 cycles in 10,000
   // microseconds give 3000. The result 0 means unknown to reportClock.
   return microseconds > 0 ? U32(U16(U64(F64(cycles) / microseconds + 0.5))) : 0;
}
}

void Processor::detectCpuid(CpuidInfo& out)
{
   out = CpuidInfo();
   U32 eax, ebx, ecx, edx;
   if (!__get_cpuid(0, &eax, &ebx, &ecx, &edx))
      return;
   // CPUID function 0 returns the vendor text in the order EBX, EDX, ECX, so the copies must keep
   // it for identify's comparisons to match.
   std::memcpy(out.vendor + 0, &ebx, 4);
   std::memcpy(out.vendor + 4, &edx, 4);
   std::memcpy(out.vendor + 8, &ecx, 4);
   out.vendor[12] = 0;

   if (__get_cpuid(1, &eax, &ebx, &ecx, &edx))
   {
      out.signature = eax & 0xFF0;
      out.features = edx;
   }
   if (__get_cpuid_max(0x80000000, nullptr) > 0x80000000 && __get_cpuid(0x80000001, &eax, &ebx, &ecx, &edx))
      out.features |= edx & Cpuid3DNow;
}

// Adds to the property bits already in the record, so init can set PropertyBase first. An unknown
// vendor returns early: its property bits are set, but type and name stay as they were.
void Processor::identify(Processor& record, const char* vendor, U32 signature, U32 features)
{
   const bool intel = Platform::stricmp(vendor, "GenuineIntel") == 0;
   const bool amd = Platform::stricmp(vendor, "AuthenticAMD") == 0;

   if (features & CpuidFPU)
      record.properties |= PropertyFPU;
   if (features & CpuidTimeStamp)
      record.properties |= PropertyTimeStamp;
   if (features & CpuidMMX)
      record.properties |= PropertyMMX;
   if ((intel || amd) && (features & CpuidSSE))
      record.properties |= PropertySSE;
   if (amd && (features & Cpuid3DNow))
      record.properties |= Property3DNow;

   // Callers may pass a raw signature, and identifyCyrix compares exactly, so the stepping is
   // cleared. 0x673 gives family 6 and model 7, on Intel a Pentium III.
   signature &= ~0xFu;
   const U32 family = (signature >> 8) & 0xF;
   const U32 model = (signature >> 4) & 0xF;
   Model found;
   if (intel)
      found = identifyIntel(family, model);
   else if (amd)
      found = identifyAMD(family, model);
   else if (Platform::stricmp(vendor, "CyrixInstead") == 0)
      found = identifyCyrix(signature);
   else
      return;
   record.type = found.type;
   record.name = found.name;
}

// Snaps a timed clock to the nearer multiple of 50 or of 66 2/3, the latter scaled by 3 to stay in
// integers. For 730, by50 is 750 and by67 is 2200 / 3 = 733; the distances are 20 and 3, so 733
// wins. A tie goes to by67.
U32 Processor::roundClock(U32 rawMhz)
{
   const U32 by50 = (rawMhz + 25) / 50 * 50;
   const U32 by67 = (rawMhz * 3 + 100) / 200 * 200 / 3;
   const U32 off50 = by50 > rawMhz ? by50 - rawMhz : rawMhz - by50;
   const U32 off67 = by67 > rawMhz ? by67 - rawMhz : rawMhz - by67;
   const U32 nearest = off50 < off67 ? by50 : by67;
   return nearest == 666 ? 667 : nearest;
}

// Writes one line when the clock is unknown or rounding left it alone, and a second with the raw
// figure when rounding changed it.
void Processor::reportClock(const char* name, U32 rawMhz, ClockReport& out)
{
   out = ClockReport();
   if (rawMhz == 0)
   {
      out.mhz = 200;
      Platform::sprintf(out.lines[out.lineCount++], sizeof(out.lines[0]), "   %s, (Unknown) Mhz", name);
      return;
   }
   out.mhz = roundClock(rawMhz);
   if (out.mhz < 1000)
      Platform::sprintf(out.lines[out.lineCount++], sizeof(out.lines[0]), "   %s, ~%d Mhz", name, int(out.mhz));
   else
      Platform::sprintf(out.lines[out.lineCount++], sizeof(out.lines[0]), "   %s, ~%.2f Ghz", name, out.mhz * 0.001);
   if (out.mhz == rawMhz)
      return;
   if (rawMhz < 1000)
      Platform::sprintf(out.lines[out.lineCount++], sizeof(out.lines[0]), "     (timed at roughly %d Mhz)", int(rawMhz));
   else
      Platform::sprintf(out.lines[out.lineCount++], sizeof(out.lines[0]), "     (timed at roughly %.2f Ghz)", rawMhz * 0.001);
}

void Processor::init()
{
   Con::printf("Processor Init:");
   gProcessor = Processor();
   gProcessor.properties = PropertyBase;

   CpuidInfo cpuid;
   detectCpuid(cpuid);
   identify(gProcessor, cpuid.vendor, cpuid.signature, cpuid.features);

   // Timing reads the time-stamp counter and calculates in floating point, so both bits are
   // required; without them rawMhz is 0 and the clock is reported as unknown.
   const U32 timed = PropertyTimeStamp | PropertyFPU;
   const U32 rawMhz = (gProcessor.properties & timed) == timed ? timeClockMhz() : 0;
   ClockReport report;
   reportClock(gProcessor.name, rawMhz, report);
   gProcessor.mhz = report.mhz;
   for (U32 i = 0; i < report.lineCount; i++)
      Con::printf("%s", report.lines[i]);

   static const struct
   {
      U32 bit;
      const char* line;
   } features[] = {
      {PropertyFPU, "   FPU detected"},
      {PropertyMMX, "   MMX detected"},
      {Property3DNow, "   3DNow detected"},
      {PropertySSE, "   SSE detected"},
   };
   for (const auto& feature : features)
      if (gProcessor.properties & feature.bit)
         Con::printf("%s", feature.line);
   Con::printf(" ");
   // Runs after identify because it picks the RGB filter by the MMX bit in gProcessor.
   Bitmap::installBlitFunctions();
}
