#pragma once
// m2dPoolAI: the computer opponent. A scene object that the game's scripts place in
// the table's scene with an m2dPoolAIDatablock as its config and describe the table
// to by object ids: every ball, the balls that may be struck first, combination
// candidates, pockets with target points in their mouths and the curved rail pieces.
// It searches candidate shots by casting the live balls through the scene and
// putting them back (m2dPoolAISearch.cpp), ranks and selects one, makes it human
// (m2dPoolAISelect.cpp) and hands its heading and power to the cue variables.
//
// The object named "cueBall" is the cue ball of every search. Balls to keep off (the 8
// while the player's group is on the table) are never struck first by the line a shot
// is played along, and a shot whose cue ball, or whose object ball on a safety, would
// run into one of them next is not taken. Without a usable datablock every search and
// selection warns once and gives 0 or false.
#include "pool/opponent/m2dPoolAIDatablock.h"
#include "pool/opponent/m2dPoolAIGeometry.h"
#include "M2d/scene/m2dSceneObject.h"
#include "M2d/files/m2dStreamScheme.h"

/// What a path cast meets first.
enum class PoolAIPathHit : S32
{
   None = 0,
   Ball = 1,
   Pocket = 2,
   Other = 3,
   Smoothy = 4,
};

/// A pocket object and the target points in its mouth, in the order added.
struct PoolAIPocket
{
   S32 id = 0;
   Vector<Point2F> targets;
};

/// One candidate shot.
struct PoolAIShot
{
   enum Type : S32
   {
      Straight = 1,
      Bank = 2,
      ComboStraight = 3,
      ComboBank = 4,
   };

   S32 ball = 0;
   /// Cue-ball heading; the selection replaces it with the perturbed heading.
   F32 heading = 0.0f;
   F32 power = 1.0f;
   /// Heading of the struck ball toward its target.
   F32 objectHeading = 0.0f;
   S32 pocket = 0;
   F32 totalDistance = 0.0f;
   F32 distanceA = 0.0f;
   F32 distanceB = 0.0f;
   F32 pathDistance = 0.0f;
   F32 cutAngle = 0.0f;
   S32 shotType = Straight;
   bool safe = false;
   /// Where the cue ball's centre is aimed.
   F32 aimX = 0.0f;
   F32 aimY = 0.0f;
   /// Its index in the shot list.
   S32 id = 0;
   S32 hitKind = 0;
   /// The object the cue ball meets first.
   S32 firstHit = 0;
};

/// The result of one path cast; fields a cast does not name stay 0.
struct PoolAIPathResult
{
   S32 hit = 0;
   PoolAIPathHit kind = PoolAIPathHit::None;
   F32 heading = 0.0f;
   /// Bank paths: the heading of the second leg and where the first meets the rail.
   F32 secondHeading = 0.0f;
   m2dVector bank;
   F32 distance = 0.0f;
   m2dVector start;
   /// Where the ball's centre is when it meets the hit object.
   m2dVector contact;
   m2dVector normal;
};

class m2dPoolAI : public m2dSceneObject
{
   typedef m2dSceneObject Parent;

public:
   static void initPersistFields();
   void applyDatablock() override;
   /// The "2DAI" level has no body of its own.
   bool loadStream(Stream& stream, m2dSceneGraph* graph, Vector<m2dSceneObject*>& objects, bool copy) override;
   bool saveStream(Stream& stream, U32 serial, U32 index) override;

   /// The datablock when it is a usable opponent configuration; else, when `method` is
   /// given, warns that the method needs one. Null then.
   m2dPoolAIDatablock* getAIConfig(const char* method = nullptr) const;

   // ---- Table model (m2dPoolAI.cpp) ----------------------------------------------------
   /// Appends every element of the list text; false for an empty text.
   static bool appendIds(Vector<S32>& list, const char* text);
   Vector<S32>& getBallList() { return mBallList; }
   Vector<S32>& getValidBallList() { return mValidBallList; }
   Vector<S32>& getAvoidBallList() { return mAvoidBallList; }
   Vector<S32>& getComboBallList() { return mComboBallList; }
   Vector<S32>& getSmoothyIds() { return mSmoothyIds; }
   const Vector<PoolAIPocket>& getPockets() const { return mPockets; }
   /// A pocket record with no targets, unless the id is a pocket already.
   PoolAIPocket& addPocket(S32 id);
   void addTarget(S32 pocket, const Point2F& target);
   PoolAIPocket* findPocket(S32 id);

