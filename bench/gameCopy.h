#pragma once
// A copy of the game's folder in a fresh temporary directory, removed with everything in
// it afterwards: the program writes its log and compiled scripts where it runs.
#include <cstdlib>
#include <filesystem>
#include <string>

struct GameCopy
{
   std::string path;
   GameCopy()
   {
      char pattern[] = "/tmp/morvel-game-XXXXXX";
      if (!::mkdtemp(pattern))
         return;
      path = pattern;
      std::error_code ignored;
      std::filesystem::copy(MORVEL_SOURCE_DIR "/game", path, std::filesystem::copy_options::recursive, ignored);
   }
   ~GameCopy()
   {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
   }
   GameCopy(const GameCopy&) = delete;
   GameCopy& operator=(const GameCopy&) = delete;
};
