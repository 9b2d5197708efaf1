#include "Engine/Render/MoviePlayer.h"

#include "Engine/Debug/Verify.h"

namespace Kvar
{
    void MoviePlayer::SetCallback(MoviePlayerCallback* callback)
    {
        if (m_pCallback != nullptr)
        {
            VerifyText(callback == nullptr, u"callback == NULL");
        }
        m_pCallback = callback;
    }
}
