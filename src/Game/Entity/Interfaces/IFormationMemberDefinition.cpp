#include "Game/Entity/Interfaces/IFormationMemberDefinition.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Verify.h"

namespace Kvar
{
    void IFormationMemberDefinition::Read(Archive& archive)
    {
        archive.ReadUnsignedInt(u"formationRank", m_formationRank);
        if (!VerifyText(m_formationRank <= MAX_FORMATION_RANK, u"formationRank <= 3"))
        {
            m_formationRank = MAX_FORMATION_RANK;
        }
    }

    void IFormationMemberDefinition::Write(Archive& archive)
    {
        archive.WriteUnsignedInt(u"formationRank", m_formationRank);
    }
}