   const Vector<PoolAIShot>& getShots() const { return mShots; }
   /// The selected shot, or null.
   PoolAIShot* getSelectedShot() { return mSelected >= 0 ? &mShots[mSelected] : nullptr; }
   /// The selected shot; null, with the debug lines, when there is none.
   PoolAIShot* requireSelectedShot();
   void setCallShot(bool callShot) { mCallShot = callShot; }
   bool getCallShot() const { return mCallShot; }
   void setSafeSearch(bool safe) { mSafeSearch = safe; }
   bool getSafeSearch() const { return mSafeSearch; }
   void setMojo(F32 mojo) { mMojo = mojo; }
   F32 getMojo() const { return mMojo; }

   /// Records the shot (its id and total distance filled in) when its cut angle is
   /// within the largest allowed; the safe-search flag is copied into it.
   void addShot(PoolAIShot shot, F32 maxCutAngle);
   /// Every shot record, and the selection with them.
   void clearShotList();

   void printBallList(bool valid) const;
   void printPocketList() const;
   void printShotList() const;
   void printShotInfo() const;

   // ---- Shot search (m2dPoolAISearch.cpp) ------------------------------------------
   /// Straight and bank shots of the valid balls into the pockets; the number of
   /// object-ball casts.
   S32 findPotentialShots();
   /// Contact around each valid ball without pocketing; the number of points tried.
   S32 findPotentialSafeShots();
   void findPotentialComboShots();
   /// Balls that can reach a pocket, without a cue line.
   void findPotentialPaths();
   /// The pocket a ball struck from `contact` travels best toward; −1 with no pocket
   /// that has a target.
   S32 findPocketByAngle(const m2dVector& ball, const m2dVector& contact) const;
   /// The eight points around the ball, one ball width from its centre, every 45°
   /// clockwise from straight up; empty for no ball.
   const Vector<Point2F>& generateBallTargetList(S32 ball);
   /// Total casts made since creation (benchmarks).
   U32 getCastCount() const { return mCastCount; }

   // ---- Ranking and selection (m2dPoolAISelect.cpp) --------------------------------
   bool selectShot();
   bool selectComboShot();
   bool selectSafeShot();
   bool selectBreakShot();
   void selectShotByAngle();
   /// Writes the selected heading and power to the cue variables.
   void adjustCueStick();
   /// Chooses among the listed shots by rank and finishes the chosen one.
   bool selectShotByRank(const Vector<S32>& ids);
   F32 computeMojoAccuracy(F32 accuracy) const;
   F32 computeShotPower(F32 distance, F32 cutAngle) const;

   DECLARE_CONOBJECT(m2dPoolAI);

private:
   /// What every cast of one search reads: the settings and the cue ball.
   struct SearchContext
   {
      explicit SearchContext(const m2dPoolAIDatablock& settings);
      /// A diagnostic line, printed only with `debug`.
      void note(const char* line) const;

      const m2dPoolAIDatablock& config;
      bool debug;
      m2dSceneObject* cueBall;
      S32 cueId;
      /// The distance between two ball centres at contact.
      F32 cueWidth;
   };

   // Path casts: a ball moved to its start, sent along a heading for one second at
   // the cast speed, then put back as it was.
   PoolAIPathResult checkPath(const SearchContext& search, S32 ball, const m2dVector& aim);
   PoolAIPathResult checkPath2(const SearchContext& search, S32 ball, F32 heading, const m2dVector& start);
   PoolAIPathResult checkPath3(const SearchContext& search, S32 ball, const m2dVector& from, const m2dVector& toward);
   PoolAIPathResult checkBankPath(const SearchContext& search, S32 ball, const PoolAIBankPoint& mirror,
                                  const m2dVector& ghost);
   enum class CastStart
   {
      WhereItLies,
      Moved,
      /// Moved to a rail contact: smoothies are not told apart and a contact must come
      /// clearly after the start.
      FromRail,
   };
   PoolAIPathResult castPath(const SearchContext& search, S32 ball, CastStart startKind, const m2dVector& start,
                             F32 heading);
   PoolAIPathHit classify(S32 hit, bool smoothiesCount) const;
   /// A bank of the cue ball off the kept mirror point that meets the object ball at
   /// the aim point (within the tolerance) and traces back to the same rail contact;
   /// the bank path in `bank`. A failed trace back prints the sanity lines.
   bool checkBankShot(const SearchContext& search, const PoolAIBankPoint& mirror, const m2dVector& aim,
                      S32 objectBall, F32 tolerance, PoolAIPathResult& bank);
   void findBankPoints(const SearchContext& search, S32 ball, const m2dVector& aim);

