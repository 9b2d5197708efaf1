#pragma once
// The vertex, index and attribute buffers of a mesh kept in memory, for the
// devices that draw nowhere: the locks hand out memory of the mesh's size
// for its life, and the optimisation sorts the faces by attribute (keeping
// their order within one) and makes the attribute table, one range per run
// of an attribute with the vertices its faces use. The vertices keep their
// places, which leaves every index valid.

#include "Engine/DirectX/GraphicsDevice.h"

#include <cstdint>
#include <vector>

namespace Kvar
{
    class MemoryMeshBuffers
    {
    public:
        MemoryMeshBuffers(uint32_t faceCount, uint32_t vertexCount, uint32_t vertexStride);

        DeviceResult LockVertexBuffer(void** data);
        DeviceResult LockIndexBuffer(void** data);
        DeviceResult LockAttributeBuffer(uint32_t** data);
        void OptimizeInplace();
        // With table NULL only the count is given; else at most count ranges.
        DeviceResult GetAttributeTable(DeviceAttributeRange* table, uint32_t& count) const;

    private:
        std::vector<uint8_t> m_Vertices;
        std::vector<uint16_t> m_Indices;
        std::vector<uint32_t> m_Attributes;
        std::vector<DeviceAttributeRange> m_Table;
    };
}
