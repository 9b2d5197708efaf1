/*
 * Hands out pointers into bytes the caller owns, keeping only the locked flag.
 */
#include "Engine/DirectX/MemoryBufferLock.h"

namespace Kvar
{
    DeviceResult MemoryBufferLock::Lock(uint8_t* bytes, uint32_t bufferSize, uint32_t offset, uint32_t size,
                                        void** data)
    {
        *data = nullptr;
        // Summed in 64 bits: offset 0xFFFFFFFF with size 2 would wrap to 1 in 32.
        if (m_IsLocked || uint64_t(offset) + size > bufferSize)
        {
            return DeviceResults::FAIL;
        }
        m_IsLocked = true;
        *data = bytes + offset;
        return DeviceResults::OK;
    }
}
