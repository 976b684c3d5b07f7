#pragma once
// m2dSceneContainer: the spatial index of one scene graph. A square grid of bins that
// wraps around in both directions, so every world position falls into some bin; each
// object is entered into every bin its bounding rectangle covers (one that covers the
// whole grid into an overflow bin). The container answers rectangle, point and line
// queries and the swept broad phase of the collision step.
//
// A bin is a contiguous block of places, each with a copy of what the queries test of
// its object (bounds, layer, group and flags), so a query reads nothing else of the
// objects it passes by or reports. The blocks of
// all bins share one compact arena and are recycled by size, so objects move between
// bins without allocating after warm-up. Each object knows where its place lies in
// every bin it covers, so a move or a change of its flags writes its places directly
// instead of searching the bins for them.
// Queries stamp every object they see with a per-query key instead of keeping a
// visited set, so a callback must not start another query of the same container.
// An object's collision search is kept with it and serves its next search while that
// covers the same bins and none of them changed (bins note when they last changed).
#include "M2d/scene/m2dVector.h"
#include "core/tVector.h"
#include "math/mRect.h"

#include <limits>
#include <span>
#include <vector>

class m2dSceneContainer;
class m2dSceneObject;
struct m2dSceneStats;

/// First and last bin along one axis; indices past the bin count stand for the index
/// modulo the count, so a range that wraps is still ascending.
struct m2dBinRange
{
   U32 first = 0;
   U32 last = 0;
   bool operator==(const m2dBinRange&) const = default;
};

/// The values of a range's ends for which getBinRange gives that range: the low end
/// from lowFrom up to (not with) lowTo, the high end likewise, the low end not above the
/// high one and less than one wrap length apart. By default it holds for no values.
struct m2dRangeEnds
{
   F32 lowFrom = std::numeric_limits<F32>::infinity();
   F32 lowTo = -std::numeric_limits<F32>::infinity();
   F32 highFrom = std::numeric_limits<F32>::infinity();
   F32 highTo = -std::numeric_limits<F32>::infinity();
};

/// An object's last collision search, kept for its next one: the bin ranges its sweep
/// covered, the search's masks and, in the order the search met them, the places that
/// pass its filter whatever the sweep (every object but the searcher that the masks
/// admit, enabled and not to be deleted). While the next sweep covers the same bins and
/// none of them changed since, that search tests just these places' bounds.
struct m2dKeptSearch
{
   /// The container's clock when it was made; 0: none kept.
   U64 madeAt = 0;
   m2dBinRange columns;
   m2dBinRange rows;
   /// The sweeps that cover the same bins.
   m2dRangeEnds columnEnds;
   m2dRangeEnds rowEnds;
   U32 groupMask = 0;
   U32 layerMask = 0;
   /// The bins and overflow places it visited, for the statistics.
   U32 binTests = 0;
   /// Indices of the places in the container's arena.
   std::vector<U32> places;
   /// The last sweep tested against these places, bit for bit, and the clock then: while
   /// none of the bins' places took other bounds since, the same sweep meets the same
   /// places (those of `met`, in order) without testing them again. An object at rest
   /// sweeps the same rectangle every step, and a table at rest changes no bounds. The
   /// time 0: no sweep tested.
   RectF metSweep;
   U64 metAt = 0;
   std::vector<U32> met;
};

/// What the container keeps of each scene object.
struct m2dContainerEntry
{
   enum Where : U8
   {
      Outside,     ///< not in a container
      Bins,        ///< in the bins of its range
      Overflow,    ///< covers the whole grid
      AlwaysScope, ///< in the list of objects every rectangle query reports
   };
   Where where = Outside;
   /// The container it is in (null while outside).
   m2dSceneContainer* container = nullptr;
   U32 queryKey = 0;
   U32 firstColumn = 0;
   U32 firstRow = 0;
   U32 lastColumn = 0;
   U32 lastRow = 0;
   /// The bounds that keep it in the bins of its range.
   m2dRangeEnds columnEnds;
   m2dRangeEnds rowEnds;
   /// The bounds its places hold.
   RectF placeBounds;
   /// For each bin of its range (rows outer, columns inner; the overflow bin alone), the
   /// index of its place in that bin. An index changes only when the place that held
   /// the bin's last index fills a gap left by a removal.
   std::vector<U32> placeIndices;
   /// Where along the last line query that found it the line meets the object (0..1).
   F32 pickFraction = 0.0f;
   /// Its last collision search in this container (none while outside).
   m2dKeptSearch search;

   bool isInContainer() const { return where != Outside; }
};

