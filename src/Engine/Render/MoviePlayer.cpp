/*
 * Play only marks a movie as started; the next Update ends it through Finish, which notifies the
 * callback.
 */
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

    void MoviePlayer::Play(const char16_t*, MoviePlayerCallback* callback)
    {
        SetCallback(callback);
        m_IsPlaying = true;
    }

    void MoviePlayer::Update()
    {
        if (m_IsPlaying)
        {
            Finish();
        }
    }

    void MoviePlayer::Finish()
    {
        // Cleared before the callback runs, so that a Play made from inside OnMovieFinished is not
        // undone here.
        m_IsPlaying = false;
        if (m_pCallback != nullptr)
        {
            m_pCallback->OnMovieFinished();
        }
    }
}
