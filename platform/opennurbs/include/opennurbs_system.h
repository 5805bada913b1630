#pragma once
// Compiler and library basics shared by every openNURBS header.

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

// Symbols are exported by default from our shared build.
#define ON_CLASS
#define ON_DECL
#define ON_EXTERN_DECL extern
