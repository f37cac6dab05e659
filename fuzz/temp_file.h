// One scratch file per fuzzing process, rewritten with each input, for the
// targets whose code under test reads a file by its path.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace quorvex::fuzz {

class TempFile {
public:
    explicit TempFile(const std::string& name) {
        std::string folder = (std::filesystem::temp_directory_path() / "quorvex-fuzz-XXXXXX").string();
        if (mkdtemp(folder.data()) == nullptr) std::abort();
        folder_ = folder;
        path_ = folder + "/" + name;
    }
    ~TempFile() {
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    // Replaces the file's content with the bytes; returns its path.
    const std::string& Write(const std::uint8_t* data, std::size_t size) {
        std::ofstream out(path_, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        return path_;
    }

private:
    std::string folder_;
    std::string path_;
};

}  // namespace quorvex::fuzz
