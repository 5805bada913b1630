// Where a helper was called from. A helper that checks things takes one as
// its last, defaulted parameter and traces it, so that a failure inside it
// also names the line of the test that called it:
//   void ExpectExtents(const AcDbEntity& e, ..., testsupport::CallSite at = {})
//   {
//       TRACE_CALL_SITE(at);
//       ...
#pragma once

#include <gtest/gtest.h>

namespace testsupport {

struct CallSite {
    const char* file = __builtin_FILE();
    int line = __builtin_LINE();
};

}  // namespace testsupport

#define TRACE_CALL_SITE(at) \
    const ::testing::ScopedTrace callSiteTrace_((at).file, (at).line, "called from here")
