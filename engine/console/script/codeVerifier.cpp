// Structural check of loaded byte code: instruction boundaries, function bodies,
// jump targets, table operands and identifier slots.
#include "console/script/codeVerifier.h"

#include <vector>

namespace
{
/// Region of every code word: 0 for top-level code, 1 + index for a function body.
struct Layout
{
   std::vector<U32> region;
   // Set to 1 only at the first word of an instruction. Operand words keep 0, which is how a jump
   // into the middle of an instruction is told apart.
   std::vector<U8> instructionStart;
};

bool isIdentifierSlot(Op::Operand kind)
{
   return kind == Op::Operand::Identifier || kind == Op::Operand::OptionalIdentifier ||
          kind == Op::Operand::CallEntry;
}

/// Checks one operand word that does not depend on the layout of the rest of the code.
const char* checkOperand(const CodeBlock& block, U32 op, Op::Operand kind, U32 at, bool inFunction,
                         const U8* patched)
{
   const CodeWord word = block.code[at];
   if (isIdentifierSlot(kind))
   {
      // Only a plain Identifier must have a patch. The other two kinds may go without one, but
      // then the word has to be 0, which stands for no name.
      if (kind == Op::Operand::Identifier && !patched[at])
         return "a name operand without its identifier patch";
      if (!patched[at] && word != 0)
         return "a name operand holding a stray value";
      return nullptr;
   }
   // A patch here would overwrite the number that the checks below are about to accept.
   if (patched[at])
      return "an identifier patch on a word that holds no name";
   switch (kind)
   {
   case Op::Operand::Target:
      // Only the range can be judged now, because later instructions are not decoded yet.
      // checkTargets does the rest and relies on this bound when it indexes the layout.
      return word < block.codeSize ? nullptr : "a jump target past the end of the code";
   case Op::Operand::String: {
      const U32 size = inFunction ? block.functionStringsSize : block.globalStringsSize;
      // A plain string needs its first byte inside the table, and the table's final NUL then ends
      // it. A tagged one needs its whole reserved size: with 7 bytes reserved, offset 10 needs a
      // table of at least 17 bytes.
      const U64 needed = U64(word) + (op == Op::LoadTaggedString ? CodeBlock::TaggedStringSize : 1);
      return needed <= size ? nullptr : "a string offset outside its table";
   }
   case Op::Operand::Float: {
      const U32 count = inFunction ? block.functionFloatsCount : block.globalFloatsCount;
      return word < count ? nullptr : "a float index outside its table";
   }
   default:
      return nullptr;
   }
}

/// Walks the code instruction by instruction, marking instruction starts and regions.
const char* decode(const CodeBlock& block, const U8* patched, Layout& layout)
{
   const CodeWord* code = block.code;
   U32 region = 0;
   U32 functionCount = 0;
   U32 functionEnd = 0;
   U32 lastOp = Op::Invalid;
   U32 ip = 0;
   while (ip < block.codeSize)
   {
      const U32 op = U32(code[ip]);
      // A name patched over an instruction would replace it with a pointer.
      if (patched[ip])
         return "an identifier patch on an instruction";
      // The whole word is compared, not the narrowed op, so high bits cannot hide behind a valid
      // low part. This has to come before the op is used to look up its size and info.
      if (code[ip] >= Op::Breakpoint)
         return "an unknown instruction";
      // The size counts the opcode word too. Refusing 0 also guarantees that every pass of the
      // loop moves ip forward.
      const U32 size = Op::instructionSize(code, ip, block.codeSize);
      if (!size)
         return "an instruction running past the end of the code";
      const Op::Info& info = Op::info(op);
      // Taken before the region changes below, so a DeclareFunction has its own operands checked
      // against the global tables.
      const bool inFunction = region != 0;

      if (op == Op::DeclareFunction)
      {
         if (inFunction)
            return "a function declared inside a function";
         const CodeWord end = code[ip + 1 + Op::DeclareEndOffset];
         // The end must leave room for at least one body word and must itself lie inside the code.
         // If the instruction fills words 10 to 17, the body starts at 18 and the smallest end
         // accepted is 19.
         if (end <= ip + size || end >= block.codeSize)
            return "a function whose end lies outside the code";
         functionEnd = U32(end);
      }
      // The third operand holds the call kind: 0 for CallResolve, 1 or 2 for Call. Testing op
      // first keeps that word from being read for other, possibly shorter, instructions.
      if ((op == Op::CallResolve && code[ip + 3] != 0) ||
          (op == Op::Call && code[ip + 3] != 1 && code[ip + 3] != 2))
         return "a call of an unknown kind";

      for (U32 i = 0; i < size - 1; ++i)
      {
         // Words beyond the fixed operands are a variable list of names, each of which needs its
         // patch.
         const Op::Operand kind = i < info.operandCount ? info.operands[i] : Op::Operand::Identifier;
         if (const char* fault = checkOperand(block, op, kind, ip + 1 + i, inFunction, patched))
            return fault;
      }

      layout.instructionStart[ip] = 1;
      for (U32 i = 0; i < size; ++i)
         layout.region[ip + i] = region;
      lastOp = op;
      ip += size;

      // The body begins after the declaration's own words, which stay in region 0. Numbers are not
      // reused, so two bodies never share a region.
      if (op == Op::DeclareFunction)
         region = ++functionCount;
      else if (inFunction && ip >= functionEnd)
      {
         // With an end of 40, a two-word instruction at 39 leaves ip at 41 and is refused.
         if (ip != functionEnd)
            return "an instruction straddling the end of a function";
         if (lastOp != Op::Return)
            return "a function body that does not end with Return";
         region = 0;
      }
   }
   if (region != 0)
      return "a function body running past the end of the code";
   if (lastOp != Op::Return)
      return "code that does not end with Return";
   return nullptr;
}

/// Every target must start an instruction in the same region as its jump.
const char* checkTargets(const CodeBlock& block, const Layout& layout)
{
   // decode has already shown that every size is nonzero, so this walk advances and lands on the
   // same instruction starts.
   for (U32 ip = 0; ip < block.codeSize; ip += Op::instructionSize(block.code, ip, block.codeSize))
   {
      const U32 op = U32(block.code[ip]);
      const Op::Info& info = Op::info(op);
      for (U32 i = 0; i < info.operandCount; ++i)
      {
         if (info.operands[i] != Op::Operand::Target)
            continue;
         const U32 target = U32(block.code[ip + 1 + i]);
         // A function's end operand leads back to the top-level code.
         const U32 expected = op == Op::DeclareFunction ? 0 : layout.region[ip];
         if (!layout.instructionStart[target] || layout.region[target] != expected)
            return "a jump into the middle of an instruction or another function";
      }
   }
   return nullptr;
}

const char* checkLinePairs(const CodeBlock& block, const Layout& layout)
{
   // Pairs are (line, position), so pair i has its position at 2 * i + 1 and the pair before it at
   // 2 * i - 1. Equal neighbouring positions are accepted.
   for (U32 i = 0; i < block.lineBreakPairCount; ++i)
   {
      const CodeWord position = block.lineBreakPairs[2 * i + 1];
      if (position >= block.codeSize || !layout.instructionStart[position])
         return "a line entry that does not point at an instruction";
      // The line lookup searches the entries by position.
      if (i > 0 && position < block.lineBreakPairs[2 * i - 1])
         return "line entries out of position order";
   }
   return nullptr;
}

bool endsWithNul(const char* table, U32 size)
{
   // An empty table passes without its pointer being read, so that pointer may be null.
   return size == 0 || table[size - 1] == 0;
}
}

const char* verifyCompiledCode(const CodeBlock& block, const U8* patched)
{
   if (!endsWithNul(block.globalStrings, block.globalStringsSize) ||
       !endsWithNul(block.functionStrings, block.functionStringsSize))
      return "a string table without its final NUL";
   if (block.codeSize == 0)
      return "no code";
   Layout layout;
   layout.region.assign(block.codeSize, 0);
   layout.instructionStart.assign(block.codeSize, 0);
   // decode must succeed first: the later checks index a complete layout and trust its instruction
   // sizes and target ranges.
   if (const char* fault = decode(block, patched, layout))
      return fault;
   if (const char* fault = checkTargets(block, layout))
      return fault;
   return checkLinePairs(block, layout);
}
