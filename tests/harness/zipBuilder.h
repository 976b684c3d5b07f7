#pragma once
// Builds zip archives in memory for tests: stored, deflated or any other method
// number, with extra fields and comments, so damaged variants are easy to derive.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct ZipMember
{
   ZipMember(std::string name, std::string data, uint16_t method = 8, std::string extra = "",
             std::string comment = "")
      : name(std::move(name)), data(std::move(data)), method(method), extra(std::move(extra)),
        comment(std::move(comment))
   {
   }

   std::string name;
   std::string data;
   uint16_t method; ///< 8 deflates the data; any other number stores it as is
   std::string extra;
   std::string comment;
};

/// Raw deflate (no zlib header) of data.
std::string deflateRaw(const std::string& data);
std::string buildZip(const std::vector<ZipMember>& members, const std::string& archiveComment = "");
/// Makes every member of an archive claim `size` uncompressed bytes (local and central
/// headers), as a damaged or hostile archive may.
void claimUncompressedSize(std::string& archive, uint32_t size);

namespace morvel::test
{
/// `size` bytes that deflating cannot shrink (the same every time).
std::string noise(size_t size);
}
