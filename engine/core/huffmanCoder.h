#pragma once
// Huffman coding of packet strings with one fixed table of character frequencies.
// The code assignment is part of the wire format, so the tree is built exactly the
// same way on every peer.
#include "platform/types.h"

class BitStream;

class HuffmanCoder
{
public:
   /// The one coder; its tables are built on first use.
   static HuffmanCoder& get();

   /// A flag (1: coded), an 8-bit length, then the characters coded or raw, whichever
   /// is shorter. A null string writes as empty; the text is cut at maxLen (at most 255).
   void encodeString(BitStream* stream, const char* string, S32 maxLen);
   /// Reads what encodeString wrote into a 256-byte buffer, NUL-terminated.
   void decodeString(BitStream* stream, char buffer[256]);

   /// The code of a byte value: its bits (first sent in bit 0) and its length.
   U32 getCode(U8 symbol);
   U32 getCodeLength(U8 symbol);

private:
   struct Node
   {
      U32 pop;
      S16 index0;   ///< >= 0: node index; < 0: leaf (-index - 1).
      S16 index1;
   };
   struct Leaf
   {
      U32 pop;
      U8 numBits;
      U8 symbol;
      U32 code;
   };

   static constexpr S32 LeafCount = 256;

   bool mBuilt = false;
   Node mNodes[LeafCount];   ///< Node 0 is the root; 255 inner nodes follow.
   S32 mNodeCount = 0;
   Leaf mLeaves[LeafCount];

   void buildTables();
   void generateCodes(S16 index, U32 code, U32 depth);
};
