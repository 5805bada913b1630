// Owns the entities that one call hands back in an AcDbVoidPtrArray (an
// explode, a read of a SAT file), deleting them at the end of the scope.
#pragma once

#include <map>
#include <string>

#include "dbmain.h"

namespace testsupport {

struct Pieces {
    AcDbVoidPtrArray items;

    Pieces() = default;
    Pieces(const Pieces&) = delete;
    Pieces& operator=(const Pieces&) = delete;
    ~Pieces() {
        for (int i = 0; i < items.length(); ++i)
            delete static_cast<AcDbEntity*>(items[i]);
    }

    AcDbEntity* at(int i) const { return static_cast<AcDbEntity*>(items[i]); }
    int length() const { return items.length(); }

    // Class name to count.
    std::map<std::wstring, int> kinds() const {
        std::map<std::wstring, int> k;
        for (int i = 0; i < items.length(); ++i)
            ++k[at(i)->isA()->name()];
        return k;
    }
};

}  // namespace testsupport
