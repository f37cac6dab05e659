#include "params/param_codec.h"

#include <algorithm>
#include <cctype>
#include <span>
#include <string>

#include "params/control_ids.h"
#include "params/gearing.h"

namespace quorvex {
namespace {

using namespace ids;

// The default frame of each kind, lead and trailer included (Restore Default Data).
constexpr std::uint8_t kDefaultAir[] = {0xF2, 0x00, 0x01, 0x00, 0x04, 0x03, 0x01,
                                        0x01, 0x01, 0x01, 0x0C, 0x0C, 0xD1};
constexpr std::uint8_t kDefaultCar[] = {0xF2, 0x03, 0x02, 0x01, 0x04, 0x00, 0x02,
                                        0x04, 0x01, 0x00, 0x02, 0x01, 0xD1};
constexpr std::uint8_t kDefaultCarTurbo[] = {0xF2, 0x06, 0x02, 0x01, 0x04, 0x00, 0x02, 0x04,
                                             0x01, 0x00, 0x02, 0x01, 0x04, 0x05, 0x04, 0xD1};
constexpr std::uint8_t kDefaultAirBec[] = {0xF2, 0x00, 0x01, 0x00, 0x04, 0x03, 0x01,
                                           0x01, 0x01, 0x01, 0x0C, 0x0C, 0x00, 0xD1};
constexpr std::uint8_t kDefaultMulti[] = {0xF2, 0x03, 0x01, 0x01, 0x01, 0x19, 0xE4, 0xD1};

// How a panel value becomes a parameter byte and back.
enum class Conv {
    Index,         // byte = index
    PlusOne,       // byte = index + 1
    AirDragBrake,  // byte = 1 for index 0, else 2 * index; back: 0 and 1 -> 0, else byte / 2
    MultiBraking,  // byte = 2 * index + 1; back: byte / 2
    SpeedRatio,    // the speed field (kSpeedField) as a ratio of the gearing maximum, two nibble bytes
    EndPoint,      // end-point field: byte = (value - 1000) / 4; back: 1000 + 4 * byte
};

struct Param {
    int blockByte;  // position in the frame; reply byte = blockByte - 1
    int control;
    Conv conv;
};

// Lists of the car kinds in frame order; the turbo kind appends three more.
constexpr Param kCarParams[] = {
    {1, kMotorTimingList, Conv::Index},  {2, kStartAccList, Conv::Index},
    {3, kRunModeList, Conv::Index},      {4, kBrakeList, Conv::Index},
    {5, kDragBrakeList, Conv::Index},    {6, kCutoffList, Conv::Index},
    {7, kThrottleLimitList, Conv::Index}, {8, kThrottlePercentList, Conv::Index},
    {9, kMotorDirList, Conv::Index},     {10, kNeutralList, Conv::Index},
    {11, kBattTypeList, Conv::Index},
    // Turbo kind only; boost start RPM is sent before turbo timing.
    {12, kBoostRpmList, Conv::Index},    {13, kTurboTimingList, Conv::Index},
    {14, kTurboDelayList, Conv::Index},
};

// Air kinds; the BEC kind appends its voltage list.
constexpr Param kAirParams[] = {
    {1, kBrakeList, Conv::Index},          {2, kNeutralList, Conv::Index},
    {3, kRunModeList, Conv::Index},        {4, kDragBrakeList, Conv::AirDragBrake},
    {5, kMotorTimingList, Conv::PlusOne},  {6, kStartAccList, Conv::PlusOne},
    {7, kCutoffList, Conv::Index},         {8, kMotorDirList, Conv::PlusOne},
    {9, kThrottleLimitList, Conv::PlusOne}, {10, kSpeedField, Conv::SpeedRatio},
    {12, kBecList, Conv::Index},
};

constexpr Param kMultiParams[] = {
    {1, kBrakeList, Conv::MultiBraking},   {2, kStartAccList, Conv::PlusOne},
    {3, kDragBrakeList, Conv::PlusOne},    {4, kThrottleLimitList, Conv::PlusOne},
    {5, kLowEndField, Conv::EndPoint},     {6, kHighEndField, Conv::EndPoint},
};

struct KindCodec {
    std::span<const std::uint8_t> defaults;
    std::span<const Param> params;
};

// The codec of a kind; empty spans outside 1..5.
KindCodec CodecFor(std::uint8_t kind) {
    switch (kind) {
        case ESC_AIR: return {kDefaultAir, std::span(kAirParams).first(10)};
        case ESC_CAR: return {kDefaultCar, std::span(kCarParams).first(11)};
        case ESC_CAR_TURBO: return {kDefaultCarTurbo, kCarParams};
        case ESC_AIR_BEC: return {kDefaultAirBec, kAirParams};
        case ESC_MULTI: return {kDefaultMulti, kMultiParams};
        default: return {};
    }
}

std::uint8_t LowByte(std::int64_t value) { return static_cast<std::uint8_t>(value & 0xFF); }

bool HasLeadingDigits(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    return i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]));
}

