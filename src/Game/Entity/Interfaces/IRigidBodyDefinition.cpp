#include "Game/Entity/Interfaces/IRigidBodyDefinition.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Verify.h"

#include <cmath>

namespace Kvar
{
    void IRigidBodyDefinition::Read(Archive& archive)
    {
        archive.ReadFloat(u"mass", m_mass);
        // A NaN fails the first test, an infinity the second. A positive mass
        // below the minimum is raised too: the text form writes the smallest
        // ones as 0, so keeping them would change a file on its second
        // conversion.
        if (!VerifyText(m_mass > 0.0f, u"m_mass > 0.f") || !VerifyText(std::isfinite(m_mass), u"isfinite(m_mass)") ||
            !VerifyText(m_mass >= MIN_MASS, u"m_mass >= MIN_MASS"))
        {
            m_mass = MIN_MASS;
        }
    }

    void IRigidBodyDefinition::Write(Archive& archive)
    {
        archive.WriteFloat(u"mass", m_mass);
    }
}
