// Replays every file of a seed corpus directory through a fuzz target's entry
// point, so the corpora run as ordinary tests in any build. A target must leave the
// working directory as it found it: libFuzzer reads and writes its corpus and artifacts
// by the paths it was given, relative ones included.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv)
{
   if (argc != 2)
   {
      std::fprintf(stderr, "usage: %s corpus-directory\n", argv[0]);
      return 2;
   }
   int count = 0;
   const std::filesystem::path startedIn = std::filesystem::current_path();
   for (const auto& entry : std::filesystem::recursive_directory_iterator(argv[1]))
   {
      if (!entry.is_regular_file())
         continue;
      std::ifstream in(entry.path(), std::ios::binary);
      std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
      ++count;
      if (std::filesystem::current_path() != startedIn)
      {
         std::fprintf(stderr, "%s changed the working directory to %s\n", entry.path().c_str(),
                      std::filesystem::current_path().c_str());
         return 1;
      }
   }
   std::printf("replayed %d inputs from %s\n", count, argv[1]);
   return count > 0 ? 0 : 1;
}
