// What the wire carries for each ESC kind from the start through a read, a
// write of one changed value and the update of a 1,025-byte image (see
// golden_transcript_test.cpp).  One line a frame: the clock in ms, '>' sent or
// '<' received, the bytes in hex; a frame longer than 32 bytes as its length
// and FNV-1a hash.  A word on its own line starts the next step.
#pragma once

namespace quorvex::test {

// Gives GoldenTranscript the expected traffic of one session per ESC kind, which it compares line
// by line with the frames it records. SplitLines drops empty lines, so the newline after the
// opening bracket does no harm, but spaces count: the time is right-aligned in six columns. In the
// update step 0401 is the image's length, 1025, sent as two blocks of 0200 (512) bytes and one of
// 0001, whose single byte is the 31. The image is the same for each kind, so a change to Image()
// alters the hashes in all the transcripts.
inline constexpr const char* kAirTranscript = R"(
connect
   530 < d702000100050309
   530 > e1
   560 < e1
   560 > e2
   590 < e20101050c0309
   590 > e3
   620 < 0001000403010101010c0c
   620 > e1
read
   620 < e1
   620 > e3
   650 < 0001000403010101010c0c
   650 > e1
write
   650 < e1
   650 > f20101000403010101010c0cd1
  2250 > e3
  2250 < 0101000403010101010c0c
  2250 > e1
update
  2250 < e1
  2250 > e4
  2300 < e4
  2320 > 137e
  2350 < 6f6b
  2350 > 0401
  2400 > 0200
  2450 > [512 bytes fnv 4b7b12d5]
  2500 < 6f6b
  2550 > 0200
  2600 > [512 bytes fnv ace96094]
  2650 < 6f6b
  2700 > 0001
  2730 > 31
  2750 < 6f6b
  2850 > 1381
  2850 < 6f6b
  2850 > 13cf
  2950 > e1
  2980 < e1
  2980 > e2
  3010 < e20101060c0309
  3010 > e3
  3040 < 0101000403010101010c0c
  3040 > e1
)";

// Here 137e goes out at 2300, the same clock time as the e4 reply, where the two air transcripts
// have it 20 ms later; the rest of the update keeps the same times.
inline constexpr const char* kCarTranscript = R"(
connect
   530 < d702000100050309
   530 > e1
   560 < e1
   560 > e2
   590 < e20201050c0309
   590 > e3
   620 < 0302010400020401000201
   620 > e1
read
   620 < e1
   620 > e3
   650 < 0302010400020401000201
   650 > e1
write
   650 < e1
   650 > f20402010400020401000201d1
  2250 > e3
  2250 < 0402010400020401000201
  2250 > e1
update
  2250 < e1
  2250 > e4
  2300 < e4
  2300 > 137e
  2350 < 6f6b
  2350 > 0401
  2400 > 0200
  2450 > [512 bytes fnv 4b7b12d5]
  2500 < 6f6b
  2550 > 0200
  2600 > [512 bytes fnv ace96094]
  2650 < 6f6b
  2700 > 0001
  2730 > 31
  2750 < 6f6b
  2850 > 1381
  2850 < 6f6b
  2850 > 13cf
  2950 > e1
  2980 < e1
  2980 > e2
  3010 < e20201060c0309
  3010 > e3
  3040 < 0402010400020401000201
  3040 > e1
)";

// The longest parameter block of the five: 14 bytes, so 16 on the wire with f2 and d1. The 1600 ms
// between the write and its read-back are 20 settle ticks of 30 ms and then the one-second wait.
inline constexpr const char* kCarTurboTranscript = R"(
connect
   530 < d702000100050309
   530 > e1
   560 < e1
   560 > e2
   590 < e20301050c0309
   590 > e3
   620 < 0602010400020401000201040504
   620 > e1
read
   620 < e1
   620 > e3
   650 < 0602010400020401000201040504
   650 > e1
write
   650 < e1
   650 > f20702010400020401000201040504d1
  2250 > e3
  2250 < 0702010400020401000201040504
  2250 > e1
update
  2250 < e1
  2250 > e4
  2300 < e4
  2300 > 137e
  2350 < 6f6b
  2350 > 0401
  2400 > 0200
  2450 > [512 bytes fnv 4b7b12d5]
  2500 < 6f6b
  2550 > 0200
  2600 > [512 bytes fnv ace96094]
  2650 < 6f6b
  2700 > 0001
  2730 > 31
  2750 < 6f6b
  2850 > 1381
  2850 < 6f6b
  2850 > 13cf
  2950 > e1
  2980 < e1
  2980 > e2
  3010 < e20301060c0309
  3010 > e3
  3040 < 0702010400020401000201040504
  3040 > e1
)";

// The parameter block is one byte longer than in kAirTranscript, the trailing 00, and the write
// has to carry it too.
inline constexpr const char* kAirBecTranscript = R"(
connect
   530 < d702000100050309
   530 > e1
   560 < e1
   560 > e2
   590 < e20401050c0309
   590 > e3
   620 < 0001000403010101010c0c00
   620 > e1
read
   620 < e1
   620 > e3
   650 < 0001000403010101010c0c00
   650 > e1
write
   650 < e1
   650 > f20101000403010101010c0c00d1
  2250 > e3
  2250 < 0101000403010101010c0c00
  2250 > e1
update
  2250 < e1
  2250 > e4
  2300 < e4
  2320 > 137e
  2350 < 6f6b
  2350 > 0401
  2400 > 0200
  2450 > [512 bytes fnv 4b7b12d5]
  2500 < 6f6b
  2550 > 0200
  2600 > [512 bytes fnv ace96094]
  2650 < 6f6b
  2700 > 0001
  2730 > 31
  2750 < 6f6b
  2850 > 1381
  2850 < 6f6b
  2850 > 13cf
  2950 > e1
  2980 < e1
  2980 > e2
  3010 < e20401060c0309
  3010 > e3
  3040 < 0101000403010101010c0c00
  3040 > e1
)";

// The first byte holds 2 * index + 1, so moving its list on by one position takes it from 03
// (index 1) to 05 (index 2), not to 04.
inline constexpr const char* kMultiTranscript = R"(
connect
   530 < d702000100050309
   530 > e1
   560 < e1
   560 > e2
   590 < e20501050c0309
   590 > e3
   620 < 0301010119e4
   620 > e1
read
   620 < e1
   620 > e3
   650 < 0301010119e4
   650 > e1
write
   650 < e1
   650 > f20501010119e4d1
  2250 > e3
  2250 < 0501010119e4
  2250 > e1
update
  2250 < e1
  2250 > e4
  2300 < e4
  2300 > 137e
  2350 < 6f6b
  2350 > 0401
  2400 > 0200
  2450 > [512 bytes fnv 4b7b12d5]
  2500 < 6f6b
  2550 > 0200
  2600 > [512 bytes fnv ace96094]
  2650 < 6f6b
  2700 > 0001
  2730 > 31
  2750 < 6f6b
  2850 > 1381
  2850 < 6f6b
  2850 > 13cf
  2950 > e1
  2980 < e1
  2980 > e2
  3010 < e20501060c0309
  3010 > e3
  3040 < 0501010119e4
  3040 > e1
)";

}  // namespace quorvex::test
