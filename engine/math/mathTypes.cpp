// The math console types. Set functions take one text of blank-separated numbers
// or one argument per component; a wrong count prints how to set the type and
// leaves the value alone.
#include "math/mathTypes.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "math/mBox.h"
#include "math/mMathFn.h"
#include "math/mMatrix.h"
#include "math/mPoint.h"
#include "math/mQuat.h"
#include "math/mRect.h"
#include "math/mathScriptText.h"

namespace
{
//------------------------------------------------------------------------------
// Points, rectangles and boxes: a fixed number of numbers each.

template <class Point, class NumberType>
struct Point2KindOf
{
   // A kind describes one value type to getNumbers and setNumbers: count sizes their arrays, load
   // copies the components out, and store puts them back in the same order. The usage text comes
   // from the derived kind.
   typedef Point Value;
   typedef NumberType Number;
   static constexpr U32 count = 2;
   static constexpr bool separateArguments = true;
   static void load(const Value& p, Number* v) { v[0] = p.x; v[1] = p.y; }
   static void store(Value& p, const Number* v) { p.set(v[0], v[1]); }
};

struct Point2IKind : Point2KindOf<Point2I, S32>
{
   static constexpr const char* usage = "Point2I must be set as { x, y } or \"x y\"";
};

struct Point2FKind : Point2KindOf<Point2F, F32>
{
   static constexpr const char* usage = "Point2F must be set as { x, y } or \"x y\"";
};

struct Point3FKind
{
   typedef Point3F Value;
   typedef F32 Number;
   static constexpr U32 count = 3;
   // Lets setNumbers also take exactly three arguments, one per component.
   static constexpr bool separateArguments = true;
   static constexpr const char* usage = "Point3F must be set as { x, y, z } or \"x y z\"";
   static void load(const Value& p, Number* v) { v[0] = p.x; v[1] = p.y; v[2] = p.z; }
   static void store(Value& p, const Number* v) { p.set(v[0], v[1], v[2]); }
};

struct Point4FKind
{
   typedef Point4F Value;
   typedef F32 Number;
   static constexpr U32 count = 4;
   static constexpr bool separateArguments = true;
   static constexpr const char* usage = "Point4F must be set as { x, y, z, w } or \"x y z w\"";
   static void load(const Value& p, Number* v) { v[0] = p.x; v[1] = p.y; v[2] = p.z; v[3] = p.w; }
   static void store(Value& p, const Number* v) { p.set(v[0], v[1], v[2], v[3]); }
};

/// Point x, y, then extent x, y.
template <class Rect, class NumberType>
struct RectKindOf
{
   typedef Rect Value;
   typedef NumberType Number;
   static constexpr U32 count = 4;
   static constexpr bool separateArguments = true;
   // load and store must agree on this order, since the text form has no names: "10 20 300 200" is
   // a point at 10, 20 with an extent of 300 by 200, not a second corner.
   static void load(const Value& r, Number* v) { v[0] = r.point.x; v[1] = r.point.y; v[2] = r.extent.x; v[3] = r.extent.y; }
   static void store(Value& r, const Number* v) { r.set(v[0], v[1], v[2], v[3]); }
};

struct RectIKind : RectKindOf<RectI, S32>
{
   static constexpr const char* usage = "RectI must be set as { x, y, w, h } or \"x y w h\"";
};

struct RectFKind : RectKindOf<RectF, F32>
{
   static constexpr const char* usage = "RectF must be set as { x, y, w, h } or \"x y w h\"";
};

struct Box3FKind
{
   typedef Box3F Value;
   typedef F32 Number;
   static constexpr U32 count = 6;
   // Only the single text form is accepted: six separate arguments end in the usage message and
   // leave the box as it was.
   static constexpr bool separateArguments = false;
   static constexpr const char* usage = "Box3F must be set as \"xMin yMin zMin xMax yMax zMax\"";
   static void load(const Value& b, Number* v)
   {
      v[0] = b.min.x; v[1] = b.min.y; v[2] = b.min.z;
      v[3] = b.max.x; v[4] = b.max.y; v[5] = b.max.z;
   }
   // Numbers 0 to 2 go to min and 3 to 5 to max just as given. Nothing here orders the two
   // corners, so a script that swaps them gets a box whose min exceeds its max.
   static void store(Value& b, const Number* v)
   {
      b.min.set(v[0], v[1], v[2]);
      b.max.set(v[3], v[4], v[5]);
   }
};

// Works for every kind through its load function. The cast from void* is unchecked, so dptr must
// point to a Kind::Value, which depends on the type being registered with the matching kind.
template <class Kind>
const char* getNumbers(void* dptr, const EnumTable*, U32)
{
   typename Kind::Number values[Kind::count];
   Kind::load(*static_cast<const typename Kind::Value*>(dptr), values);
   return MathText::format(values, Kind::count);
}

/// One text fills as many components as it holds numbers, the others keep their
/// values; separate arguments must give every component.
template <class Kind>
void setNumbers(void* dptr, S32 argc, const char** argv, const EnumTable*, U32)
{
   typename Kind::Value& value = *static_cast<typename Kind::Value*>(dptr);
   typename Kind::Number values[Kind::count];
   // Loading the current value first is what lets a short text keep the rest: a Point3F of 1 2 3
   // set with "7 8" becomes 7 8 3. Without it the unread components would be stored uninitialized.
   Kind::load(value, values);
   if (argc == 1)
      MathText::scan(argv[0], values, Kind::count);
   else if (Kind::separateArguments && argc == S32(Kind::count))
   {
      // Here an argument that is not a number becomes 0, whereas in the single text form it ends
      // the scan and keeps the old component.
      for (U32 i = 0; i < Kind::count; i++)
         MathText::fromText(argv[i], values[i]);
   }
   else
   {
      Con::printf("%s", Kind::usage);
      return;
   }
   // The value is written once, after all components are known; the usage branch returns before
   // reaching this.
   Kind::store(value, values);
}

//------------------------------------------------------------------------------
// The translation of a matrix: the fourth column. The bottom-right element is
// shown only when it is not exactly 1.

enum : U32
{
   // Elements are indexed row by row, so the fourth column is 3 + 4 * row: 3, 7, 11 and 15. The
   // last of these is BottomRight.
   PositionColumn = 3,
   RowStride = 4,
   PositionElementCount = 4,
   BottomRight = 15,
};

const char* getMatrixPosition(void* dptr, const EnumTable*, U32)
{
   const MatrixF& matrix = *static_cast<const MatrixF*>(dptr);
   const F32 values[PositionElementCount] = {matrix[3], matrix[7], matrix[11], matrix[BottomRight]};
   // A translation of 1 2 3 reads as "1 2 3" while the last element is 1, and as "1 2 3 0.5" when
   // it is 0.5. The comparison is exact, so even a tiny deviation shows the fourth number.
   return MathText::format(values, matrix[BottomRight] == 1.0f ? 3 : 4);
}

void setMatrixPosition(void* dptr, S32 argc, const char** argv, const EnumTable*, U32)
{
   MatrixF& matrix = *static_cast<MatrixF*>(dptr);
   if (argc == 1)
   {
      // Unlike the point types, a short text does not keep old components: these defaults fill in,
      // so "5 6" sets the column to 5 6 0 1. An empty text therefore resets the translation to
      // zero.
      F32 values[PositionElementCount] = {0.0f, 0.0f, 0.0f, 1.0f};
      MathText::scan(argv[0], values, PositionElementCount);
      for (U32 i = 0; i < PositionElementCount; i++)
         matrix[PositionColumn + RowStride * i] = values[i];
   }
   else if (argc >= 2 && argc <= S32(PositionElementCount))
   {
      // Separate arguments are written straight into the matrix, and the elements beyond argc keep
      // their values: three arguments leave the bottom-right element alone, and two also leave z.
      for (S32 i = 0; i < argc; i++)
         MathText::fromText(argv[i], matrix[PositionColumn + RowStride * U32(i)]);
   }
   else
      Con::printf("Matrix position must be set as { x, y, z, w } or \"x y z w\"");
}

//------------------------------------------------------------------------------
// The rotation of a matrix as a unit axis and an angle in degrees.

const char* getMatrixRotation(void* dptr, const EnumTable*, U32)
{
   // The axis and angle are derived from the matrix on each read, not stored, so the text read
   // back may differ from the text that was set. The angle is converted because AngAxisF holds
   // radians while scripts see degrees.
   AngAxisF rotation;
   rotation.setFromMatrix(*static_cast<const MatrixF*>(dptr));
   rotation.axis.normalize();
   const F32 values[4] = {rotation.axis.x, rotation.axis.y, rotation.axis.z, mRadToDeg(rotation.angle)};
   return MathText::format(values, 4);
}

/// Replaces the 3x3 rotation part; the translation and bottom row stay. A wrong
/// argument count sets no rotation at all.
void setMatrixRotation(void* dptr, S32 argc, const char** argv, const EnumTable*, U32)
{
   // Components missing from a short text stay 0, so "0 0 1" gives the z axis with an angle of 0.
   F32 values[4] = {0.0f, 0.0f, 0.0f, 0.0f};
   if (argc == 1)
      MathText::scan(argv[0], values, 4);
   else if (argc == 4)
   {
      for (U32 i = 0; i < 4; i++)
         MathText::fromText(argv[i], values[i]);
   }
   else
      Con::printf("Matrix rotation must be set as { x, y, z, angle } or \"x y z angle\"");

   // The fourth number is in degrees: "0 0 1 90" becomes a rotation of about 1.5708 radians around
   // z.
   const AngAxisF rotation(Point3F(values[0], values[1], values[2]), mDegToRad(values[3]));
   // The rotation is built in a local matrix so that whatever setMatrix writes outside the 3x3
   // part cannot reach the target.
   MatrixF rotationMatrix;
   rotation.setMatrix(rotationMatrix);
   MatrixF& matrix = *static_cast<MatrixF*>(dptr);
   // Copies only rows and columns 0 to 2. Column 3 holds the translation that the MatrixPosition
   // type edits, so the two types can be set on one matrix in either order.
   for (U32 row = 0; row < 3; row++)
      for (U32 col = 0; col < 3; col++)
         matrix(row, col) = rotationMatrix(row, col);
}
} // namespace

