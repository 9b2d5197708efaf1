/*
 * Checks the SHA-256 function against known digests by hashing each message in one call and
 * comparing the result as lowercase hexadecimal text.
 */
#include "Engine/Network/Sha256.h"

#include <gtest/gtest.h>

#include <string>

namespace Kvar::Test
{
    namespace
    {
        std::string Hex(const Sha256Digest& digest)
        {
            static const char DIGITS[] = "0123456789abcdef";
            std::string text;
            for (uint8_t byte : digest)
            {
                // The high half of the byte goes first: 0xba gives 'b' and then 'a'.
                text += DIGITS[byte >> 4];
                text += DIGITS[byte & 15];
            }
            return text;
        }
    }

    // The published test vectors, across the one- and two-block paddings.
    TEST(Sha256Test, MatchesThePublishedVectors)
    {
        const struct
        {
            std::string message;
            const char* digest;
        } CASES[] = {
            {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
            {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
            {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
             "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
            {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
        };
        // The third message has 56 bytes. With the marker byte and the 8-byte length it comes to
        // 65, one more than a block, so its padding needs a second block.
        for (const auto& c : CASES)
        {
            // The size identifies the failing case without printing a million characters.
            EXPECT_EQ(c.digest, Hex(CalculateSha256(c.message.data(), c.message.size()))) << c.message.size();
        }
    }
}
