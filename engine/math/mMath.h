#pragma once
// The whole math library.
#include "math/mBox.h"
#include "math/mMathFn.h"
#include "math/mMathRoutines.h"
#include "math/mMatrix.h"
#include "math/mPoint.h"
#include "math/mQuat.h"
#include "math/mRandom.h"
#include "math/mRect.h"
#include "math/mSolver.h"
