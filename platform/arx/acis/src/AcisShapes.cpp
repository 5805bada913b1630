// The in-memory ACIS reader: tokenise (SAT or SAB), then build.
#include "AcisBuild.h"
#include "acis/Acis.h"
#include "acis/AcisRecords.h"

#include <new>

namespace acis {

bool ReadAcisShapes(const char* data, std::size_t size, std::vector<BodyShape>& bodies,
                    std::string& error, const ReadOptions& options) {
    bodies.clear();
    error.clear();
    if (!data || size == 0) {
        error = "no ACIS data";
        return false;
    }
    try {
        Document doc;
        bool ok =
            IsSab(data, size) ? ReadSab(data, size, doc, error) : ReadSat(data, size, doc, error);
        if (!ok)
            return false;
        Expected<std::vector<BodyShape>> built = BuildBodies(doc, options);
        if (!built) {
            error = built.Why();
            return false;
        }
        bodies = *built;
        return true;
    } catch (const std::bad_alloc&) {
        bodies.clear();
        error = "out of memory reading ACIS data";
        return false;
    }
}

}  // namespace acis
