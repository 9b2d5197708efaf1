#pragma once
// A device vertex buffer of fixed capacity whose room is handed out front to
// back: an owner locks the room it needs, writes it and unlocks; a draw
// consumes every vertex written so far, and Discard (right after the draw)
// makes the next lock start again at the front with a discarding lock. A
// lock never wraps: the owner asks for the room first and draws when the
// rest is too small.
//
// VERTEX_TYPE names its device layout as VERTEX_TYPE::FORMAT (VertexFormat
// bits), whose size must be the structure's.
//
// The device buffer exists from Create (the owner's device reset) to Release
// (device lost). Without it a lock still counts, but maps nothing.

#include "Engine/Debug/Verify.h"
#include "Engine/DirectX/D3D9.h"
#include "Engine/DirectX/DynamicIndexBuffer.h"
#include "Engine/DirectX/GraphicsDevice.h"

#include <cstdint>

namespace Kvar
{
    template <class VERTEX_TYPE>
    class DynamicVertexBuffer
    {
    public:
        explicit constexpr DynamicVertexBuffer(int maxVertices)
            : m_nMaxVertices(maxVertices), m_VertexFVF(VERTEX_TYPE::FORMAT)
        {
        }

        ~DynamicVertexBuffer() { VerifyText(m_pVertexBuffer == nullptr, u"m_pVertexBuffer == NULL"); }

        DynamicVertexBuffer(const DynamicVertexBuffer&) = delete;
        DynamicVertexBuffer& operator=(const DynamicVertexBuffer&) = delete;

        // Dynamic and write-only, in the device's own memory.
        void Create(GraphicsDevice* device)
        {
            const bool isFree = VerifyText(m_pVertexBuffer == nullptr, u"m_pVertexBuffer == NULL");
            VerifyText(m_nVerticesUsed == 0, u"m_nVerticesUsed == 0");
            VerifyText(!m_IsLocked, u"! m_IsLocked");
            if (!isFree || device == nullptr)
            {
                return;
            }
            m_pDevice = device;
            DirectXVerify(device->CreateVertexBuffer(uint32_t(m_nMaxVertices) * sizeof(VERTEX_TYPE),
                                                     BufferUsage::DYNAMIC | BufferUsage::WRITE_ONLY, m_VertexFVF,
                                                     MEMORY_POOL_DEFAULT, &m_pVertexBuffer));
        }

        void Release()
        {
            VerifyText(!m_IsLocked, u"!m_IsLocked");
            if (m_pVertexBuffer != nullptr)
            {
                m_pVertexBuffer->Release();
                m_pVertexBuffer = nullptr;
            }
            m_pDevice = nullptr;
            m_nVerticesUsed = 0;
            m_IsDiscardPending = false;
            m_IsLocked = false;
            m_IsMapped = false;
        }

        // Room for count vertices after those handed out so far, or NULL
        // when the device maps nothing. A request for more than the room
        // left is refused (reported, nothing counted), so nothing is ever
        // written outside the buffer.
        VERTEX_TYPE* Lock(int count)
        {
            VerifyText(m_pVertexBuffer != nullptr, u"m_pVertexBuffer != NULL");
            if (!VerifyText(count >= 0 && count <= GetVerticesAvailableCount(),
                            u"nVerticesNeeded <= GetVerticesAvailableCount()"))
            {
                return nullptr;
            }
            if (!VerifyText(!m_IsLocked, u"! m_IsLocked"))
            {
                return nullptr;
            }
            const bool isDiscarding = m_IsDiscardPending;
            if (isDiscarding)
            {
                m_nVerticesUsed = 0;
                m_IsDiscardPending = false;
            }
            const int first = m_nVerticesUsed;
            m_IsLocked = true;
            m_nVerticesUsed += count;
            if (m_pVertexBuffer == nullptr)
            {
                return nullptr;
            }
            void* data = nullptr;
            m_IsMapped = DirectXVerify(m_pVertexBuffer->Lock(
                uint32_t(first) * sizeof(VERTEX_TYPE), uint32_t(count) * sizeof(VERTEX_TYPE), &data,
                isDiscarding ? LockFlags::DISCARD : LockFlags::NO_OVERWRITE));
            return m_IsMapped ? static_cast<VERTEX_TYPE*>(data) : nullptr;
        }

