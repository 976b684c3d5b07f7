#pragma once
// The processor record: what the processor is, how fast it runs and which
// instruction-set features the math and pixel routines may use.
#include "platform/types.h"

struct Processor
{
   /// Feature bits of `properties`.
   enum Property : U32
   {
      PropertyBase = 0x01,  ///< always set once detection ran
      PropertyFPU = 0x02,
      PropertyMMX = 0x04,
      Property3DNow = 0x08,
      PropertySSE = 0x10,
      PropertyTimeStamp = 0x20,
   };

   U32 type = 0;                              ///< processor type code, 0 when not identified
   const char* name = "Unknown x86 Compatible";
   U32 mhz = 0;                               ///< clock in MHz, 0 until timed
   U32 properties = 0;

   /// What CPUID reports; an empty vendor when the processor has no CPUID.
   struct CpuidInfo
   {
      char vendor[13] = {};
      U32 signature = 0;  ///< family and model bits only (stepping cleared)
      U32 features = 0;   ///< EDX of function 1, plus bit 31 of the extended EDX
   };

   /// The clock figures and report lines made from one timed measurement.
   struct ClockReport
   {
      U32 mhz = 0;         ///< the value recorded in the processor record
      U32 lineCount = 0;
      char lines[2][96] = {};
   };

   /// Detects, times and reports the processor into gProcessor. Sleeps for a
   /// few milliseconds while it times the clock.
   static void init();

   /// Reads CPUID; leaves `out` empty when the instruction is unavailable.
   static void detectCpuid(CpuidInfo& out);

   /// Fills the feature bits, type and name of `record` from CPUID values.
   static void identify(Processor& record, const char* vendor, U32 signature, U32 features);

   /// The advertised clock nearest to a timed MHz value: a multiple of 50 or
   /// of 200/3, whichever is nearer (ties go to the 200/3 multiple).
   static U32 roundClock(U32 rawMhz);

   /// The report of a timed clock for the named processor; rawMhz 0 means the
   /// clock could not be timed.
   static void reportClock(const char* name, U32 rawMhz, ClockReport& out);
};

/// The process-wide processor record, filled by Processor::init.
extern Processor gProcessor;
