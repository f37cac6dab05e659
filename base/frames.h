// Every byte sequence exchanged with the ESC through the link box, and the
// rules that classify a reply.  Frames are built in one buffer (FrameBuffer),
// which therefore always holds the last frame sent.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace quorvex {

// Tool -> ESC commands.
constexpr std::uint8_t CMD_POLL = 0xE1;            // presence poll; answer RSP_PRESENT or RSP_UPDATE_ONLY
constexpr std::uint8_t CMD_GET_VERSION = 0xE2;     // version query; answer is exactly 7 bytes
constexpr std::uint8_t CMD_READ_PARAMS = 0xE3;     // parameter read; answer of the kind's reply length
constexpr std::uint8_t CMD_UPDATE_REQUEST = 0xE4;  // ask to accept an image; answer RSP_UPDATE_READY
constexpr std::uint8_t CMD_UPDATE_ABANDON = 0xD4;  // update given up; no answer
constexpr std::array<std::uint8_t, 2> CMD_IMAGE_BEGIN{0x13, 0x7E};  // start of image; acknowledged
constexpr std::array<std::uint8_t, 2> CMD_IMAGE_END{0x13, 0x81};    // all blocks sent; acknowledged
constexpr std::array<std::uint8_t, 2> CMD_IMAGE_CLOSE{0x13, 0xCF};  // leave the loader; no answer
constexpr std::uint8_t kParamLead = 0xF2;     // first byte of a parameter write frame
constexpr std::uint8_t kParamTrailer = 0xD1;  // last byte of a parameter write frame

// ESC / link box -> tool replies, recognised by their first byte.
constexpr std::uint8_t RSP_LINK_VERSION = 0xD7;  // link box version, answer to the connect report
constexpr std::uint8_t RSP_PRESENT = 0xE1;       // ESC present, may be read and written
constexpr std::uint8_t RSP_UPDATE_ONLY = 0xFD;   // ESC present but only accepts a firmware update
constexpr std::uint8_t RSP_UPDATE_READY = 0xE4;  // ESC ready to receive an image
constexpr std::uint8_t kAckFirst = 0x6F;         // 'o' of the "ok" acknowledgement
constexpr std::uint8_t kAckSecond = 0x6B;        // 'k'

constexpr std::uint32_t kVersionReplyLength = 7;  // version reply: b1 kind, b2..b6 version
constexpr std::uint32_t kReplyRoom = 200;         // bytes collected per exchange tick, at most
constexpr std::uint32_t kImageBlockSize = 512;    // image bytes per acknowledged block
constexpr std::uint32_t kImageBufferSize = 65536;
constexpr std::uint32_t kMaxImageLength = 65535;  // the length travels in 16 bits

// ESC kinds (byte 1 of the version reply, stored unchanged).
constexpr std::uint8_t ESC_AIR = 1;
constexpr std::uint8_t ESC_CAR = 2;
constexpr std::uint8_t ESC_CAR_TURBO = 3;
constexpr std::uint8_t ESC_AIR_BEC = 4;
constexpr std::uint8_t ESC_MULTI = 5;

// Parameter reply length of a kind (11, 11, 14, 12, 6); 0 for a kind outside 1..5.
std::uint32_t ParamReplyLengthFor(std::uint8_t kind);
// Parameter write frame length, lead and trailer included (13, 13, 16, 14, 8); 0 outside 1..5.
std::uint32_t ParamFrameLengthFor(std::uint8_t kind);
// Short English name of a kind ("air", "car", ...); "unknown" outside 1..5.
const char* EscKindName(std::uint8_t kind);

// The frame buffer: 523 bytes and the length to send.
struct FrameBuffer {
    std::array<std::uint8_t, 523> bytes{};
    std::int32_t length = 0;

    void SetCommand(std::uint8_t code);                           // one-byte frame
    void SetCommand(const std::array<std::uint8_t, 2>& code);     // two-byte frame
    void SetWord(std::uint32_t value);                            // 16-bit big-endian field
};

// Gathers the two acknowledgement bytes of the firmware update.  Each tick
// with a non-empty reply takes its first byte, or its first two when there are
// two or more; an ack is exactly two bytes taken, 'o' then 'k'.  Any stray
// byte spoils it until the buffer is emptied.
struct AckBuffer {
    std::array<std::uint8_t, 2> bytes{};
    std::uint32_t taken = 0;

    void Empty();
    void Take(const std::uint8_t* reply, std::uint32_t count);
    bool IsAck() const;
};

// "V%d.%02d_%02d%02d%02d" of version reply bytes b2..b6, e.g. V1.05_120309.
std::string EscVersionText(const std::uint8_t* reply7);
// "V%d.%02d_%2d%02d%d" of link reply bytes b1, b3, b5, b6, b7 (missing bytes read 0),
// e.g. V2.01_ 5039.
std::string LinkVersionText(const std::uint8_t* reply, std::uint32_t count);

}  // namespace quorvex
