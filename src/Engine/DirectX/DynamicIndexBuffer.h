#pragma once
// A device index buffer of fixed capacity whose room is handed out front to
// back, the index half of DynamicVertexBuffer (see there): lock a range,
// write it, unlock; drawing consumes everything written, and Discard makes
// the next lock start again at the front.

#include "Engine/Debug/Verify.h"
#include "Engine/DirectX/D3D9.h"
#include "Engine/DirectX/GraphicsDevice.h"

#include <cstdint>

namespace Kvar
{
    template <class INDEX_TYPE>
    class DynamicIndexBuffer
    {
        static_assert(sizeof(INDEX_TYPE) == sizeof(uint16_t), "indices are 16-bit");

    public:
        explicit constexpr DynamicIndexBuffer(int maxIndices)
            : m_nMaxIndices(maxIndices)
        {
        }

        ~DynamicIndexBuffer() { VerifyText(m_pIndexBuffer == nullptr, u"m_pIndexBuffer == NULL"); }

        DynamicIndexBuffer(const DynamicIndexBuffer&) = delete;
        DynamicIndexBuffer& operator=(const DynamicIndexBuffer&) = delete;

        // Dynamic and write-only, in the device's own memory.
        void Create(GraphicsDevice* device)
        {
            const bool isFree = VerifyText(m_pIndexBuffer == nullptr, u"m_pIndexBuffer == NULL");
            VerifyText(m_nIndicesUsed == 0, u"m_nIndicesUsed == 0");
            VerifyText(!m_IsLocked, u"! m_IsLocked");
            if (!isFree || device == nullptr)
            {
                return;
            }
            m_pDevice = device;
            DirectXVerify(device->CreateIndexBuffer(uint32_t(m_nMaxIndices) * sizeof(INDEX_TYPE),
                                                    BufferUsage::DYNAMIC | BufferUsage::WRITE_ONLY, m_IndexFormat,
                                                    MEMORY_POOL_DEFAULT, &m_pIndexBuffer));
        }

        void Release()
        {
            VerifyText(!m_IsLocked, u"!m_IsLocked");
            if (m_pIndexBuffer != nullptr)
            {
                m_pIndexBuffer->Release();
                m_pIndexBuffer = nullptr;
            }
            m_pDevice = nullptr;
            m_nIndicesUsed = 0;
            m_IsDiscardPending = false;
            m_IsLocked = false;
            m_IsMapped = false;
        }

        // Room for count indices after those handed out so far, or NULL when
        // the device maps nothing. A request for more than the room left is
        // refused (reported, nothing counted), so nothing is ever written
        // outside the buffer.
        INDEX_TYPE* Lock(int count)
        {
            VerifyText(m_pIndexBuffer != nullptr, u"m_pIndexBuffer != NULL");
            if (!VerifyText(count >= 0 && count <= GetIndicesAvailableCount(),
                            u"nIndicesNeeded <= GetIndicesAvailableCount()"))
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
                m_nIndicesUsed = 0;
                m_IsDiscardPending = false;
            }
            const int first = m_nIndicesUsed;
            m_IsLocked = true;
            m_nIndicesUsed += count;
            if (m_pIndexBuffer == nullptr)
            {
                return nullptr;
            }
            void* data = nullptr;
            m_IsMapped = DirectXVerify(m_pIndexBuffer->Lock(
                uint32_t(first) * sizeof(INDEX_TYPE), uint32_t(count) * sizeof(INDEX_TYPE), &data,
                isDiscarding ? LockFlags::DISCARD : LockFlags::NO_OVERWRITE));
            return m_IsMapped ? static_cast<INDEX_TYPE*>(data) : nullptr;
        }

        void Unlock()
        {
            VerifyText(m_pIndexBuffer != nullptr, u"m_pIndexBuffer != NULL");
            if (!VerifyText(m_IsLocked, u"m_IsLocked"))
            {
                return;
            }
            if (m_IsMapped)
            {
                DirectXVerify(m_pIndexBuffer->Unlock());
            }
            m_IsMapped = false;
            m_IsLocked = false;
        }

        // The next lock starts at the front and lets the device drop the
        // old contents; done right after drawing.
        void Discard()
        {
            m_IsDiscardPending = true;
            m_nIndicesUsed = 0;
        }

        int GetIndicesAvailableCount() const { return m_nMaxIndices - m_nIndicesUsed; }
        int GetIndicesUsedCount() const { return m_nIndicesUsed; }
        int GetMaxIndices() const { return m_nMaxIndices; }
        bool IsCreated() const { return m_pIndexBuffer != nullptr; }
        bool IsLocked() const { return m_IsLocked; }
        DeviceIndexBuffer* GetDeviceBuffer() const { return m_pIndexBuffer; }

    private:
        GraphicsDevice* m_pDevice = nullptr;
        DeviceIndexBuffer* m_pIndexBuffer = nullptr;
        int m_nMaxIndices = 0;
        int m_nIndicesUsed = 0;
        bool m_IsDiscardPending = false;
        bool m_IsLocked = false;
        // Whether the device lock of the range handed out succeeded, so
        // that only a real lock is undone.
        bool m_IsMapped = false;
        int m_IndexFormat = INDEX_FORMAT_16;
    };
}
