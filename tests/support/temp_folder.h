// A fresh temporary folder per test, removed with everything in it, and small
// helpers to write and read whole files byte for byte.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "base/file_path.h"
#include "support/test_platform.h"

namespace quorvex::test {

class TempFolder {
public:
    TempFolder() : path_(MakeTempFolder("quorvex-test")) {}
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(PathFromUtf8(path_), ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(PathFromUtf8(path), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(PathFromUtf8(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The number of entries in folder: a leftover temporary file counts too.
inline int CountEntries(const std::string& folder) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(PathFromUtf8(folder))) {
        (void)entry;
        ++count;
    }
    return count;
}

}  // namespace quorvex::test
