/*
 * Sorts the bytes of a whole file into one ImageLook and words the result for the user.
 * LookAtImage runs its tests in a fixed order, signatures first, then exact shapes, then the scan
 * for text, and the first match decides. What no test claims comes back as Firmware, the default
 * of ImageVerdict.
 */
#include "files/image_look.h"

#include <algorithm>
#include <string_view>

#include <nlohmann/json.hpp>

#include "files/param_file.h"
#include "i18n/text_encoding.h"

namespace quorvex {
namespace {

// The string_view is built from a literal and ends at its first NUL, so a signature with a NUL
// inside would be cut short.
struct Magic {
    std::string_view bytes;
    ImageLook look;
    const char* format;
};

// Signatures long enough that a real image starting with them is not to be
// feared; two-byte ones (BMP) are checked with their length field below.
constexpr Magic kMagics[] = {
    {"PK\x03\x04", ImageLook::Archive, "zip"},
    {"PK\x05\x06", ImageLook::Archive, "zip"},
    {"\x1f\x8b\x08", ImageLook::Archive, "gzip"},
    {"7z\xbc\xaf\x27\x1c", ImageLook::Archive, "7z"},
    {"Rar!\x1a\x07", ImageLook::Archive, "rar"},
    {"\x89PNG\r\n\x1a\n", ImageLook::Picture, "PNG"},
    {"\xff\xd8\xff", ImageLook::Picture, "JPEG"},
    {"GIF87a", ImageLook::Picture, "GIF"},
    {"GIF89a", ImageLook::Picture, "GIF"},
    {"%PDF-", ImageLook::Pdf, "PDF"},
};

bool StartsWith(const std::vector<std::uint8_t>& bytes, std::string_view magic) {
    // The size test comes first because std::equal reads magic.size() bytes from the file. The
    // cast matters where char is signed: 0x89 would otherwise be -119 and never equal 137.
    return bytes.size() >= magic.size() &&
           std::equal(magic.begin(), magic.end(), bytes.begin(),
                      [](char m, std::uint8_t b) { return std::uint8_t(m) == b; });
}

// The caller makes sure that at + 3 lies inside bytes. Each byte is widened before its shift, as
// 0x80 << 24 does not fit a 32-bit int.
std::uint32_t LittleEndian32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return std::uint32_t(bytes[at]) | std::uint32_t(bytes[at + 1]) << 8 |
           std::uint32_t(bytes[at + 2]) << 16 | std::uint32_t(bytes[at + 3]) << 24;
}

bool IsBitmap(const std::vector<std::uint8_t>& bytes) {
    // A file of 4150 bytes passes only with 36 10 00 00 at offset 2 (0x1036). The size test also
    // keeps that read in range.
    return bytes.size() >= 26 && bytes[0] == 'B' && bytes[1] == 'M' && LittleEndian32(bytes, 2) == bytes.size();
}

bool IsWebp(const std::vector<std::uint8_t>& bytes) {
    return bytes.size() >= 12 && StartsWith(bytes, "RIFF") && bytes[8] == 'W' && bytes[9] == 'E' &&
           bytes[10] == 'B' && bytes[11] == 'P';
}

// Printable UTF-8 throughout: tabs, line ends and characters, no NUL and no
// other control byte, no malformed sequence.
bool IsText(const std::vector<std::uint8_t>& bytes) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    for (std::size_t at = 0; at < text.size();) {
        const auto byte = std::uint8_t(text[at]);
        const std::size_t length = text::CharLength(text, at);
        // A character beyond ASCII takes at least two bytes in UTF-8, so a length of 1 here means
        // a malformed sequence.
        if (byte >= 0x80 && length == 1) return false;
        if (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r' && byte != '\f') return false;
        if (byte == 0x7f) return false;
        at += length;
    }
    return true;
}

bool IsParamDocument(const std::vector<std::uint8_t>& bytes) {
    // The final false turns parse exceptions off: bad JSON gives a discarded value, which
    // is_object() refuses.
    const nlohmann::json document = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    return document.is_object() && document.value("format", "") == "quorvex-params";
}

// A parameter file is fifteen list positions: small numbers or 0xFF for none.
bool IsParamFile(const std::vector<std::uint8_t>& bytes) {
    return bytes.size() == std::tuple_size_v<ParamFile> &&
           std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b < 64 || b == 0xFF; });
}

}  // namespace

ImageVerdict LookAtImage(const std::vector<std::uint8_t>& fileBytes) {
    for (const Magic& magic : kMagics)
        if (StartsWith(fileBytes, magic.bytes)) return {magic.look, magic.format};
    if (IsBitmap(fileBytes)) return {ImageLook::Picture, "BMP"};
    if (IsWebp(fileBytes)) return {ImageLook::Picture, "WebP"};
    // Has to come before the repeated-byte test: fifteen bytes of 0xFF are a parameter file,
    // sixteen are OneByte.
    if (IsParamFile(fileBytes)) return {ImageLook::ParameterFile, ""};
    if (fileBytes.size() >= 2 && std::all_of(fileBytes.begin(), fileBytes.end(),
                                             [&](std::uint8_t b) { return b == fileBytes.front(); }))
        return {ImageLook::OneByte, ""};
    if (!fileBytes.empty() && IsText(fileBytes))
        return {IsParamDocument(fileBytes) ? ImageLook::ParameterDocument : ImageLook::Text, ""};
    // An empty file ends here too.
    return {};
}

std::string ImageLookReason(const ImageVerdict& verdict) {
    switch (verdict.look) {
    case ImageLook::Firmware: return "";
    case ImageLook::Archive: return "it is a " + verdict.format + " archive";
    case ImageLook::Picture: return "it is a " + verdict.format + " picture";
    case ImageLook::Pdf: return "it is a PDF document";
    case ImageLook::Text: return "it is a text file";
    // The 15 is written out here, while IsParamFile takes its size from ParamFile; the two must
    // agree.
    case ImageLook::ParameterFile: return "it is a parameter file (.cfg) of 15 bytes";
    case ImageLook::ParameterDocument: return "it is a parameter document of this tool";
    case ImageLook::OneByte: return "every byte of it is the same";
    }
    return "";
}

}  // namespace quorvex
