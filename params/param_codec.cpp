/*
 * Translates between parameter values and the bytes an ESC kind exchanges. A frame is a lead byte,
 * the parameter bytes and a trailer, while a reply has neither end byte, so reply byte n sits at
 * frame index n + 1. CodecFor pairs a kind's default frame with its parameter table, and each
 * parameter's conv selects the arithmetic in both directions. Encoding falls back to the default
 * bytes where a value is absent, and StoredSpeed runs a speed through both directions to show what
 * survives.
 */
#include "params/param_codec.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <span>
#include <string>

#include "params/gearing.h"
#include "params/param_table.h"

namespace quorvex {
namespace {

using Conv = ParamConv;

// The frame of a kind's default bytes, lead and trailer included (Restore
// Default Data); empty outside 1..5.
std::vector<std::uint8_t> DefaultFrame(std::uint8_t kind) {
    const std::vector<ParamSpec>& params = ParamTable(kind);
    if (params.empty()) return {};
    std::vector<std::uint8_t> frame(ParamReplyLengthFor(kind) + 2, 0);
    frame.front() = kParamLead;
    frame.back() = kParamTrailer;
    // The + 1 skips the lead byte. at() throws if a table row points beyond the frame's length.
    for (const ParamSpec& p : params)
        for (int b = 0; b < ByteCount(p); ++b)
            frame.at(static_cast<std::size_t>(p.replyByte + 1 + b)) = p.defaults[b];
    return frame;
}

struct KindCodec {
    std::span<const std::uint8_t> defaults;
    std::span<const ParamSpec> params;
};

// The codec of a kind; empty spans outside 1..5.
KindCodec CodecFor(std::uint8_t kind) {
    // Built once, on the first call, and kept for the program's life, which is what lets KindCodec
    // hold spans into it. The array index is the kind, and kind 0 has an empty frame.
    static const std::array<std::vector<std::uint8_t>, 6> kDefaults{
        DefaultFrame(0), DefaultFrame(1), DefaultFrame(2),
        DefaultFrame(3), DefaultFrame(4), DefaultFrame(5)};
    if (kind >= kDefaults.size()) return {};
    return {kDefaults[kind], ParamTable(kind)};
}

std::uint8_t LowByte(std::int64_t value) { return static_cast<std::uint8_t>(value & 0xFF); }

// Skips blanks and a sign just as DecimalTextValue does, so the two agree on where the digits
// start. It tells a typed 0 from a text with no number, which DecimalTextValue reads as 0 alike.
bool HasLeadingDigits(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    return i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]));
}

// Writes the two speed-ratio bytes at out[0] and out[1].  A value above the
// maximum is sent as 80 % of it, a negative one as 0.
void EncodeSpeed(const std::optional<std::int32_t>& value, std::int32_t gearingMax,
                 std::uint8_t* out, std::span<const std::uint8_t> defaults, int at) {
    if (gearingMax < 1 || !value) {  // no maximum to relate to: keep the default ratio
        out[0] = defaults[static_cast<std::size_t>(at)];
        out[1] = defaults[static_cast<std::size_t>(at) + 1];
        return;
    }
    const std::int64_t max = gearingMax;
    std::int64_t v = std::max<std::int64_t>(*value, 0);
    if (v > max) v = max * 4 / 5;
    // With a maximum of 4160, a value of 16 truncates to ratio 0, but ratio 1 decodes to 16, so 1
    // is sent. A value of 10 matches neither ratio and stays at 0. A value of 5000 has already
    // become 3328 and gives ratio 204.
    std::int64_t ratio = v * 255 / max;  // 0..255
    // A value some ratio shows goes out as that ratio: truncating twice would
    // store the value below the one the field showed.
    if (ratio < 255 && ratio * max / 255 != v && (ratio + 1) * max / 255 == v) ++ratio;
    // The ratio travels as two nibbles, low one first: 204 is 0xCC and goes out as 0x0C, 0x0C.
    out[0] = LowByte(ratio & 0x0F);
    out[1] = LowByte(ratio >> 4);
}

std::uint8_t EncodeParam(const ParamSpec& p, std::optional<std::int32_t> value,
                         std::span<const std::uint8_t> defaults) {
    const std::uint8_t fallback = defaults[static_cast<std::size_t>(p.replyByte) + 1];
    if (!value) return fallback;  // nothing selected: the kind's default
    if (p.conv == Conv::EndPoint) {
        // Handled before the negative check below, because an end point is a number and not a
        // position: 900 clamps to byte 0 instead of taking the default. 1148 gives 37, and 1002
        // truncates to 0, which reads back as 1000.
        const std::int64_t step = (std::int64_t{*value} - 1000) / 4;
        return LowByte(std::clamp<std::int64_t>(step, 0, 255));  // 1000..2020
    }
    const std::int64_t index = *value;
    if (index < 0) return fallback;
    switch (p.conv) {
        case Conv::Index: return LowByte(index);
        case Conv::PlusOne: return LowByte(index + 1);
        // Positions 0, 1, 2 become bytes 1, 2, 4. Decoding folds bytes 0 and 1 into position 0,
        // and bytes 2 and 3 into position 1.
        case Conv::AirDragBrake: return index == 0 ? 1 : LowByte(index * 2);
        // Positions 0, 1, 2, 3 become the odd bytes 1, 3, 5, 7. Byte 2 decodes to position 1 as
        // well, but would be encoded again as 3.
        case Conv::MultiBraking: return LowByte(index * 2 + 1);
        case Conv::SpeedRatio:
        case Conv::EndPoint: break;
    }
    return fallback;
}