        void Unlock()
        {
            VerifyText(m_pVertexBuffer != nullptr, u"m_pVertexBuffer != NULL");
            if (!VerifyText(m_IsLocked, u"m_IsLocked"))
            {
                return;
            }
            if (m_IsMapped)
            {
                DirectXVerify(m_pVertexBuffer->Unlock());
            }
            m_IsMapped = false;
            m_IsLocked = false;
        }

        int GetVerticesAvailableCount() const { return m_nMaxVertices - m_nVerticesUsed; }
        int GetVerticesUsedCount() const { return m_nVerticesUsed; }
        int GetMaxVertices() const { return m_nMaxVertices; }
        bool IsCreated() const { return m_pVertexBuffer != nullptr; }
        bool IsLocked() const { return m_IsLocked; }

        // A triangle list over every used vertex, index count / 3 triangles.
        template <class INDEX_TYPE>
        void DrawIndexed(DynamicIndexBuffer<INDEX_TYPE>& indexBuffer, int indexCount)
        {
            if (!Bind())
            {
                return;
            }
            DeviceIndexBuffer* pIndexBuffer = indexBuffer.GetDeviceBuffer();
            if (!VerifyText(pIndexBuffer != nullptr, u"pIndexBuffer != NULL"))
            {
                return;
            }
            DirectXVerify(m_pDevice->SetIndices(pIndexBuffer));
            DirectXVerify(m_pDevice->DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, 0U,
                                                          uint32_t(m_nVerticesUsed), 0U, uint32_t(indexCount / 3)));
        }

        // A line list: every two used vertices make a line (an odd last one
        // is left out).
        void DrawLines()
        {
            if (Bind())
            {
                DirectXVerify(m_pDevice->DrawPrimitive(PrimitiveType::LineList, 0U, uint32_t(m_nVerticesUsed / 2)));
            }
        }

        void DrawPoints()
        {
            if (Bind())
            {
                DirectXVerify(m_pDevice->DrawPrimitive(PrimitiveType::PointList, 0U, uint32_t(m_nVerticesUsed)));
            }
        }

        // The next lock starts at the front and lets the device drop the
        // old contents; done right after drawing.
        void Discard()
        {
            m_IsDiscardPending = true;
            m_nVerticesUsed = 0;
        }

    private:
        // The buffer as the vertex stream, with its layout.
        bool Bind()
        {
            if (!VerifyText(m_pVertexBuffer != nullptr, u"m_pVertexBuffer != NULL") ||
                !VerifyText(!m_IsLocked, u"! m_IsLocked"))
            {
                return false;
            }
            DirectXVerify(m_pDevice->SetStreamSource(0, m_pVertexBuffer, 0, sizeof(VERTEX_TYPE)));
            DirectXVerify(m_pDevice->SetVertexFormat(m_VertexFVF));
            const uint32_t vertexFormatSize = GetVertexFormatSize(m_VertexFVF);
            const uint32_t vertexStructSize = sizeof(VERTEX_TYPE);
            VerifyText(vertexFormatSize == vertexStructSize, u"vertexFormatSize == vertexStructSize");
            return true;
        }

        GraphicsDevice* m_pDevice = nullptr;
        DeviceVertexBuffer* m_pVertexBuffer = nullptr;
        int m_nMaxVertices = 0;
        int m_nVerticesUsed = 0;
        bool m_IsDiscardPending = false;
        bool m_IsLocked = false;
        // Whether the device lock of the range handed out succeeded, so
        // that only a real lock is undone.
        bool m_IsMapped = false;
        uint32_t m_VertexFVF = 0;
    };
}