/// What the container keeps and reads of a scene object, apart from the (large) object
/// in a compact pool; the object reads and writes these through its own accessors.
/// The bin places copy the enabled, visible, pickable and delete-requested flags and the
/// layer and group bits: whoever changes one calls `filterChanged`.
struct m2dSpatialState
{
   m2dSceneObject* object = nullptr;
   bool enabled = true;
   bool visible = true;
   bool pickable = true;
   bool deleteRequested = false;
   bool alwaysScope = false;
   bool collisionActiveSend = false;
   bool collisionSuppress = false;
   U32 layerBit = 1;
   U32 groupBit = 1;
   U32 collisionLayerMask = ~0u;
   U32 collisionGroupMask = ~0u;
   RectF worldClipRect;
   m2dContainerEntry entry;
   m2dSpatialState* next = nullptr; ///< the pool's free list

   /// The places of the object take its current flags, layer and group.
   void filterChanged();

   static m2dSpatialState* create(m2dSceneObject* object);
   static void destroy(m2dSpatialState* state);
};

/// One place of an object in one bin: the object's bounds, its bin range (so a query
/// reports the object from the first of its bins it visits, and a place that moves
/// within its bin finds its entry among the object's place indices) and its filter
/// fields. Bit fields keep it at half a cache line.
struct m2dBinPlace
{
   m2dSceneObject* object = nullptr;
   RectF bounds; ///< the object's world clip rectangle
   U64 firstColumn : 10 = 0; ///< modulo the bin count
   U64 columnSpan : 10 = 0;  ///< last column − first column
   U64 firstRow : 10 = 0;
   U64 rowSpan : 10 = 0;
   U64 layer : 5 = 0;
   U64 group : 5 = 0;
   U64 enabled : 1 = 0;
   U64 visible : 1 = 0;
   U64 pickable : 1 = 0;
   U64 deleteRequested : 1 = 0;

   void copyFilter(const m2dSpatialState& state);
   U32 layerBit() const { return 1u << layer; }
   U32 groupBit() const { return 1u << group; }
};

class m2dSceneContainer
{
public:
   using Callback = void (*)(m2dSceneObject* object, void* data);

   enum : U32
   {
      MaxBinCount = 1024,
   };
   static constexpr F32 DefaultBinSize = 20.0f;
   static constexpr U32 DefaultBinCount = 256;

   m2dSceneContainer() = default;
   virtual ~m2dSceneContainer();
   m2dSceneContainer(const m2dSceneContainer&) = delete;
   m2dSceneContainer& operator=(const m2dSceneContainer&) = delete;

   /// Sets up empty bins; the statistics receive the container's counters. A bin size
   /// that is not finite and positive, or a count outside 1..1024, warns and uses 20
   /// and 256.
   void initialise(m2dSceneStats* stats, F32 binSize, S32 binCount);
   /// Frees every bin; the objects' entries are cleared.
   void destroyBins();

   void addSceneObject(m2dSceneObject* object);
   void removeSceneObject(m2dSceneObject* object);
   /// After the object moved or changed size: re-bins it when its bin range changed.
   /// False (and nothing done) for a disabled object.
   bool checkSceneObjectBins(m2dSceneObject* object);
   /// After the object's flags, layer or group changed: its places take them.
   void refreshPlaceFilters(m2dSceneObject* object);

   /// Objects whose bounds overlap the rectangle (always-scope objects without the
   /// test); the count reported.
   U32 findObjectsInRect(const RectF& rect, U32 layerMask, U32 groupMask, bool includeInvisible, bool pickableOnly,
                         Callback callback, void* data);
   /// Pickable objects whose bounds a 1 × 1 rectangle with its corner at the point overlaps.
   U32 pickPoint(const m2dVector& point, U32 layerMask, U32 groupMask, bool includeInvisible, Callback callback,
                 void* data);
   U32 pickArea(const RectF& rect, U32 layerMask, U32 groupMask, bool includeInvisible, Callback callback,
                void* data);
   /// Pickable objects whose collision shape the segment meets, each with its pick
   /// fraction set; true when any was found. Every bin is visited at most once. The
   /// objects are reported in batches after their bins were read, so the callback must
   /// not change the container's objects.
   bool findObjectsOnLine(const m2dVector& start, const m2dVector& end, U32 layerMask, U32 groupMask,
                          bool includeInvisible, Callback callback, void* data);
   /// The swept broad phase: the objects that `object`, moving for elapsed seconds, may
   /// meet (its collision masks admit them, their bounds overlap the swept rectangle), in
   /// the order of its bins. An object in the container keeps its search for the next
   /// one (m2dKeptSearch). The objects are reported after the bins were read, so the
   /// callback must not change the container's objects.
   U32 findPotentialCollisions(m2dSceneObject* object, F32 elapsed, Callback callback, void* data,
                               RectF& sweptRect);