// Writes the two speed-ratio bytes at out[0] and out[1].  A value above the
// maximum is sent as 80 % of it, a negative one as 0.
void EncodeSpeed(std::optional<std::int32_t> value, std::int32_t gearingMax, std::uint8_t* out,
                 std::span<const std::uint8_t> defaults, int at) {
    if (gearingMax < 1 || !value) {  // no maximum to relate to: keep the default ratio
        out[0] = defaults[static_cast<std::size_t>(at)];
        out[1] = defaults[static_cast<std::size_t>(at) + 1];
        return;
    }
    const std::int64_t max = gearingMax;
    std::int64_t v = std::max<std::int64_t>(*value, 0);
    if (v > max) v = max * 4 / 5;
    std::int64_t ratio = v * 255 / max;  // 0..255
    // A value some ratio shows goes out as that ratio: truncating twice would
    // store the value below the one the field showed.
    if (ratio < 255 && ratio * max / 255 != v && (ratio + 1) * max / 255 == v) ++ratio;
    out[0] = LowByte(ratio & 0x0F);
    out[1] = LowByte(ratio >> 4);
}

std::uint8_t EncodeParam(const Param& p, std::optional<std::int32_t> value,
                         std::span<const std::uint8_t> defaults) {
    const std::uint8_t fallback = defaults[static_cast<std::size_t>(p.blockByte)];
    if (!value) return fallback;  // nothing selected: the kind's default
    if (p.conv == Conv::EndPoint) {
        const std::int64_t step = (std::int64_t{*value} - 1000) / 4;
        return LowByte(std::clamp<std::int64_t>(step, 0, 255));  // 1000..2020
    }
    const std::int64_t index = *value;
    if (index < 0) return fallback;
    switch (p.conv) {
        case Conv::Index: return LowByte(index);
        case Conv::PlusOne: return LowByte(index + 1);
        case Conv::AirDragBrake: return index == 0 ? 1 : LowByte(index * 2);
        case Conv::MultiBraking: return LowByte(index * 2 + 1);
        case Conv::SpeedRatio:
        case Conv::EndPoint: break;
    }
    return fallback;
}

std::int32_t DecodeParam(const Param& p, const std::uint8_t* reply, std::int32_t gearingMax) {
    const int byte = reply[p.blockByte - 1];
    switch (p.conv) {
        case Conv::Index: return byte;
        case Conv::PlusOne: return byte - 1;
        case Conv::AirDragBrake: return byte <= 1 ? 0 : byte / 2;
        case Conv::MultiBraking: return byte / 2;
        case Conv::SpeedRatio: {
            const std::int64_t ratio = std::int64_t{reply[p.blockByte]} * 16 + byte;
            return static_cast<std::int32_t>(
                std::clamp<std::int64_t>(ratio * gearingMax / 255, INT32_MIN, INT32_MAX));
        }
        case Conv::EndPoint: return 1000 + 4 * byte;
    }
    return 0;
}

bool IsField(Conv conv) { return conv == Conv::SpeedRatio || conv == Conv::EndPoint; }

}  // namespace

std::vector<ParamPlace> ParamPlacesOfKind(std::uint8_t kind) {
    std::vector<ParamPlace> places;
    for (const Param& p : CodecFor(kind).params) places.push_back({p.blockByte - 1, p.control});
    return places;
}

