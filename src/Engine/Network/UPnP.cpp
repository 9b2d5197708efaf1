/*
 * Checks at destruction that no worker thread handle is still held.
 */
#include "Engine/Network/UPnP.h"

#include "Engine/Debug/Verify.h"

namespace Kvar
{
    UPnP::~UPnP()
    {
        Verify(m_pThreadHandle == nullptr);
    }
}