   m2dBinRange getBinRange(F32 min, F32 max) const;
   void getBinRanges(const RectF& rect, m2dBinRange& columns, m2dBinRange& rows) const;

   F32 getBinSize() const { return mBinSize; }
   U32 getBinCount() const { return mBinCount; }
   F32 getTotalSize() const { return mTotalSize; }
   bool isInitialised() const { return mBins != nullptr; }

private:
   /// A bin's block of places in the arena.
   struct Bin
   {
      U32 offset = 0;
      U32 count = 0;
      U32 capacity = 0;
      /// The container's clock when a place entered, left or moved within the arena or
      /// took other flags (not when it took other bounds).
      U64 changedAt = 0;
      /// The clock when a place took other bounds.
      U64 boundsChangedAt = 0;
   };
   struct LineQuery;

   std::span<m2dBinPlace> places(const Bin& bin) { return {mPlaces.data() + bin.offset, bin.count}; }
   /// Notes a change of the bin's places: searches kept over it no longer hold.
   void markChanged(Bin& bin) { bin.changedAt = mLastBinChange = ++mClock; }
   /// Appends the place to the bin; its index there.
   U32 pushPlace(Bin& bin, const m2dBinPlace& place);
   /// Takes out the place at the index; the bin's last place fills the gap and its
   /// object learns its new index. The bin lies at (column, row), or is the overflow bin.
   void removePlace(Bin& bin, U32 index, U32 column, U32 row);
   /// Lays every bin's places out anew, in bin order and without gaps between blocks.
   void compactPlaces();

   /// The wrapped position: in [0, total size); a value that is not finite counts as 0.
   F32 wrap(F32 value) const;
   /// The bin of a wrapped value: the quotient by the bin size, in single precision
   /// and truncated, never past the last bin.
   U32 binIndex(F32 wrapped) const;
   /// The least value below zero whose wrapped value reaches the target (one wrap
   /// length at the most).
   F32 leastBelowZeroReaching(F32 target) const;
   /// The ends that give the range as the range's own ends (min, max) do; none where
   /// that can not be told by their bins alone.
   m2dRangeEnds endsOf(F32 min, F32 max, const m2dBinRange& range) const;
   /// Whether the ends give the range (see m2dRangeEnds): a few comparisons.
   bool endsHold(const m2dRangeEnds& ends, F32 min, F32 max) const
   {
      return ends.lowFrom <= min && min < ends.lowTo && ends.highFrom <= max && max < ends.highTo && min <= max &&
             max - min < mTotalSize;
   }
   /// The ends of the rectangle's ranges, and whether they hold for a rectangle.
   void noteEnds(const RectF& rect, const m2dBinRange& columns, const m2dBinRange& rows, m2dRangeEnds& columnEnds,
                 m2dRangeEnds& rowEnds) const;
   bool endsHold(const RectF& rect, const m2dRangeEnds& columnEnds, const m2dRangeEnds& rowEnds) const
   {
      return endsHold(columnEnds, rect.point.x, rect.point.x + rect.extent.x) &&
             endsHold(rowEnds, rect.point.y, rect.point.y + rect.extent.y);
   }
   /// Finds the bin starts of the current bin size and count.
   void findBinStarts();
   /// A range index (below twice the count) as a bin index, without a division.
   U32 wrapIndex(U32 index) const { return index >= mBinCount ? index - mBinCount : index; }
   U32 binNumber(U32 column, U32 row) const { return wrapIndex(row) * mBinCount + wrapIndex(column); }
   Bin& binAt(U32 column, U32 row) { return mBins[binNumber(column, row)]; }

   /// The column that stands for the overflow bin where a bin's column is asked for.
   static constexpr U32 OverflowColumn = ~0u;
   /// Calls visit(bin, slot, column, row) for every bin of the stored range (column and
   /// row below the bin count), or for the overflow bin (column `OverflowColumn`); slot
   /// counts the bins in the order of the entry's place indices.
   template <class Visit>
   void forEachBinOf(const m2dContainerEntry& entry, Visit&& visit);
   /// Which of the place's object's place indices belongs to the bin at (column, row).
   U32 slotOf(const m2dBinPlace& place, U32 column, U32 row) const;
   void insertWithRanges(m2dSceneObject* object, const m2dBinRange& columns, const m2dBinRange& rows);
   /// Takes the object out of its bins (or the overflow bin).
   void removeFromBins(m2dSceneObject* object);