void LoadDefaultBlock(std::uint8_t kind, FrameBuffer& frame) {
    const KindCodec codec = CodecFor(kind);
    if (codec.defaults.empty()) return;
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
    const bool haveReply = reply.size() + 2 == length;
    frame.bytes[0] = kParamLead;
    for (std::size_t i = 0; i < codec.params.size(); ++i) {
        const Param& p = codec.params[i];
        // A reference, not a copy: GCC's -Wmaybe-uninitialized misreads a copied empty optional.
        static const std::optional<std::int32_t> kAbsent;
        const std::optional<std::int32_t>& value = i < values.size() ? values[i] : kAbsent;
        std::uint8_t* at = &frame.bytes[static_cast<std::size_t>(p.blockByte)];
        if (haveReply && i < keep.size() && keep[i]) {
            const std::size_t from = static_cast<std::size_t>(p.blockByte) - 1;
            at[0] = reply[from];
            if (p.conv == Conv::SpeedRatio) at[1] = reply[from + 1];
        } else if (p.conv == Conv::SpeedRatio)
            EncodeSpeed(value, gearingMax, at, codec.defaults, p.blockByte);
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
    for (const Param& p : CodecFor(kind).params) values.push_back(DecodeParam(p, reply, gearingMax));
    return values;
}

std::optional<std::int32_t> FieldValue(int control, const std::string& text) {
    if (control != kSpeedField && !HasLeadingDigits(text)) return std::nullopt;
    return DecimalTextValue(text);
}

std::int32_t StoredSpeed(std::int32_t value, std::int32_t gearingMax) {
    const KindCodec codec = CodecFor(ESC_AIR);
    std::uint8_t bytes[2] = {};
    EncodeSpeed(value, gearingMax, bytes, codec.defaults, 10);
    return DecodeParam({1, kSpeedField, Conv::SpeedRatio}, bytes, gearingMax);
}

std::optional<std::int32_t> DecodeParamBytes(std::uint8_t kind, int control,
                                             const std::vector<std::uint8_t>& bytes,
                                             std::int32_t gearingMax) {
    for (const Param& p : CodecFor(kind).params) {
        if (p.control != control) continue;
        if (bytes.size() != (p.conv == Conv::SpeedRatio ? 2u : 1u)) return std::nullopt;
        // DecodeParam reads a reply: put the bytes where the parameter sits in one.
        const Param at{1, p.control, p.conv};
        return DecodeParam(at, bytes.data(), gearingMax);
    }
    return std::nullopt;
}

ParamValues PanelValues(std::uint8_t kind, const ControlView& view) {
    ParamValues values;
    for (const Param& p : CodecFor(kind).params) {
        if (IsField(p.conv)) {
            values.push_back(FieldValue(p.control, view.Text(p.control)));
        } else {
            const int index = view.ListSelection(p.control);
            values.push_back(index < 0 ? std::nullopt : std::optional<std::int32_t>(index));
        }
    }
    return values;
}

PanelRead RecordPanelRead(std::uint8_t kind, const std::vector<std::uint8_t>& reply,
                          const ControlView& view, std::int32_t gearingMax) {
    return {kind, reply, PanelValues(kind, view), gearingMax};
}

std::vector<bool> UnchangedSinceRead(std::uint8_t kind, const ParamValues& values,
                                     std::int32_t gearingMax, const PanelRead& read) {
    const KindCodec codec = CodecFor(kind);
    std::vector<bool> keep(codec.params.size(), false);
    if (read.kind != kind || codec.defaults.empty() ||
        read.reply.size() + 2 != codec.defaults.size() || read.shown.size() != keep.size())
        return keep;
    for (std::size_t i = 0; i < keep.size() && i < values.size(); ++i) {
        const bool sameMax = codec.params[i].conv != Conv::SpeedRatio || gearingMax == read.gearingMax;
        keep[i] = sameMax && values[i] == read.shown[i];
    }
    return keep;
}

void EncodePanel(std::uint8_t kind, const ControlView& view, std::int32_t gearingMax,
                 FrameBuffer& frame) {
    EncodeParamValues(kind, PanelValues(kind, view), gearingMax, frame);
}

void EncodePanel(std::uint8_t kind, const ControlView& view, std::int32_t gearingMax,
                 FrameBuffer& frame, const PanelRead& read) {
    const ParamValues values = PanelValues(kind, view);
    EncodeParamValues(kind, values, gearingMax, frame, read.reply,
                      UnchangedSinceRead(kind, values, gearingMax, read));
}

void ApplyParamReply(std::uint8_t kind, const std::uint8_t* reply, ControlView& view,
                     std::int32_t gearingMax) {
    const KindCodec codec = CodecFor(kind);
    if (codec.defaults.empty() || reply == nullptr) return;
    if (kind == ESC_AIR || kind == ESC_AIR_BEC) {
        // The air kinds have no battery type; its place goes to the calculator.
        view.SetVisible(kBattTypeLabel, false);
        view.SetVisible(kBattTypeList, false);
    }
    const ParamValues values = DecodeParamValues(kind, reply, gearingMax);
    for (std::size_t i = 0; i < codec.params.size(); ++i) {
        const Param& p = codec.params[i];
        if (IsField(p.conv))
            view.SetText(p.control, std::to_string(*values[i]));
        else
            view.ListSelect(p.control, *values[i]);
    }
}

}  // namespace quorvex
