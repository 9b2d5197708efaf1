/*
 * Reads the size of a resource's top mip level, giving Point() for a null texture and a failed
 * query alike.
 */
#include "Engine/Render/Texture/Texture.h"

#include "Engine/DirectX/D3D9.h"
#include "Engine/DirectX/GraphicsDevice.h"

namespace Kvar
{
    Point Texture::GetLevel0Size(DeviceTexture* texture)
    {
        DeviceTextureLevelDesc desc;
        if (texture == nullptr || !DirectXVerify(texture->GetLevelDesc(0, desc)))
        {
            return Point();
        }
        return Point(desc.width, desc.height);
    }
}
