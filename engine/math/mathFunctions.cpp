// Script functions of the math library: vectors, transforms, boxes, random
// numbers and general math. Vectors and transforms travel as blank-separated
// numbers in one text; missing numbers read as 0.
#include "console/console.h"
#include "console/consoleArguments.h"
#include "console/consoleObject.h"
#include "platform/scriptConversions.h"
#include "math/mBox.h"
#include "math/mMathFn.h"
#include "math/mMathRoutines.h"
#include "math/mMatrix.h"
#include "math/mPoint.h"
#include "math/mQuat.h"
#include "math/mRandom.h"
#include "math/mSolver.h"
#include "math/mathScriptText.h"
#include "platform/platform.h"
#include "platform/platformCPU.h"

#include <cmath>

namespace
{
// Gives scripts vector, transform, box, random-number and scalar math. The vector and transform
// functions parse their argument texts into points, axis-angle pairs or matrices, call the math
// types, and format the result back to text; the scalar ones take numbers through args and return
// a number. Transforms go in and out as seven numbers, so a matrix result is turned back into an
// axis and an angle first. The seed functions and getRandom share the state of gRandGen, so a draw
// changes what getRandomSeed reports. mathInit collects processor flags from its arguments and
// hands them to Math::init.
Point3F readPoint3F(const char* text)
{
   F32 v[3] = {0.0f, 0.0f, 0.0f};
   MathText::scan(text, v, 3);
   return Point3F(v[0], v[1], v[2]);
}

/// Four numbers: an axis and an angle.
AngAxisF readAngAxisF(const char* text)
{
   F32 v[4] = {0.0f, 0.0f, 0.0f, 0.0f};
   MathText::scan(text, v, 4);
   // The angle is stored in whatever unit the text holds; MatrixCreate converts it from degrees
   // afterwards, while VectorOrthoBasis takes it as radians.
   return AngAxisF(Point3F(v[0], v[1], v[2]), v[3]);
}

const char* formatPoint3F(const Point3F& p)
{
   const F32 v[3] = {p.x, p.y, p.z};
   return MathText::format(v, 3);
}

F32 floatArg(const char* text)
{
   // Narrowed to single precision, the same as the components that the vector readers store.
   return F32(scriptAtof(text));
}

//------------------------------------------------------------------------------
// Transform texts: a position, then a rotation as axis and angle in radians.

enum : U32
{
   TransformNumbers = 7,
};

MatrixF readTransform(const char* text)
{
   // The zero fill lets a bare position work as a transform: "1 2 3" leaves axis and angle at 0,
   // which setMatrix turns into the identity rotation.
   F32 v[TransformNumbers] = {};
   MathText::scan(text, v, TransformNumbers);
   MatrixF matrix;
   // The rotation must be written before the position: for a vanishing turn setMatrix calls
   // identity() on the whole matrix, which would wipe a translation set earlier.
   AngAxisF(Point3F(v[3], v[4], v[5]), v[6]).setMatrix(matrix);
   matrix.setPosition(Point3F(v[0], v[1], v[2]));
   return matrix;
}

// Prints the axis as given, without normalising it; a caller that needs a unit axis passes the
// rotation through unitRotationOf first.
const char* formatTransform(const Point3F& position, const AngAxisF& rotation)
{
   const F32 v[TransformNumbers] = {position.x,      position.y,      position.z,    rotation.axis.x,
                                    rotation.axis.y, rotation.axis.z, rotation.angle};
   return MathText::format(v, TransformNumbers);
}

/// The rotation of a matrix with its axis scaled to length 1.
AngAxisF unitRotationOf(const MatrixF& matrix)
{
   AngAxisF rotation;
   rotation.setFromMatrix(matrix);
   // setFromQuat divides by sqrt(1 - w * w), which is the length of the vector part just for a
   // unit quaternion, so a matrix with rounding or scale in it can give an axis of another length.
   // An unrotated matrix has w = 1 and arrives here with the axis (1, 0, 0), not a zero one.
   rotation.axis.normalize();
   return rotation;
}
} // namespace

//------------------------------------------------------------------------------
ConsoleFunctionGroupBegin(VectorMath, "Vector manipulation functions.");

ConsoleFunction(VectorAdd, const char*, 3, 3, "(Vector3F a, Vector3F b) Returns a+b.")
{
   return formatPoint3F(readPoint3F(argv[1]) + readPoint3F(argv[2]));
}

