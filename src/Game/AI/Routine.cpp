/*
 * Keeps the done flag that gates a routine's steps and brackets each run with the kind's own start
 * and finish hooks.
 */
#include "Game/AI/Routine.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Verify.h"

namespace Kvar
{
    void Routine::Start()
    {
        m_isDone = false;
        OnStart();
    }

    void Routine::Finish()
    {
        if (m_isDone)
        {
            return;
        }
        // Set before the hook, so a Finish called from within OnFinish returns at once.
        m_isDone = true;
        OnFinish();
    }

    void Routine::Read(Archive& archive) { archive.ReadBool(u"isDone", m_isDone); }

    void Routine::Write(Archive& archive) const { archive.WriteBool(u"isDone", m_isDone); }

    uint32_t Routine::GetCheckSum() const { return m_isDone ? 1u : 0u; }

    void Routine::Run(float dt)
    {
        if (VerifyText(!m_isDone, u"!isDone"))
        {
            Update(dt);
        }
    }
}
