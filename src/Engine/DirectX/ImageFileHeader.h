#pragma once
// What a device reads of an image file before making a texture of it: the
// devices that draw nowhere answer a texture made from a file with the size
// and levels its header gives, and fail where a device would.

#include "Engine/DirectX/GraphicsDevice.h"

#include <optional>

namespace Kvar
{
    // Format, size and mip levels from a TGA (true colour) or DDS (DXT1,
    // DXT5 or uncompressed) file's header; nothing for a file that is
    // missing, shorter than its header or of another kind.
    std::optional<DeviceImageInfo> ReadImageFileHeader(const char16_t* path);
}
