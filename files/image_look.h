// A file chosen as a firmware image that is plainly something else: an
// archive, a picture, a PDF, a text, one of our parameter files or
// documents, or one byte repeated.  Judged by the bytes as they lie on disk,
// where the check is cheap and before anything is sent; an image the ESC's
// loader might take is never refused here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quorvex {

enum class ImageLook { Firmware, Archive, Picture, Pdf, Text, ParameterFile, ParameterDocument, OneByte };

struct ImageVerdict {
    ImageLook look = ImageLook::Firmware;
    std::string format;  // the file's format where its magic bytes name one ("zip", "PNG"), else ""
};

ImageVerdict LookAtImage(const std::vector<std::uint8_t>& fileBytes);

// The English reason, e.g. "it is a zip archive"; "" for Firmware.
std::string ImageLookReason(const ImageVerdict& verdict);

}  // namespace quorvex
