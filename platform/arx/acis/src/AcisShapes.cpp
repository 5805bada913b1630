// The in-memory ACIS reader: tokenise (SAT or SAB), then build.
#include "AcisBuild.h"
#include "acis/Acis.h"
#include "acis/AcisRecords.h"

#include <new>

namespace acis {

// Data carrying a SAB signature goes to ReadSab; everything else goes to ReadSat, whose header
// check rejects input without a version number. Only a successfully tokenised document reaches
// BuildBodies.
Expected<std::vector<BodyShape>> ReadAcisShapes(const char* data, std::size_t size,
                                                const ReadOptions& options) {
    using Bodies = Expected<std::vector<BodyShape>>;
    if (!data || size == 0)
        return Bodies::Failure("no ACIS data");
    try {
        Expected<Document> doc = IsSab(data, size) ? ReadSab(data, size) : ReadSat(data, size);
        if (!doc)
            return Bodies::Failure(doc.Why());
        return BuildBodies(*doc, options);
    } catch (const std::bad_alloc&) {
        return Bodies::Failure("out of memory reading ACIS data");
    }
}

}  // namespace acis