namespace Math
{
// Ties each type id to its name, element size, getter and setter. The getters and setters receive
// only a void*, so the id, the sizeof type and the kind in one call must all describe the same
// type; the compiler does not catch a mismatch.
void registerConsoleTypes()
{
   Con::registerType("Point2I", TypePoint2I, sizeof(Point2I), getNumbers<Point2IKind>, setNumbers<Point2IKind>);
   Con::registerType("Point2F", TypePoint2F, sizeof(Point2F), getNumbers<Point2FKind>, setNumbers<Point2FKind>);
   Con::registerType("Point3F", TypePoint3F, sizeof(Point3F), getNumbers<Point3FKind>, setNumbers<Point3FKind>);
   Con::registerType("Point4F", TypePoint4F, sizeof(Point4F), getNumbers<Point4FKind>, setNumbers<Point4FKind>);
   Con::registerType("RectI", TypeRectI, sizeof(RectI), getNumbers<RectIKind>, setNumbers<RectIKind>);
   Con::registerType("RectF", TypeRectF, sizeof(RectF), getNumbers<RectFKind>, setNumbers<RectFKind>);
   // Both matrix parts step by a whole matrix, so arrays of matrix fields reach
   // the matrix they index.
   Con::registerType("MatrixPosition", TypeMatrixPosition, sizeof(MatrixF), getMatrixPosition, setMatrixPosition);
   // Shares its data with MatrixPosition: both ids view a MatrixF, each reading and writing its
   // own part.
   Con::registerType("MatrixRotation", TypeMatrixRotation, sizeof(MatrixF), getMatrixRotation, setMatrixRotation);
   Con::registerType("Box3F", TypeBox3F, sizeof(Box3F), getNumbers<Box3FKind>, setNumbers<Box3FKind>);
}
} // namespace Math
