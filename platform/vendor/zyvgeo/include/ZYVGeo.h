#pragma once
// The geometry library: mesh building.
#include "ZYVMesh.h"
