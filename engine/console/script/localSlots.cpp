// Numbering of local variable names per function (see localSlots.h).
#include "console/script/localSlots.h"

#include "console/script/codeBlock.h"

#include <vector>

namespace
{
/// The local names of one function (or of the top-level code) in the order first seen.
class Scope
{
public:
   void reset() { mNames.clear(); }
   U32 count() const { return U32(mNames.size()); }

   // Returns the name's slot, giving it the next free one when first seen: `%a`, `%b`, `%a` yield
   // 0, 1, 0. The search is linear, and the result is stable until reset().
   U16 slotOf(const char* name)
   {
      if (name[0] != '%')
         return LocalSlotTable::NoSlot;
      for (U32 i = 0; i < mNames.size(); i++)
         if (mNames[i] == name)
            return U16(i);
      // The last slot handed out is 0xFFFE, since 0xFFFF means NoSlot. Names already numbered
      // still find their slots when the table is full.
      if (mNames.size() >= LocalSlotTable::NoSlot)
         return LocalSlotTable::NoSlot;
      mNames.push_back(name);
      return U16(mNames.size() - 1);
   }

private:
   std::vector<const char*> mNames; ///< interned, so compared by address
};
}

LocalSlotTable::~LocalSlotTable()
{
   clear();
}

void LocalSlotTable::clear()
{
   delete[] mSites;
   mSites = nullptr;
   mTopLevelCount = 0;
}

void LocalSlotTable::build(const CodeBlock& block)
{
   clear();
   const CodeWord* code = block.code;
   const U32 size = block.codeSize;
   mSites = new U16[size + 1];
   for (U32 i = 0; i <= size; i++)
      mSites[i] = NoSlot;

   Scope topLevel, function;
   Scope* scope = &topLevel;
   U32 functionIp = 0, functionEnd = 0;
   for (U32 ip = 0; ip < size;)
   {
      // Tested before decoding, so the instruction at functionEnd already counts as top-level
      // code. The slot count can be written only now, once the whole body was walked.
      if (scope == &function && ip >= functionEnd)
      {
         mSites[functionIp] = U16(function.count());
         scope = &topLevel;
      }
      U32 op = U32(code[ip]);
      // A patched word hides the real instruction; without the original, its operands would be
      // walked as instructions.
      if (op == Op::Breakpoint)
         op = block.findBreakLine(ip).instruction;
      if (op > Op::Last)
      {
         ip++;
         continue;
      }
      U32 words = 1 + Op::info(op).operandCount;
      if (op == Op::DeclareFunction && ip + 1 + Op::DeclareParamCountOffset < size)
      {
         const U32 nameIp = ip + 1;
         const U32 paramCount = U32(code[nameIp + Op::DeclareParamCountOffset]);
         // Summed in 64 bits, so a huge parameter count cannot wrap past the test.
         if (U64(nameIp) + Op::DeclareFirstParamOffset + paramCount > size)
            break;
         // The parameter names follow the fixed operands: with two parameters, 1 + 6 + 2 = 9
         // words.
         words += paramCount;
         if (U32(code[nameIp + Op::DeclareHasBodyOffset]) != 0)
         {
            function.reset();
            scope = &function;
            functionIp = nameIp;
            functionEnd = U32(code[nameIp + Op::DeclareEndOffset]);
            // Parameters are numbered before the body, so distinct names take slots 0, 1, 2 in
            // order.
            for (U32 i = 0; i < paramCount; i++)
            {
               const U32 at = nameIp + Op::DeclareFirstParamOffset + i;
               mSites[at] = function.slotOf(codeToIdentifier(code[at]));
            }
         }
      }
      else if ((op == Op::SelectVariable || op == Op::SelectVariableCreate) && ip + 1 < size)
         mSites[ip + 1] = scope->slotOf(codeToIdentifier(code[ip + 1]));
      ip += words;
   }
   // A function ending exactly at the end of the code leaves the loop before its count is written.
   if (scope == &function)
      mSites[functionIp] = U16(function.count());
   mTopLevelCount = topLevel.count();
}