ConsoleFunction(VectorSub, const char*, 3, 3, "(Vector3F a, Vector3F b) Returns a-b.")
{
   return formatPoint3F(readPoint3F(argv[1]) - readPoint3F(argv[2]));
}

ConsoleFunction(VectorScale, const char*, 3, 3,
                "(Vector3F a, float scalar) Returns a scaled by scalar (ie, a*scalar).")
{
   return formatPoint3F(readPoint3F(argv[1]) * floatArg(argv[2]));
}

ConsoleFunction(VectorNormalize, const char*, 2, 2, "(Vector3F a) Returns a scaled such that length(a) = 1.")
{
   Point3F v = readPoint3F(argv[1]);
   // A zero vector has no direction to keep, so it skips normalize and comes back as zeros.
   if (v.len() != 0.0f)
      v.normalize();
   return formatPoint3F(v);
}

ConsoleFunction(VectorDot, F32, 3, 3, "(Vector3F a, Vector3F b) Calculate the dot product of a and b.")
{
   return mDot(readPoint3F(argv[1]), readPoint3F(argv[2]));
}

ConsoleFunction(VectorCross, const char*, 3, 3, "(Vector3F a, Vector3F b) Calculate the cross product of a and b.")
{
   return formatPoint3F(mCross(readPoint3F(argv[1]), readPoint3F(argv[2])));
}

ConsoleFunction(VectorDist, F32, 3, 3, "(Vector3F a, Vector3F b) Calculate the distance between a and b.")
{
   return (readPoint3F(argv[1]) - readPoint3F(argv[2])).len();
}

ConsoleFunction(VectorLen, F32, 2, 2, "(Vector3F v) Calculate the length of a vector.")
{
   return readPoint3F(argv[1]).len();
}

ConsoleFunction(VectorOrthoBasis, const char*, 2, 2,
                "(AngAxisF aaf) Create an orthogonal basis from the given vector. Return a matrix.")
{
   // The argument is an axis with an angle in radians, and nine numbers come back. "0 0 1 0" has
   // no turn and gives the identity, "1 0 0 0 1 0 0 0 1".
   MatrixF matrix;
   readAngAxisF(argv[1]).setMatrix(matrix);
   // Columns 0, 1 and 2 of the rotation, one after the other.
   const F32 v[9] = {matrix[0], matrix[4], matrix[8], matrix[1], matrix[5], matrix[9], matrix[2], matrix[6], matrix[10]};
   return MathText::format(v, 9);
}

ConsoleFunctionGroupEnd(VectorMath);

//------------------------------------------------------------------------------
ConsoleFunctionGroupBegin(MatrixMath, "Matrix manipulation functions.");

ConsoleFunction(MatrixCreate, const char*, 3, 3,
                "(Vector3F pos, Vector3F rot) Create a matrix representing the given translation and rotation.")
{
   // The angle comes in as degrees and leaves as radians: "0 0 1 90" becomes the axis 0 0 1 with
   // about 1.5708. No matrix is built, so the axis passes through with its length unchanged.
   AngAxisF rotation = readAngAxisF(argv[2]);
   rotation.angle = mDegToRad(rotation.angle);
   return formatTransform(readPoint3F(argv[1]), rotation);
}

ConsoleFunction(MatrixCreateFromEuler, const char*, 2, 2, "(Vector3F e) Create a matrix from the given rotations.")
{
   QuatF q;
   // These angles are radians, unlike the degrees of MatrixCreate. setFromEuler negates the half
   // angles, so "0 0 1.5708" gives z = -0.707 and w = 0.707, which reads back as the axis 0 0 -1
   // with the angle 1.5708.
   q.setFromEuler(readPoint3F(argv[1]));
   AngAxisF rotation;
   rotation.setFromQuat(q);
   return formatTransform(Point3F(0.0f, 0.0f, 0.0f), rotation);
}

ConsoleFunction(MatrixMultiply, const char*, 3, 3, "(Matrix4F left, Matrix4F right) Multiply the two matrices.")
{
   const MatrixF left = readTransform(argv[1]);
   const MatrixF right = readTransform(argv[2]);
   MatrixF product;
   MathRoutineTable::matrixMultiply(left, right, product);
   // The product exists just as a matrix, so its rotation is recovered through a quaternion; the
   // axis and angle printed may differ from those of the inputs even when one factor is the
   // identity.
   return formatTransform(product.getPosition(), unitRotationOf(product));
}

