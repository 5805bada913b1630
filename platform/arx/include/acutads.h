// acut: the utility calls of the ADS interface.
#pragma once

#include "adsdef.h"
#include "adscodes.h"

// Wide printf to the command line; "%s" takes a wide string, as on Windows.
int acutPrintf(const ACHAR* format, ...);

struct resbuf* acutNewRb(int type);
// Releases a whole chain and the strings and binary chunks its buffers own.
int acutRelRb(struct resbuf* rb);
// Builds a chain from (type, value) pairs closed by 0; RTSTR takes const ACHAR*.
struct resbuf* acutBuildList(int rtype, ...);

// Frees a string that a host call allocated for the caller.
void acutDelString(ACHAR*& string);
int acutNewString(const ACHAR* source, ACHAR*& dest);

int acutWcMatch(const ACHAR* string, const ACHAR* pattern);
ads_real acutDistance(const ads_point pt1, const ads_point pt2);
