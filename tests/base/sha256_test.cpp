/*
 * Hashes strings of chosen lengths and compares the hex text with a fixed digest for each. Of
 * copies a string into the byte vector that Sha256Hex takes, and a single loop walks the table, so
 * another length is just another row.
 */
#include "base/sha256.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvex {
namespace {

std::vector<std::uint8_t> Of(const std::string& text) { return {text.begin(), text.end()}; }

// The standard's vectors, and lengths on either side of the one- and
// two-block padding boundaries (55/56, 63/64/65, 119/120), checked with sha256sum.
TEST(Sha256, MatchesKnownDigests) {
    // Padding adds one marker byte and an eight-byte length: 55 + 9 = 64 just fills one block,
    // while 56 spills into a second, and 119 and 120 do the same one block on. The million bytes
    // are exactly 15625 blocks, so there the padding fills a block of its own.
    const struct {
        std::string input;
        const char* digest;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(55, 'q'), "85528b5baff5639cb8e7daca79d085ac29ac0978e873ed7527158616b2b6c379"},
        {std::string(56, 'q'), "f8ce2f8d6990c639668fe404262f35ed72d8bb145ad6bae786af7284447386df"},
        {std::string(63, 'q'), "9b49777003a4143d8c3f4d3002eb631c6bda8b030a3ccc87f8a21d5f61c89e87"},
        {std::string(64, 'q'), "ee8e658590c9a5e119400a774415a01db104de1ee6e2c29ec69aa73ef46544d2"},
        {std::string(65, 'q'), "2b6c3f7f12b1b12fc5409626dc4e5302d8d37082cbeddea7755eac43aba039c8"},
        {std::string(119, 'q'), "c8bc8a6e9626586bb888ad131d44ed2bd37fc608e902904ade3c566c4208e6ca"},
        {std::string(120, 'q'), "77a2d49d72a11e41678c51f8f0cb67f5cb570f30370c3aeffe266a0d1ee43209"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const auto& c : cases) EXPECT_EQ(Sha256Hex(Of(c.input)), c.digest) << c.input.size() << " bytes";
}

}  // namespace
}  // namespace quorvex