ConsoleFunction(MatrixMulVector, const char*, 3, 3,
                "(MatrixF xfrm, Point3F vector) Multiply the vector by the transform.")
{
   Point3F v = readPoint3F(argv[2]);
   // The matrix is a temporary that lasts for this statement; the result is left in v.
   readTransform(argv[1]).mulV(v);
   return formatPoint3F(v);
}

ConsoleFunction(MatrixMulPoint, const char*, 3, 3, "(MatrixF xfrm, Point3F pnt) Multiply pnt by xfrm.")
{
   Point3F p = readPoint3F(argv[2]);
   readTransform(argv[1]).mulP(p);
   return formatPoint3F(p);
}

ConsoleFunctionGroupEnd(MatrixMath);

//------------------------------------------------------------------------------
ConsoleFunction(getBoxCenter, const char*, 2, 2, "(Box b) Get the center point of a box.")
{
   // Two opposite corners, three numbers each: "0 0 0 2 4 6" has its center at "1 2 3".
   F32 v[6] = {};
   MathText::scan(argv[1], v, 6);
   return formatPoint3F(Box3F(Point3F(v[0], v[1], v[2]), Point3F(v[3], v[4], v[5])).getCenter());
}

//------------------------------------------------------------------------------
ConsoleFunctionGroupBegin(RandomNumbers, "Functions relating to the generation of random numbers.");

ConsoleFunction(setRandomSeed, void, 1, 2,
                "(int seed=-1) Set the current random seed. If no seed is provided, then the current time in ms is used.")
{
   // Going through Math::setRandomSeed rather than gRandGen keeps replays repeatable: during
   // journal playback a recorded seed replaces even the clock time taken here.
   Math::setRandomSeed(argc > 1 ? scriptAtoi(argv[1]) : S32(Platform::getRealMilliseconds()));
}

ConsoleFunction(getRandomSeed, S32, 1, 1, "Return the current random seed.")
{
   // This is the present state, not the seed last set: after a seed of 1, one draw moves it to
   // 16807. Seeding with the returned value continues the sequence from this point.
   return gRandGen.getState();
}

ConsoleNumberFunction(getRandom, F32, 1, 3, "(int a=1, int b=0)Get a random number between a and b.")
{
   // A draw close to 2^31 rounds up to 2^31 when converted to F32, which makes randF return
   // exactly 1; fmod turns that into 0 and keeps the result below 1.
   if (args.count() == 1)
      return std::fmod(gRandGen.randF(), 1.0f);
   // The count includes the function name, so 2 means one argument.
   if (args.count() == 2)
   {
      // 0 to max; max -1 (a range of all 2^32 values) gives the draw itself.
      return F32(Math::randomInRange(0, args.getInt(1)));
   }
   S32 low = args.getInt(1);
   S32 high = args.getInt(2);
   // randomInRange takes last - first + 1 as unsigned, so a reversed pair would give a huge
   // modulus: 5 and 1 would yield 4294967293. Swapped, they give 5 and draws from 1 to 5, both
   // ends included.
   if (high < low)
   {
      const S32 swap = low;
      low = high;
      high = swap;
   }
   // F32 holds whole numbers exactly up to 2^24 (16777216); larger draws may be rounded.
   return F32(Math::randomInRange(low, high));
}

ConsoleFunctionGroupEnd(RandomNumbers);

//------------------------------------------------------------------------------
ConsoleFunctionGroupBegin(GeneralMath,
                          "General math functions. Use these whenever possible, as they'll run much faster than "
                          "script equivalents.");

// Root slots past the number of solutions print as 0.
ConsoleFunction(mSolveQuadratic, const char*, 4, 4,
                "(float a, float b, float c)Solve a quadratic equation of form a*x^2 + b*x + c = 0.\n\n@returns A "
                "triple, contanining: sol x0 x1. sol is the number of solutions (being 0, 1, or 2), and x0 and x1 "
                "are the solutions, if any. Unused x's are undefined.")
{
   F32 x[2] = {};
   const U32 solutions = Math::solveQuadratic(floatArg(argv[1]), floatArg(argv[2]), floatArg(argv[3]), x);
   // The text must outlive this call, so it is built in the console's return buffer and not in a
   // local array. For x^2 - 3x + 2 it reads "2 1 2".
   char* text = Con::getReturnBuffer(MathText::ResultSize);
   Platform::sprintf(text, MathText::ResultSize, "%d %g %g", S32(solutions), x[0], x[1]);
   return text;
}

