// For a test program that defines AcDbBody::acisIn itself, so that the unit
// under test calls it first: the host library's own definition, for the calls
// the test lets through.
#pragma once

#include <dlfcn.h>

#include <cstring>

#include "dbbody.h"

namespace testsupport {

typedef Acad::ErrorStatus (*AcisReader)(const ACHAR*, AcDbVoidPtrArray&);

// Null when the library has none (the call then answers eNotImplementedYet).
inline AcisReader LibraryAcisIn() {
    static const AcisReader pRead = [] {
        AcisReader p = nullptr;
        void* pSymbol = dlsym(
            RTLD_NEXT, "_ZN8AcDbBody6acisInEPKwR7AcArrayIPv25AcArrayMemCopyReallocatorIS3_EE");
        std::memcpy(&p, &pSymbol, sizeof p);
        return p;
    }();
    return pRead;
}

}  // namespace testsupport
