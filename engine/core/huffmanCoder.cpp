/*
 * Builds a Huffman tree from a fixed frequency table and uses it to write and read short strings
 * on a BitStream. Each public call first runs buildTables, which merges the 256 leaves into one
 * tree and lets generateCodes store a code and a length in each leaf. Encoding looks codes up by
 * byte value, while decoding walks the tree from node 0 one bit at a time. Changing the table, the
 * tie rule or the merge order changes the codes, and both ends of a connection must agree on them.
 */
#include "core/huffmanCoder.h"

#include "core/bitStream.h"

#include <cstring>

namespace
{
// How often each byte value occurs in typical packet text; every value gets one more,
// so that any byte can be coded.
const U32 gCharFreqs[256] = {
   0, 0, 0, 0, 0, 0, 0, 0, 0, 329, 21, 0, 0, 0, 0, 0,
   0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
   2809, 68, 0, 27, 0, 58, 3, 62, 4, 7, 0, 0, 15, 65, 554, 3,
   394, 404, 189, 117, 30, 51, 27, 15, 34, 32, 80, 1, 142, 3, 142, 39,
   0, 144, 125, 44, 122, 275, 70, 135, 61, 127, 8, 12, 113, 246, 122, 36,
   185, 1, 149, 309, 335, 12, 11, 14, 54, 151, 0, 0, 2, 0, 0, 211,
   0, 2090, 344, 736, 993, 2872, 701, 605, 646, 1552, 328, 305, 1240, 735, 1533, 1713,
   562, 3, 1775, 1149, 1469, 979, 407, 553, 59, 279, 31, 0, 0, 0, 68, 0,
   0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
   0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
   0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
   0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
   0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
   0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
   0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
   0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
};

// Leaves share the S16 range with nodes by being negative: leaf 0 is -1 and leaf 255 is -256. The
// extra 1 keeps leaf 0 apart from node 0.
constexpr S16 leafRef(S32 leaf) { return S16(-leaf - 1); }
constexpr bool isLeafRef(S16 ref) { return ref < 0; }
constexpr S32 leafIndex(S16 ref) { return -ref - 1; }
}

HuffmanCoder& HuffmanCoder::get()
{
   static HuffmanCoder coder;
   return coder;
}

void HuffmanCoder::buildTables()
{
   if (mBuilt)
      return;
   mBuilt = true;

   for (S32 i = 0; i < LeafCount; i++)
      mLeaves[i] = Leaf{gCharFreqs[i] + 1, 0, U8(i), 0};

   // Node 0 is kept for the root.
   mNodeCount = 1;

   S16 work[LeafCount];
   S32 workCount = LeafCount;
   for (S32 i = 0; i < LeafCount; i++)
      work[i] = leafRef(i);

   auto population = [this](S16 ref) { return isLeafRef(ref) ? mLeaves[leafIndex(ref)].pop : mNodes[ref].pop; };

   while (workCount > 1)
   {
      // Two smallest populations; among equals the earlier entry wins.
      U32 min1 = 0xFFFFFFFE, min2 = 0xFFFFFFFF;
      S32 index1 = -1, index2 = -1;
      for (S32 i = 0; i < workCount; i++)
      {
         const U32 pop = population(work[i]);
         // A new smallest entry pushes the old one down to second place. Populations 5, 3, 4 give
         // min1 3 and min2 4.
         if (pop < min1)
         {
            min2 = min1;
            index2 = index1;
            min1 = pop;
            index1 = i;
         }
         else if (pop < min2)
         {
            min2 = pop;
            index2 = i;
         }
      }

      const S16 newNode = S16(mNodeCount++);
      mNodes[newNode] = Node{min1 + min2, work[index1], work[index2]};

      // The merged node takes the lower slot and the last entry fills the higher one. This order
      // decides later ties, so it is part of the code assignment.
      const S32 lower = index1 < index2 ? index1 : index2;
      const S32 higher = index1 < index2 ? index2 : index1;
      work[lower] = newNode;
      if (higher != workCount - 1)
         work[higher] = work[workCount - 1];
      workCount--;
   }

   // 255 merges use nodes 1 to 255, and the last of them is the root. Copying it to node 0 gives
   // both tree walks a fixed start.
   mNodes[0] = mNodes[work[0]];
   generateCodes(0, 0, 0);
}

void HuffmanCoder::generateCodes(S16 index, U32 code, U32 depth)
{
   if (isLeafRef(index))
   {
      Leaf& leaf = mLeaves[leafIndex(index)];
      leaf.code = code;
      leaf.numBits = U8(depth);
      return;
   }
   const Node& node = mNodes[index];
   generateCodes(node.index0, code, depth + 1);
   // The branch taken at each depth becomes the bit of that number: branches 1, 0, 1 give code 5
   // with length 3.
   generateCodes(node.index1, code | (1u << depth), depth + 1);
}

U32 HuffmanCoder::getCode(U8 symbol)
{
   buildTables();
   return mLeaves[symbol].code;
}

U32 HuffmanCoder::getCodeLength(U8 symbol)
{
   buildTables();
   return mLeaves[symbol].numBits;
}

void HuffmanCoder::encodeString(BitStream* stream, const char* string, S32 maxLen)
{
   buildTables();
   if (string == nullptr)
   {
      // The same bits as for an empty string, so the reader cannot tell the two apart.
      stream->writeFlag(false);
      stream->writeInt(0, 8);
      return;
   }

   // The length travels in 8 bits, and the reader's 256-byte buffer needs one place for the
   // terminator.
   if (maxLen > 255)
      maxLen = 255;
   if (maxLen < 0)
      maxLen = 0;
   const S32 length = S32(strnlen(string, size_t(maxLen)));
   const U8* bytes = reinterpret_cast<const U8*>(string);

   S32 codedBits = 0;
   for (S32 i = 0; i < length; i++)
      codedBits += mLeaves[bytes[i]].numBits;

   // A tie goes raw: five characters are coded at 39 bits but not at 40.
   if (codedBits < length * 8)
   {
      stream->writeFlag(true);
      stream->writeInt(length, 8);
      for (S32 i = 0; i < length; i++)
      {
         const Leaf& leaf = mLeaves[bytes[i]];
         stream->writeInt(S32(leaf.code), leaf.numBits);
      }
   }
   else
   {
      stream->writeFlag(false);
      stream->writeInt(length, 8);
      for (S32 i = 0; i < length; i++)
         stream->writeInt(bytes[i], 8);
   }
}

void HuffmanCoder::decodeString(BitStream* stream, char buffer[256])
{
   buildTables();
   const bool coded = stream->readFlag();
   const S32 length = stream->readInt(8);
   for (S32 i = 0; i < length; i++)
   {
      if (coded)
      {
         // A failed bit read takes child 0, so a cut-off stream still ends at a leaf.
         S16 index = 0;
         while (!isLeafRef(index))
            index = stream->readFlag() ? mNodes[index].index1 : mNodes[index].index0;
         buffer[i] = char(mLeaves[leafIndex(index)].symbol);
      }
      else
         buffer[i] = char(stream->readInt(8));
   }
   buffer[length] = '\0';
}
