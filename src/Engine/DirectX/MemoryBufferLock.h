#pragma once
// The lock of a vertex or index buffer whose bytes are kept in memory, for
// the devices that draw nowhere: a lock within the buffer hands out its
// bytes from the offset (size 0: the rest of the buffer); a lock reaching
// past its end, or of a buffer already locked, fails and hands out NULL, as
// on a device.

#include "Engine/DirectX/GraphicsDevice.h"

#include <cstdint>

namespace Kvar
{
    class MemoryBufferLock
    {
    public:
        DeviceResult Lock(uint8_t* bytes, uint32_t bufferSize, uint32_t offset, uint32_t size, void** data);
        void Unlock() { m_IsLocked = false; }

    private:
        bool m_IsLocked = false;
    };
}