ConsoleFunction(mSolveCubic, const char*, 5, 5,
                "(float a, float b, float c, float d)Solve a cubic equation of form a*x^3 + b*x^2 + c*x + d = "
                "0.\n\n@returns A 4-tuple, contanining: sol x0 x1 x2. sol is the number of solutions (being 0, 1, "
                "2, or 3), and x0, x1, x2 are the solutions, if any. Unused x's are undefined.")
{
   F32 x[3] = {};
   // A double root counts once: x^3 - 3x + 2 has 1 twice and -2, and prints "2 -2 1 0". With a
   // vanishing leading coefficient the equation is solved as a quadratic.
   const U32 solutions =
      Math::solveCubic(floatArg(argv[1]), floatArg(argv[2]), floatArg(argv[3]), floatArg(argv[4]), x);
   char* text = Con::getReturnBuffer(MathText::ResultSize);
   Platform::sprintf(text, MathText::ResultSize, "%d %g %g %g", S32(solutions), x[0], x[1], x[2]);
   return text;
}

ConsoleFunction(mSolveQuartic, const char*, 6, 6,
                "(float a, float b, float c, float d, float e)Solve a quartic equation of form a*x^4 + b*x^3 + "
                "c*x^2 + d*x + e = 0.\n\n@returns A 5-tuple, contanining: sol x0 x1 x2 x3. sol is the number of "
                "solutions (ranging from 0-4), and x0, x1, x2 and x3 are the solutions, if any. Unused x's are "
                "undefined.")
{
   F32 x[4] = {};
   // A vanishing leading coefficient drops the equation to a cubic. x^4 - 5x^2 + 4 prints "4 -2 -1
   // 1 2", the roots ascending after their count.
   const U32 solutions = Math::solveQuartic(floatArg(argv[1]), floatArg(argv[2]), floatArg(argv[3]),
                                            floatArg(argv[4]), floatArg(argv[5]), x);
   char* text = Con::getReturnBuffer(MathText::ResultSize);
   Platform::sprintf(text, MathText::ResultSize, "%d %g %g %g %g", S32(solutions), x[0], x[1], x[2], x[3]);
   return text;
}

// Values beyond the integer range (and NaN) clamp rather than wrap.
ConsoleNumberFunction(mFloor, S32, 2, 2, "(float v) Round v down to the nearest whole number.")
{
   // Rounding comes before the conversion so that negative values go down: -1.5 gives -2, where
   // cutting off the fraction would give -1.
   return scriptFloatToS32(std::floor(args.getFloat(1)));
}

ConsoleNumberFunction(mCeil, S32, 2, 2, "(float v) Round v up to the nearest whole number.")
{
   return scriptFloatToS32(std::ceil(args.getFloat(1)));
}

ConsoleFunction(mFloatLength, const char*, 3, 3,
                "(float v, int numDecimals)Return a string containing v formatted with the specified number of "
                "decimal places.")
{
   S32 decimals = scriptAtoi(argv[2]);
   // A count outside 0 to 9 becomes 9, negative ones too; printf would treat a negative precision
   // as none given and print 6 decimals.
   if (decimals < 0 || decimals > 9)
      decimals = 9;
   char* text = Con::getReturnBuffer(MathText::ResultSize);
   // The value has single precision, which shows at high counts: 0.1 with 9 decimals prints as
   // 0.100000001.
   Platform::sprintf(text, MathText::ResultSize, "%.*f", decimals, floatArg(argv[1]));
   return text;
}

ConsoleNumberFunction(mAbs, F32, 2, 2, "(float v) Returns the absolute value of the argument.")
{
   return F32(std::fabs(args.getFloat(1)));
}

ConsoleNumberFunction(mSqrt, F32, 2, 2, "(float v) Returns the square root of the argument.")
{
   // A negative argument gives NaN.
   return F32(std::sqrt(args.getFloat(1)));
}

ConsoleNumberFunction(mPow, F32, 3, 3, "(float b, float p) Returns the b raised to the pth power.")
{
   // The exponent is rounded to single precision before the power is taken, while the base is used
   // as getFloat returns it. A negative base with a fractional exponent gives NaN.
   return F32(std::pow(args.getFloat(1), F64(F32(args.getFloat(2)))));
}

