// The corpus of real files written by other programs (dxf/, acis/): where it
// is, as the build was configured (-DTRIVANE_CORPUS_DIR=...), and a skip for
// the cases that need a file of it, so that a bare clone still tests.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace corpus {

inline std::filesystem::path Dir() { return std::filesystem::path(TRIVANE_CORPUS_DIR); }

// A file or folder of the corpus, by its path inside it ("dxf/x.dxf").
inline std::filesystem::path Path(const std::string& relative) { return Dir() / relative; }

inline std::string AbsentReason(const std::filesystem::path& path) {
    return "corpus absent: " + path.string() +
           " (configure with -DTRIVANE_CORPUS_DIR=FOLDER to run this case)";
}

}  // namespace corpus

// Skips the running test, saying why, when the corpus file or folder is absent.
#define SKIP_WITHOUT_CORPUS(where)                               \
    do {                                                         \
        const std::filesystem::path corpusPath_ = (where);       \
        if (!std::filesystem::exists(corpusPath_))               \
            GTEST_SKIP() << ::corpus::AbsentReason(corpusPath_); \
    } while (0)
