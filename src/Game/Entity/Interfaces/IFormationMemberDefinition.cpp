#include "Game/Entity/Interfaces/IFormationMemberDefinition.h"

#include "Engine/Archive/Archive.h"

namespace Kvar
{
    void IFormationMemberDefinition::Read(Archive& archive)
    {
        archive.ReadUnsignedInt(u"formationRank", m_formationRank);
        if (m_formationRank > MAX_FORMATION_RANK)
        {
            m_formationRank = MAX_FORMATION_RANK;
            // The rank kept is not the file's: the read fails, so nothing
            // passes the last rank on as if the file had said it.
            archive.FailRead(u"formationRank", u"IFormationMember formationRank above the last rank, 3.");
        }
    }

    void IFormationMemberDefinition::Write(Archive& archive)
    {
        archive.WriteUnsignedInt(u"formationRank", m_formationRank);
    }
}
