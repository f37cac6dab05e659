/*
 * Checks how LookAtImage sorts the bytes of a file: into a recognised kind that is no firmware, or
 * through as ImageLook::Firmware. The helpers build the inputs, from plain noise to noise with a
 * signature laid over its start. One table holds inputs that must be recognised, the other inputs
 * that must pass, several of them one small step away from a row in the first.
 */
#include "files/image_look.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace quorvex {
namespace {

// NUL bytes survive only if the caller built the string with a length; a bare literal would end at
// its first NUL.
std::vector<std::uint8_t> Of(const std::string& bytes) { return {bytes.begin(), bytes.end()}; }

// What a firmware image looks like on disk: bytes without a pattern.
std::vector<std::uint8_t> Noise(std::size_t size, std::uint8_t first = 0) {
    // The fixed seed gives the same bytes on each run, so a failing row can be repeated.
    std::mt19937 random(7);
    std::vector<std::uint8_t> bytes(size);
    for (auto& b : bytes) b = std::uint8_t(random());
    // The first byte is set by hand because a random one could happen to begin a signature. An
    // empty vector has no byte to set.
    if (size > 0) bytes[0] = first;
    return bytes;
}

// The size must be at least the length of head, since the copy does not check and would write past
// the end.
std::vector<std::uint8_t> Behind(const std::string& head, std::size_t size) {
    std::vector<std::uint8_t> bytes = Noise(size);
    std::copy(head.begin(), head.end(), bytes.begin());
    return bytes;
}

std::vector<std::uint8_t> Bitmap(std::size_t size, std::uint32_t declared) {
    std::vector<std::uint8_t> bytes = Behind("BM", size);
    // The length goes into bytes 2 to 5, lowest byte first: 3000 is 0x0BB8 and becomes B8 0B 00
    // 00.
    for (int i = 0; i < 4; ++i) bytes[2 + i] = std::uint8_t(declared >> (8 * i));
    return bytes;
}

TEST(ImageLook, TellsWhatAFileIsThatIsNoFirmware) {
    // This is also plain readable text, so its row checks that the closer match wins over
    // ImageLook::Text.
    const std::string document = "{\n  \"format\": \"quorvex-params\",\n  \"version\": 1,\n  \"esc_kind\": 2\n}\n";
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        ImageLook look;
        const char* format;
    } cases[] = {
        {"zip", Behind(std::string("PK\x03\x04", 4), 3000), ImageLook::Archive, "zip"},
        {"empty zip", Of(std::string("PK\x05\x06", 4) + std::string(18, '\0')), ImageLook::Archive, "zip"},
        {"gzip", Behind("\x1f\x8b\x08", 3000), ImageLook::Archive, "gzip"},
        {"7z", Behind("7z\xbc\xaf\x27\x1c", 3000), ImageLook::Archive, "7z"},
        {"rar", Behind("Rar!\x1a\x07", 3000), ImageLook::Archive, "rar"},
        {"png", Behind("\x89PNG\r\n\x1a\n", 3000), ImageLook::Picture, "PNG"},
        {"jpeg", Behind("\xff\xd8\xff", 3000), ImageLook::Picture, "JPEG"},
        {"gif", Behind("GIF89a", 3000), ImageLook::Picture, "GIF"},
        {"bmp", Bitmap(3000, 3000), ImageLook::Picture, "BMP"},
        {"webp", Behind(std::string("RIFF\0\0\0\0WEBP", 12), 3000), ImageLook::Picture, "WebP"},
        {"pdf", Behind("%PDF-1.7", 3000), ImageLook::Pdf, "PDF"},
        {"ascii text", Of("V1.05 firmware for kind 2\r\n\tsee the notes\n"), ImageLook::Text, ""},
        {"utf-8 text", Of("\xe7\x94\xb5\xe8\xb0\x83\xe5\x9b\xba\xe4\xbb\xb6\n"), ImageLook::Text, ""},
        {"document", Of(document), ImageLook::ParameterDocument, ""},
        {"parameter file", Of(std::string("\x01\x02\x00\x03\x05\x00\x01\x02\x00\x01\x00\xff\xff\xff\x02", 15)),
         ImageLook::ParameterFile, ""},
        {"one byte repeated", Of(std::string(20000, '\x5a')), ImageLook::OneByte, ""},
        {"all 0xFF", Of(std::string(4096, '\xff')), ImageLook::OneByte, ""},
    };
    for (const auto& c : cases) {
        const ImageVerdict verdict = LookAtImage(c.bytes);
        EXPECT_EQ(verdict.look, c.look) << c.name;
        EXPECT_EQ(verdict.format, c.format) << c.name;
        EXPECT_FALSE(ImageLookReason(verdict).empty()) << c.name;
    }
}

// Images are bytes without a pattern; near misses of a signature, text with
// one binary byte, and JSON of another program are all let through.
TEST(ImageLook, LetsThroughWhatMayBeAnImage) {
    // Some rows mirror the table above: the bitmap declares 1234 bytes but has 3000, and the row
    // of 15 bytes from 0x90 on has the length of the parameter file but not its small values. A
    // single byte does not count as one byte repeated.
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"noise", Noise(20000)},
        {"noise of the longest image", Noise(65535)},
        {"one byte", Of("\xa5")},
        {"two different bytes", Of("\x5a\xa5")},
        {"starts with PK only", Behind("PK\x01", 3000)},
        {"BM with a wrong length", Bitmap(3000, 1234)},
        {"text with a NUL", Of(std::string("firmware\0notes\n", 15) + "and more")},
        {"text with a control byte", Of("firmware \x01 notes\n")},
        {"malformed UTF-8", Of("firmware \xe7\x94 notes\n")},
        {"15 bytes that are no positions", Of(std::string("\x90\x91\x92\x93\x94\x95\x96\x97\x98\x99\x9a\x9b\x9c\x9d\x9e", 15))},
        {"16 small bytes", Noise(16, 1)},
    };
    for (const auto& c : cases) {
        const ImageVerdict verdict = LookAtImage(c.bytes);
        // The reason is printed on a failure, to show what the bytes were taken for.
        EXPECT_EQ(verdict.look, ImageLook::Firmware) << c.name << ": " << ImageLookReason(verdict);
    }
}

}  // namespace
}  // namespace quorvex
