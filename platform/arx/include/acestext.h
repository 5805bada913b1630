// The names of status codes, for messages.
#pragma once

#include "acadstrc.h"
#include "adesk.h"

// The enumerator's name as text ("eOk", "eCannotScaleNonUniformly"); an empty
// string for a value that has no name. The text is static: never free it.
const ACHAR* acadErrorStatusText(Acad::ErrorStatus status);
