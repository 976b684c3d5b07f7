// Deferred freeing: parked objects live until the outermost scope closes, and a parked
// object's destructor may itself delete objects.
#include "console/objects/simDeferredDelete.h"
#include "simTestSupport.h"

namespace
{
std::vector<std::string> gFreed;

class Parked : public SimObject
{
public:
   explicit Parked(std::string label, Parked* takesAlong = nullptr) : mLabel(std::move(label)), mTakesAlong(takesAlong) {}
   ~Parked() override
   {
      gFreed.push_back(mLabel);
      // A destructor that frees another object, as a parent frees its children.
      delete mTakesAlong;
   }

private:
   std::string mLabel;
   Parked* mTakesAlong;
};

TEST_F(SimTest, ParkedObjectsAreFreedWhenTheOutermostScopeCloses)
{
   gFreed.clear();
   EXPECT_FALSE(SimDeferredDelete::isOpen());
   {
      SimDeferredDelete::Scope outer;
      {
         SimDeferredDelete::Scope inner;
         EXPECT_TRUE(SimDeferredDelete::isOpen());
         SimDeferredDelete::park(new Parked("a"));
      }
      // The inner scope closing frees nothing: the outer caller may still hold it.
      EXPECT_TRUE(SimDeferredDelete::isOpen());
      EXPECT_TRUE(gFreed.empty());
      SimDeferredDelete::park(new Parked("b", new Parked("child of b")));
   }
   EXPECT_FALSE(SimDeferredDelete::isOpen());
   EXPECT_EQ(gFreed, (std::vector<std::string>{"b", "child of b", "a"}));

   // A later scope starts with nothing parked.
   gFreed.clear();
   {
      SimDeferredDelete::Scope again;
   }
   EXPECT_TRUE(gFreed.empty());
}
} // namespace
