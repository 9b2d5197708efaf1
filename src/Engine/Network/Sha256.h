#pragma once
// SHA-256 of a byte block, for the join secret a player proves when it
// rejoins a game: the host keeps only the digest, the joiner the secret.

#include <array>
#include <cstddef>
#include <cstdint>

namespace Kvar
{
    using Sha256Digest = std::array<uint8_t, 32>;

    Sha256Digest CalculateSha256(const void* data, size_t size);
}