ConsoleNumberFunction(mLog, F32, 2, 2, "(float v) Returns the natural logarithm of the argument.")
{
   // Zero gives minus infinity and a negative argument NaN.
   return F32(std::log(args.getFloat(1)));
}

ConsoleNumberFunction(mSin, F32, 2, 2, "(float th) Returns the sine of th, which is in radians.")
{
   return F32(std::sin(args.getFloat(1)));
}

ConsoleNumberFunction(mCos, F32, 2, 2, "(float th) Returns the cosine of th, which is in radians.")
{
   return F32(std::cos(args.getFloat(1)));
}

ConsoleNumberFunction(mTan, F32, 2, 2, "(float th) Returns the tangent of th, which is in radians.")
{
   return F32(std::tan(args.getFloat(1)));
}

ConsoleNumberFunction(mAsin, F32, 2, 2, "(float th) Returns the arc-sine of th, which is in radians.")
{
   // Takes a sine between -1 and 1 and returns an angle from -pi/2 to pi/2; arguments outside that
   // range give NaN.
   return F32(std::asin(args.getFloat(1)));
}

ConsoleNumberFunction(mAcos, F32, 2, 2, "(float th) Returns the arc-cosine of th, which is in radians.")
{
   // Takes a cosine between -1 and 1 and returns an angle from 0 to pi; arguments outside that
   // range give NaN.
   return F32(std::acos(args.getFloat(1)));
}

ConsoleNumberFunction(mAtan, F32, 3, 3,
                "(float rise, float run) Returns the slope in radians (the arc-tangent) of a line with the given "
                "rise and run.")
{
   // atan2 uses both signs and accepts a run of 0: rise 1 with run -1 gives about 2.356, where the
   // arc-tangent of the quotient would give -0.785.
   return F32(std::atan2(args.getFloat(1), F64(F32(args.getFloat(2)))));
}

ConsoleNumberFunction(mRadToDeg, F32, 2, 2, "(float radians) Converts a measure in radians to degrees.")
{
   return mRadToDeg(F32(args.getFloat(1)));
}

ConsoleNumberFunction(mDegToRad, F32, 2, 2, "(float degrees) Convert a measure in degrees to radians.")
{
   return mDegToRad(F32(args.getFloat(1)));
}

ConsoleFunctionGroupEnd(GeneralMath);

//------------------------------------------------------------------------------
namespace
{
// Pairs an extension name that scripts may pass to mathInit with the processor flag it switches
// on.
struct MathExtension
{
   const char* name;
   U32 flag;
};

constexpr MathExtension kMathExtensions[] = {
   {"C", Processor::PropertyBase},  {"FPU", Processor::PropertyFPU}, {"MMX", Processor::PropertyMMX},
   {"3DNOW", Processor::Property3DNow}, {"SSE", Processor::PropertySSE},
};
} // namespace

ConsoleFunction(mathInit, void, 1, 10,
                "( ... )Install the math library with specified extensions.\n\nPossible parameters are:\n    - "
                "'DETECT' Autodetect math lib settings.\n    - 'C' Enable the C math routines. C routines are "
                "always enabled.\n    - 'FPU' Enable floating point unit routines.\n    - 'MMX' Enable MMX math "
                "routines.\n    - '3DNOW' Enable 3dNow! math routines.\n    - 'SSE' Enable SSE math routines.\n")
{
   if (argc == 1)
   {
      Math::init(0);
      return;
   }
   // Starting from the base flag keeps the C routines enabled whichever names follow, so passing
   // "C" adds nothing.
   U32 properties = Processor::PropertyBase;
   for (S32 i = 1; i < argc; i++)
   {
      // DETECT wins wherever it stands: flags gathered from earlier arguments are dropped and
      // later arguments are not read.
      if (Platform::stricmp(argv[i], "DETECT") == 0)
      {
         Math::init(0);
         return;
      }
      bool known = false;
      for (const MathExtension& extension : kMathExtensions)
      {
         if (Platform::stricmp(argv[i], extension.name) == 0)
         {
            properties |= extension.flag;
            known = true;
            break;
         }
      }
      // An unknown name is reported and skipped, and the remaining arguments still count: "sse"
      // with "foo" ends as the base and SSE flags.
      if (!known)
         Con::printf("Error: MathInit(): ignoring unknown math extension '%s'", argv[i]);
   }
   Math::init(properties);
}
