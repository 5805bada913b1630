#pragma once
// The geometry library: mesh building, flat NURBS patches, curve shape tests.
#include "ZYVMesh.h"
#include "ZYVNurbsSurface.h"
#include "ZYVCurve.h"
