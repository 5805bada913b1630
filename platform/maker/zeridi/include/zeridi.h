// ZERIDI80V: everything the library offers.
#ifndef ZERIDI_ZERIDI_H
#define ZERIDI_ZERIDI_H

#include "ZYVGUIUtils.h"
#include "ZYVRegistry.h"

#endif