// The value of the bytes at bytes[0] (and bytes[1] for the speed ratio).
std::int32_t DecodeParam(Conv conv, const std::uint8_t* bytes, std::int32_t gearingMax) {
    const int byte = bytes[0];
    switch (conv) {
        case Conv::Index: return byte;
        // A zero byte gives -1, which EncodeParam would in turn replace with the default.
        case Conv::PlusOne: return byte - 1;
        case Conv::AirDragBrake: return byte <= 1 ? 0 : byte / 2;
        case Conv::MultiBraking: return byte / 2;
        case Conv::SpeedRatio: {
            // Puts the two nibbles back together: 0x0C, 0x0C is 12 * 16 + 12 = 204, which at a
            // maximum of 4160 reads 3328. The bytes are not masked, so the ratio can exceed 255;
            // the clamp keeps the result within int32.
            const std::int64_t ratio = std::int64_t{bytes[1]} * 16 + byte;
            return static_cast<std::int32_t>(
                std::clamp<std::int64_t>(ratio * gearingMax / 255, INT32_MIN, INT32_MAX));
        }
        case Conv::EndPoint: return 1000 + 4 * byte;
    }
    return 0;
}

}  // namespace

std::vector<ParamPlace> ParamPlacesOfKind(std::uint8_t kind) {
    std::vector<ParamPlace> places;
    for (const ParamSpec& p : CodecFor(kind).params) places.push_back({p.replyByte, p.id});
    return places;
}

void LoadDefaultBlock(std::uint8_t kind, FrameBuffer& frame) {
    const KindCodec codec = CodecFor(kind);
    if (codec.defaults.empty()) return;
    // Overwrites only the start of the buffer; length tells where the frame ends.
    std::copy(codec.defaults.begin(), codec.defaults.end(), frame.bytes.begin());
    frame.length = static_cast<std::int32_t>(codec.defaults.size());
}

void EncodeParamValues(std::uint8_t kind, const ParamValues& values, std::int32_t gearingMax,
                       FrameBuffer& frame) {
    EncodeParamValues(kind, values, gearingMax, frame, {}, {});
}

void EncodeParamValues(std::uint8_t kind, const ParamValues& values, std::int32_t gearingMax,
                       FrameBuffer& frame, const std::vector<std::uint8_t>& reply,
                       const std::vector<bool>& keep) {
    const KindCodec codec = CodecFor(kind);
    if (codec.defaults.empty()) return;
    const std::size_t length = codec.defaults.size();
    // The default frame counts the lead and trailer, which a reply does not carry, hence the 2.
    const bool haveReply = reply.size() + 2 == length;
    frame.bytes[0] = kParamLead;
    for (std::size_t i = 0; i < codec.params.size(); ++i) {
        const ParamSpec& p = codec.params[i];
        std::uint8_t* at = &frame.bytes[static_cast<std::size_t>(p.replyByte) + 1];
        // Kept bytes bypass the conversions entirely, including both bytes of the speed ratio. If
        // the reply has the wrong length, these parameters are encoded from values like the
        // others.
        if (haveReply && i < keep.size() && keep[i]) {
            const std::size_t from = static_cast<std::size_t>(p.replyByte);
            at[0] = reply[from];
            if (p.conv == Conv::SpeedRatio) at[1] = reply[from + 1];
            continue;
        }
        const std::optional<std::int32_t> value = i < values.size() ? values[i] : std::nullopt;
        if (p.conv == Conv::SpeedRatio)
            EncodeSpeed(value, gearingMax, at, codec.defaults, p.replyByte + 1);
        else
            *at = EncodeParam(p, value, codec.defaults);
    }
    frame.bytes[length - 1] = kParamTrailer;
    frame.length = static_cast<std::int32_t>(length);
}

ParamValues DecodeParamValues(std::uint8_t kind, const std::uint8_t* reply,
                              std::int32_t gearingMax) {
    ParamValues values;
    if (reply == nullptr) return values;
    for (const ParamSpec& p : CodecFor(kind).params)
        values.push_back(DecodeParam(p.conv, reply + p.replyByte, gearingMax));
    return values;
}

std::optional<std::int32_t> FieldValue(ParamId id, const std::string& text) {
    // An empty speed text therefore reads as 0, while an empty end point has no value and is later
    // encoded as the default.
    if (id != ParamId::Speed && !HasLeadingDigits(text)) return std::nullopt;
    return DecimalTextValue(text);
}

std::int32_t StoredSpeed(std::int32_t value, std::int32_t gearingMax) {
    const KindCodec codec = CodecFor(ESC_AIR);
    const ParamSpec* speed = FindParam(ESC_AIR, ParamId::Speed);
    std::uint8_t bytes[2] = {};
    // A gearingMax below 1 selects the default ratio here, and the decode below then multiplies it
    // by that same gearingMax, so a maximum of 0 gives 0.
    EncodeSpeed(value, gearingMax, bytes, codec.defaults, speed->replyByte + 1);
    return DecodeParam(Conv::SpeedRatio, bytes, gearingMax);
}

std::optional<std::int32_t> DecodeParamBytes(std::uint8_t kind, ParamId id,
                                             const std::vector<std::uint8_t>& bytes,
                                             std::int32_t gearingMax) {
    const ParamSpec* p = FindParam(kind, id);
    // DecodeParam reads bytes without knowing how many there are, so the exact count has to be
    // settled first.
    if (p == nullptr || bytes.size() != static_cast<std::size_t>(ByteCount(*p))) return std::nullopt;
    return DecodeParam(p->conv, bytes.data(), gearingMax);
}

}  // namespace quorvex
