#pragma once
// Object ids as a script result: each followed by one blank, within the 4095
// characters a script result of the scene methods holds.
#include "core/tVector.h"
#include "platform/types.h"

/// The ids that fit, in order; when one does not fit, the warning is printed once
/// (a complete message) and the rest are left out.
const char* m2dIdListResult(const Vector<U32>& ids, const char* tooManyWarning);
