#include "Game/Entity/Interfaces/IRigidBodyDefinition.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveValueReport.h"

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
        if (!(m_mass >= MIN_MASS) || !std::isfinite(m_mass))
        {
            ArchiveValueReport::Report(archive, u"mass",
                                       u"Mass below 0.001, infinite or not a number: raised to 0.001, the least mass "
                                       u"an entity moves with.");
            m_mass = MIN_MASS;
        }
    }

    void IRigidBodyDefinition::Write(Archive& archive)
    {
        archive.WriteFloat(u"mass", m_mass);
    }
}
