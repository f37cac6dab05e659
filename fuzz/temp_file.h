// One scratch file per fuzzing process, rewritten with each input, for the
// targets whose code under test reads a file by its path.
#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "tests/support/temp_folder.h"

namespace quorvex::fuzz {

class TempFile {
public:
    explicit TempFile(const std::string& name) : path_(folder_.File(name)) {}

    // Replaces the file's content with the bytes; returns its path.
    const std::string& Write(const std::uint8_t* data, std::size_t size) {
        std::ofstream out(path_, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        return path_;
    }

private:
    test::TempFolder folder_;
    std::string path_;
};

}  // namespace quorvex::fuzz
