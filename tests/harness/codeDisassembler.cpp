// Text form of byte code for compiler tests.
#include "harness/codeDisassembler.h"

#include <cctype>
#include <cstdio>

namespace morvel::test
{
namespace
{
/// Names are interned ignoring case: whichever spelling came first is stored.
std::string lowerCase(const char* text)
{
   std::string lower(text);
   // tolower is undefined for negative values other than EOF, so a plain char above 127 must
   // become unsigned first.
   for (char& c : lower)
      c = char(std::tolower(U8(c)));
   return lower;
}

std::string operandText(const CodeBlock& block, Op::Operand kind, CodeWord word, bool inFunction)
{
   char buffer[64];
   switch (kind)
   {
   case Op::Operand::Target:
      return "@" + std::to_string(word);
   case Op::Operand::Identifier:
   case Op::Operand::OptionalIdentifier:
   case Op::Operand::CallEntry:
      return word ? lowerCase(codeToIdentifier(word)) : "-";
   case Op::Operand::String: {
      // The word is a byte offset into the string table of the surrounding code; an offset at or
      // past the table's size yields a marker instead of a read.
      const char* table = inFunction ? block.functionStrings : block.globalStrings;
      const U32 size = inFunction ? block.functionStringsSize : block.globalStringsSize;
      return word < size ? "\"" + std::string(table + word) + "\"" : "<bad string " + std::to_string(word) + ">";
   }
   case Op::Operand::Float: {
      const F64* table = inFunction ? block.functionFloats : block.globalFloats;
      const U32 count = inFunction ? block.functionFloatsCount : block.globalFloatsCount;
      if (word >= count)
         return "<bad float " + std::to_string(word) + ">";
      std::snprintf(buffer, sizeof(buffer), "%g", table[word]);
      return buffer;
   }
   case Op::Operand::Value:
      return std::to_string(U32(word));
   }
   return "?";
}
}

std::string disassemble(const CodeBlock& block)
{
   std::string text;
   // Position just past the body of the latest declared function. It starts at 0, so code outside
   // functions uses the global tables, and does so again once ip reaches this position.
   U32 functionEnd = 0;
   for (U32 ip = 0; ip < block.codeSize;)
   {
      const U32 op = U32(block.code[ip]);
      const U32 size = Op::instructionSize(block.code, ip, block.codeSize);
      const Op::Info& info = Op::info(op);
      if (!text.empty())
         text += "; ";
      // A size of 0 would leave ip in place and loop for ever, so decoding ends here with the text
      // so far and a marker.
      if (!info.name || !size)
         return text + "<bad instruction " + std::to_string(op) + ">";
      text += info.name;
      const bool inFunction = ip < functionEnd;
      for (U32 i = 0; i + 1 < size; ++i)
      {
         // Words beyond the fixed operands listed in the instruction's Info are printed as
         // identifiers.
         const Op::Operand kind = i < info.operandCount ? info.operands[i] : Op::Operand::Identifier;
         text += " " + operandText(block, kind, block.code[ip + 1 + i], inFunction);
      }
      // Set after the operands are printed, so the declaration's own words use the tables in force
      // before it.
      if (op == Op::DeclareFunction)
         functionEnd = U32(block.code[ip + 1 + Op::DeclareEndOffset]);
      ip += size;
   }
   return text;
}
}
