// Feeds arbitrary bytes to the ACIS reader (SAT text, or SAB when the bytes
// start with its signature) and checks that it either refuses them with a
// reason and no bodies, or gives bodies that are all shapes.
#include "acis/Acis.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto read = acis::ReadAcisShapes(reinterpret_cast<const char*>(data), size);
    const bool ok = bool(read);
    // Bodies and no reason, or a reason and no bodies.
    if (ok == read.Why().empty() && (!ok || !read->empty())) {
        if (ok)
            for (const acis::BodyShape& b : *read)
                if (b.shape.IsNull())
                    std::abort();
        return 0;
    }
    std::abort();
}
