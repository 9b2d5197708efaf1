/*
 * Reads at most the first 128 bytes of a file and tells DDS from TGA by those bytes, not by the
 * file's extension. DDS is tried first because it has a signature; TGA is known here only by its
 * type and depth bytes. Both branches fill the same info record, and its size is checked once at
 * the end.
 */
#include "Engine/DirectX/ImageFileHeader.h"

#include "Engine/Platform/FileHandle.h"

#include <cstdint>
#include <cstring>

namespace Kvar
{
    std::optional<DeviceImageInfo> ReadImageFileHeader(const char16_t* path)
    {
        Platform::FileHandle file;
        uint8_t header[128] = {};
        if (path == nullptr || !file.OpenForRead(path))
        {
            return std::nullopt;
        }
        const long read = file.Read(header, sizeof(header));
        // Both formats store their fields low byte first, so the bytes 00 01 make 256. Joining
        // single bytes also avoids unaligned reads.
        auto word = [&header](int offset) { return uint32_t(header[offset]) | uint32_t(header[offset + 1]) << 8; };
        auto dword = [&](int offset) { return word(offset) | word(offset + 2) << 16; };
        DeviceImageInfo info;
        info.format = DeviceFormat::A8R8G8B8;
        info.mipLevels = 1;
        // The four signature bytes and the 124-byte header make the 128 asked for.
        if (read >= 128 && std::memcmp(header, "DDS ", 4) == 0 && dword(4) == 124)
        {
            info.height = int(dword(12));
            info.width = int(dword(16));
            // Without the mip count flag the file holds the top level alone.
            if ((dword(8) & 0x20000u) != 0 && dword(28) > 0)
            {
                info.mipLevels = int(dword(28));
            }
            // A compressed file names its kind; those are the two the textures use.
            if ((dword(80) & 0x4u) != 0)
            {
                if (std::memcmp(&header[84], "DXT1", 4) == 0)
                {
                    info.format = DeviceFormat::DXT1;
                }
                else if (std::memcmp(&header[84], "DXT5", 4) == 0)
                {
                    info.format = DeviceFormat::DXT5;
                }
                else
                {
                    return std::nullopt;
                }
            }
        }
        else if (read >= 18 && (header[2] == 2 || header[2] == 10) && (header[16] == 24 || header[16] == 32))
        {
            // True colour, stored plain or run-length.
            info.width = int(word(12));
            info.height = int(word(14));
        }
        else
        {
            return std::nullopt;
        }
        // A DDS size of 2^31 or more turns negative in the cast and is refused here along with
        // zero.
        if (info.width <= 0 || info.height <= 0)
        {
            return std::nullopt;
        }
        return info;
    }
}
