/*
 * Adds up the bytes of each part flagged in a vertex layout, which DynamicVertexBuffer compares
 * with its structure's size when binding; for example XYZ, DIFFUSE and TEX1 give 12 + 4 + 8 = 24.
 */
#include "Engine/DirectX/GraphicsDevice.h"

namespace Kvar
{
    uint32_t GetVertexFormatSize(uint32_t vertexFormat)
    {
        uint32_t size = 0;
        if ((vertexFormat & VertexFormat::XYZ) != 0)
        {
            size += 3 * sizeof(float);
        }
        if ((vertexFormat & VertexFormat::XYZRHW) != 0)
        {
            size += 4 * sizeof(float);
        }
        if ((vertexFormat & VertexFormat::NORMAL) != 0)
        {
            size += 3 * sizeof(float);
        }
        if ((vertexFormat & VertexFormat::DIFFUSE) != 0)
        {
            size += sizeof(uint32_t);
        }
        if ((vertexFormat & VertexFormat::SPECULAR) != 0)
        {
            size += sizeof(uint32_t);
        }
        // TEX2 stands for two coordinate pairs, 16 bytes, so it is tested first and a layout with
        // both bits doesn't add TEX1's 8.
        if ((vertexFormat & VertexFormat::TEX2) != 0)
        {
            size += 4 * sizeof(float);
        }
        else if ((vertexFormat & VertexFormat::TEX1) != 0)
        {
            size += 2 * sizeof(float);
        }
        return size;
    }
}
