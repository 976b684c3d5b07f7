#pragma once
// A fresh temporary directory for one test, removed with everything in it afterwards.
// ScratchDir::enter() makes it the working directory until the ScratchDir is destroyed.
#include <string>

class ScratchDir
{
public:
   ScratchDir();
   ~ScratchDir();
   ScratchDir(const ScratchDir&) = delete;
   ScratchDir& operator=(const ScratchDir&) = delete;

   const std::string& path() const { return mPath; }
   /// Absolute path of a name inside the directory.
   std::string operator/(const std::string& name) const { return mPath + "/" + name; }

   /// Changes the working directory to this one (restored by leave() or at destruction).
   void enter();
   /// Back to the working directory from before enter().
   void leave();
   /// Writes a file (creating its directories), relative to this directory.
   void writeFile(const std::string& name, const std::string& contents) const;
   std::string readFile(const std::string& name) const;
   void makeDir(const std::string& name) const;

private:
   std::string mPath;
   std::string mPreviousDir;
};

/// Inside a scratch directory for one scope, back where it was after it: a fuzz target
/// works there for each input, while libFuzzer reads and writes its corpus and artifacts
/// relative to the directory it was started in.
class ScratchDirScope
{
public:
   explicit ScratchDirScope(ScratchDir& dir) : mDir(dir) { mDir.enter(); }
   ~ScratchDirScope() { mDir.leave(); }
   ScratchDirScope(const ScratchDirScope&) = delete;
   ScratchDirScope& operator=(const ScratchDirScope&) = delete;

private:
   ScratchDir& mDir;
};
