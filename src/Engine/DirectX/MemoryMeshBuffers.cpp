/*
 * Keeps a mesh in vectors that the constructor sizes and zeroes. Callers fill them through the
 * lock pointers, then OptimizeInplace reorders the faces and builds the table that
 * GetAttributeTable copies out. Until then the table is empty.
 */
#include "Engine/DirectX/MemoryMeshBuffers.h"

#include <algorithm>
#include <cstddef>

namespace Kvar
{
    MemoryMeshBuffers::MemoryMeshBuffers(uint32_t faceCount, uint32_t vertexCount, uint32_t vertexStride)
        : m_Vertices(size_t(vertexCount) * vertexStride), m_Indices(size_t(faceCount) * 3), m_Attributes(faceCount)
    {
    }

    DeviceResult MemoryMeshBuffers::LockVertexBuffer(void** data)
    {
        *data = m_Vertices.data();
        return DeviceResults::OK;
    }

    DeviceResult MemoryMeshBuffers::LockIndexBuffer(void** data)
    {
        *data = m_Indices.data();
        return DeviceResults::OK;
    }

    DeviceResult MemoryMeshBuffers::LockAttributeBuffer(uint32_t** data)
    {
        *data = m_Attributes.data();
        return DeviceResults::OK;
    }

    void MemoryMeshBuffers::OptimizeInplace()
    {
        std::vector<uint32_t> order(m_Attributes.size());
        for (uint32_t i = 0; i < order.size(); ++i)
        {
            order[i] = i;
        }
        // Sorts face numbers, not the faces: attributes 1, 0, 1 give the order 1, 0, 2.
        std::stable_sort(order.begin(), order.end(),
                         [this](uint32_t a, uint32_t b) { return m_Attributes[a] < m_Attributes[b]; });
        std::vector<uint16_t> indices(m_Indices.size());
        std::vector<uint32_t> attributes(m_Attributes.size());
        for (size_t i = 0; i < order.size(); ++i)
        {
            attributes[i] = m_Attributes[order[i]];
            for (int k = 0; k < 3; ++k)
            {
                indices[3 * i + k] = m_Indices[3 * size_t(order[i]) + k];
            }
        }
        // The old storage is freed when this method returns, so index and attribute pointers
        // locked before the call must be fetched again.
        m_Indices.swap(indices);
        m_Attributes.swap(attributes);
        m_Table.clear();
        for (uint32_t face = 0; face < m_Attributes.size(); ++face)
        {
            if (m_Table.empty() || m_Table.back().attributeId != m_Attributes[face])
            {
                // The start at its maximum and the count of zero let the first index set both.
                m_Table.push_back(DeviceAttributeRange{m_Attributes[face], face, 0, 0xFFFFFFFFu, 0});
            }
            DeviceAttributeRange& range = m_Table.back();
            ++range.faceCount;
            for (int k = 0; k < 3; ++k)
            {
                const uint32_t index = m_Indices[3 * size_t(face) + k];
                // One past the highest vertex so far, taken before the start moves. Indices 5, 2,
                // 9 give start 5 count 1, then 2 and 4, then 2 and 8.
                const uint32_t end = range.vertexCount == 0 ? index + 1 : range.vertexStart + range.vertexCount;
                range.vertexStart = std::min(range.vertexStart, index);
                range.vertexCount = std::max(end, index + 1) - range.vertexStart;
            }
        }
    }

    DeviceResult MemoryMeshBuffers::GetAttributeTable(DeviceAttributeRange* table, uint32_t& count) const
    {
        if (table != nullptr)
        {
            for (uint32_t i = 0; i < count && i < m_Table.size(); ++i)
            {
                table[i] = m_Table[i];
            }
        }
        // Comes out as the full table size, even when the caller's room was smaller and only part
        // was copied.
        count = uint32_t(m_Table.size());
        return DeviceResults::OK;
    }
}
