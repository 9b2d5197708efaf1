#include "Game/Entity/Interfaces/IRigidBodyDefinition.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Verify.h"

#include <cmath>

namespace Kvar
{
    void IRigidBodyDefinition::Read(Archive& archive)
    {
        archive.ReadFloat(u"mass", m_mass);
        // A NaN fails the first test, an infinity the second.
        if (!VerifyText(m_mass > 0.0f, u"m_mass > 0.f") || !VerifyText(std::isfinite(m_mass), u"isfinite(m_mass)"))
        {
            m_mass = MIN_MASS;
        }
    }

    void IRigidBodyDefinition::Write(Archive& archive)
    {
        archive.WriteFloat(u"mass", m_mass);
    }
}