   /// The valid-ball and pocket checks that open a pocket search; `lookingFor` is its
   /// debug line (with the two counts), when it has one.
   bool startPocketSearch(const SearchContext& search, const char* lookingFor) const;
   /// Every pocket target with every valid ball: visit(pocket id, target, ball).
   template <class Visit>
   void forEachTargetAndBall(Visit visit);
   /// An object ball cast toward a pocket target, with the debug lines of its result.
   PoolAIPathResult castToTarget(const SearchContext& search, S32 ball, const m2dVector& target, bool pathsOnly);
   S32 searchShots(const SearchContext& search);
   S32 searchSafeShots(const SearchContext& search);
   void searchComboShots(const SearchContext& search);
   void searchPaths(const SearchContext& search);
   /// The bank and straight shots from the ghost position of one object ball.
   void searchCueShots(const SearchContext& search, S32 objectBall, const PoolAIPathResult& toTarget,
                       const m2dVector& target, S32 pocket);
   void searchSafeShotsAround(const SearchContext& search, S32 ball, const m2dVector& point);
   void searchComboShotsFor(const SearchContext& search, S32 comboBall, const PoolAIPathResult& toTarget,
                            const m2dVector& target, S32 pocket);
   /// Whether a ball sent from `from` along the heading meets no ball to keep off
   /// first; a run shorter than `MinRunOff` is no run.
   bool runsClear(const SearchContext& search, S32 ball, const m2dVector& from, const m2dVector& run);
   /// The cue ball arriving along `arrival` at the contact position `contact` with the
   /// ball at `objectBall` runs off along the tangent line: clear of balls to keep off.
   bool cueRunOffIsClear(const SearchContext& search, const m2dVector& contact, F32 arrival,
                         const m2dVector& objectBall);
   /// The ball the line of a heading from where the cue ball lies, followed round at
   /// most that many cushions and across the pockets, meets first; 0 for none (needs
   /// the cue ball).
   S32 firstBallStruck(const SearchContext& search, F32 heading, U32 cushions);
   /// A heading (every 2°) whose line strikes a ball it may strike first within a few
   /// cushions, else one whose line strikes no ball to keep off first, and the ball it
   /// strikes (0 for none); false when there is no such heading.
   bool findKickHeading(const SearchContext& search, F32& heading, S32& struck);
   /// That line meets a ball it may strike first, or none (always, without a
   /// valid-ball list).
   bool strikesLegally(const SearchContext& search, F32 heading);

   /// Choosing by preferred and fallback type (a preferred type 0 ranks every shot);
   /// `preferredFound` tells whether the preferred type had shots.
   bool chooseByType(const m2dPoolAIDatablock& config, S32 preferred, S32 fallback, bool* preferredFound);
   bool rankAll(const m2dPoolAIDatablock& config);
   /// The normal choice of a safe shot; whether a shot is selected.
   bool chooseSafeShot(const m2dPoolAIDatablock& config);
   bool selectShotByRank(const m2dPoolAIDatablock& config, const Vector<S32>& ids);
   F32 computeMojoAccuracy(const m2dPoolAIDatablock& config, F32 accuracy) const;
   F32 computeShotPower(const m2dPoolAIDatablock& config, F32 distance, F32 cutAngle) const;
   /// The last resort of a safe shot: a random point around a random ball.
   bool selectRandomSafeShot(const SearchContext& search);
   void printShotReport(const PoolAIShot& shot) const;

   Vector<S32> mSmoothyIds;
   Vector<PoolAIShot> mShots;
   Vector<PoolAIPocket> mPockets;
   Vector<PoolAIBankPoint> mKeptBankPoints;
   Vector<PoolAIBankPoint> mBankCandidates;
   Vector<Point2F> mTargetPoints;
   /// Index of the selected shot, −1 for none.
   S32 mSelected = -1;
   bool mCallShot = false;
   bool mSafeSearch = false;
   F32 mMojo = 0.0f;
   /// The config when it is an opponent configuration.
   SimObjectPtr<m2dBaseDatablock> mConfig;
   Vector<S32> mBallList;
   Vector<S32> mValidBallList;
   Vector<S32> mAvoidBallList;
   Vector<S32> mComboBallList;
   U32 mCastCount = 0;
   m2dStreamLevel mStreamLevel{m2dStreamTag("2DAI"), 1};
};