   /// Calls visit(place) once for every object in the bins of the ranges and the
   /// overflow bin whose place passes accept(place), from the first of its bins met
   /// (rows outer, columns inner), counting the bins and overflow places it visits.
   template <class Accept, class Visit>
   void visitPlacesIn(const m2dBinRange& columns, const m2dBinRange& rows, U32& binsVisited, Accept&& accept,
                      Visit&& visit);
   /// Whether the kept search holds for a search with this sweep and these masks: the
   /// sweep covers the same bins and none of them changed since.
   bool keptSearchHolds(const m2dKeptSearch& kept, const RectF& swept, U32 groupMask, U32 layerMask);
   /// Whether none of the kept search's bins changed since it was made.
   bool keptBinsUnchanged(const m2dKeptSearch& kept);
   /// Whether the kept search met this very sweep last, with these masks: such a sweep
   /// covers the bins it was tested in, so no test of its ends is needed.
   static bool isLastSweep(const m2dKeptSearch& kept, const RectF& swept, U32 groupMask, U32 layerMask);
   /// Whether none of the kept search's bins' places took other bounds since its last
   /// sweep was tested: the places it met are met again.
   bool keptMeetingHolds(const m2dKeptSearch& kept) const;
   /// Searches the sweep's bins anew for the places that pass the search's filter.
   void makeSearch(const m2dSceneObject* searcher, const RectF& swept, U32 groupMask, U32 layerMask,
                   m2dKeptSearch& search);
   /// Whether the bin at (column, row) of a query's ranges is the first of the place's
   /// object that the query visits (rows outer, columns inner).
   bool isFirstVisit(const m2dBinPlace& place, U32 column, U32 row, const m2dBinRange& columns,
                     const m2dBinRange& rows) const;
   /// The line query's filter for one place: an object that passes is queued for its
   /// shape test.
   void offerToLine(const m2dBinPlace& place, bool testBounds, LineQuery& query);
   /// Queues the bins the segment crosses, in walk order (columns left to right, rows
   /// upwards within a column).
   void queueBinsOnLine(const m2dVector& start, const m2dVector& end, LineQuery& query);
   /// Queues one bin for the walk, unless this line query met it already.
   void queueLineBin(U32 column, U32 row, LineQuery& query);
   /// Offers the places of the queued bins, in queue order.
   void walkQueuedBins(LineQuery& query);

   m2dSceneStats* mStats = nullptr;
   F32 mBinSize = DefaultBinSize;
   U32 mBinCount = 0;
   F32 mTotalSize = 0.0f;
   F32 mInverseBinSize = 1.0f / DefaultBinSize;
   /// The bin count as a float (exact), for `binIndex`'s test of its estimate.
   F32 mBinCountAsFloat = 0.0f;
   /// Per bin index k, the least value whose quotient by the bin size reaches k (0 for
   /// the first), and infinity after the last: `binIndex` sets its estimate by
   /// multiplication right against these.
   std::vector<F32> mBinStarts;
   /// Per bin index k, the least value below zero whose wrapped value reaches bin k's
   /// start, and after the last the least one whose sum with the wrap length rounds onto
   /// it (wrapNear then pulls it back by a fixed step); empty where the wrap length is
   /// not finite.
   std::vector<F32> mBinStartsBelowZero;
   Bin* mBins = nullptr;
   /// Every bin's places; blocks of each power-of-two size that bins gave up, for reuse.
   std::vector<m2dBinPlace> mPlaces;
   std::vector<U32> mFreeBlocks[32];
   U32 mLivePlaces = 0;
   /// The arena size at which it is next laid out anew.
   static constexpr U32 FirstCompactionSize = 1024;
   U32 mCompactionSize = FirstCompactionSize;
   /// Per bin, the key of the last line query that stamped it (see LineQuery::stampBins).
   U32* mBinStamps = nullptr;
   Bin mOverflow;
   Vector<m2dSceneObject*> mAlwaysScope;
   U32 mQueryKey = 1;
   /// Moves on at every change of a bin and every search made, so a search's time tells
   /// which bins changed after it; from 1, as 0 marks no kept search.
   U64 mClock = 1;
   /// The clock at the latest change of any bin: a search made after it finds every bin
   /// as it left them.
   U64 mLastBinChange = 0;
   /// The clock at the latest change of any place's bounds.
   U64 mLastBoundsChange = 0;
   /// The search of an object outside the container, which keeps none.
   m2dKeptSearch mUnkeptSearch;
};
