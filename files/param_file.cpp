// The 15-byte parameter file: a copy of the panel's list positions.
#include "files/param_file.h"

#include <filesystem>

#include "base/atomic_file.h"
#include "base/bounded_read.h"
#include "base/file_path.h"
#include "i18n/language_file.h"
#include "params/param_table.h"

namespace quorvex {
namespace {

constexpr std::size_t kTurboOffset = 11;      // turbo timing, boost start RPM, turbo delay
constexpr std::size_t kBecOffset = 14;

}  // namespace

const std::array<ParamId, 15>& ParamFileLists() {
    static const std::array<ParamId, 15> lists = [] {
        std::array<ParamId, 15> byOffset{};
        for (const ParamList& list : ParamLists())
            byOffset.at(static_cast<std::size_t>(list.fileOffset)) = list.id;
        return byOffset;
    }();
    return lists;
}

ParamFile ParamFileOf(const ParamSet& set) {
    ParamFile file{};
    file.fill(kNoFilePosition);
    const auto& lists = ParamFileLists();
    for (std::size_t i = 0; i < lists.size(); ++i) {
        for (const ParamValue& v : set.values) {
            if (v.spec->form != ParamForm::List || v.spec->id != lists[i] || v.index < 0) continue;
            file[i] = static_cast<std::uint8_t>(v.index & 0xFF);
        }
    }
    return file;
}

std::vector<FilePosition> AppliedPositions(const ParamFile& file, std::uint8_t kind,
                                           std::uint8_t paramReplyLength) {
    const auto& lists = ParamFileLists();
    std::vector<FilePosition> out;
    const auto take = [&](std::size_t i) {
        out.push_back({lists[i], file[i] == kNoFilePosition ? -1 : file[i]});
    };
    for (std::size_t i = 0; i < kTurboOffset; ++i) take(i);
    if (IsTurboReply(paramReplyLength)) {
        for (std::size_t i = kTurboOffset; i < kBecOffset; ++i) take(i);
    } else if (FindParam(kind, ParamId::Bec) != nullptr) {  // the air kind with a BEC
        take(kBecOffset);
    }
    return out;
}

std::vector<EmptiedList> ListsLeftEmpty(const std::vector<FilePosition>& applied,
                                        const std::function<int(ParamId)>& itemCount) {
    std::vector<EmptiedList> out;
    for (const FilePosition& p : applied) {
        const int items = itemCount(p.list);
        if (p.position < 0 || p.position >= items) out.push_back({p.list, p.position, items});
    }
    return out;
}

void ApplyParamFile(const ParamFile& file, ParamSet& set) {
    for (const FilePosition& p : AppliedPositions(file, set.kind, set.replyLength))
        for (ParamValue& v : set.values)
            if (v.spec->form == ParamForm::List && v.spec->id == p.list) SetParamValue(v, p.position);
}

// For "a.b.txt" the result is "a.b.cfg"; a path ending in a separator has no file name and gives
// "".
std::string ExportFileName(const std::string& chosenPath) {
    std::filesystem::path path = PathFromUtf8(chosenPath);
    if (!path.has_filename()) return {};
    path.replace_extension(".cfg");
    return Utf8FromPath(path);
}

ParamFileRead ReadParamFile(const std::string& path, ParamFile& file) {
    std::string bytes;
    const FileReadResult read = ReadRegularFile(path, file.size(), bytes);
    // Tested before ok(), so that an oversized file is reported as a wrong size and not as one
    // that cannot be opened.
    if (read.status == FileReadStatus::TooLarge) return ParamFileRead::WrongSize;
    if (!read.ok()) return ParamFileRead::CannotOpen;
    // Catches files that are too short. The copy starts only after this test, which keeps file
    // unchanged on every failure.
    if (bytes.size() != file.size()) return ParamFileRead::WrongSize;
    for (std::size_t i = 0; i < file.size(); ++i) file[i] = static_cast<std::uint8_t>(bytes[i]);
    return ParamFileRead::Ok;
}

bool WriteParamFile(const std::string& path, const ParamFile& file, std::string& error) {
    // The view borrows the array's storage and copies nothing, so file has to stay alive until the
    // write returns.
    const std::string_view bytes(reinterpret_cast<const char*>(file.data()), file.size());
    return WriteFileAtomically(path, bytes, error);
}

}  // namespace quorvex
