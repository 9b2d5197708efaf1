/*
 * Loads, saves and sums up the raid's own fields for the mission class that carries them. ReadRaid
 * and WriteRaid take the fields in the same order under the same labels, and the checksum covers
 * the same three.
 */
#include "Game/Entity/Interfaces/IMissionRaid.h"

#include "Engine/Archive/Archive.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Support/ArchivableEntityPtr.h"

#include <utility>

namespace Kvar
{
    void IMissionRaid::ReadRaid(Archive& archive)
    {
        ArchivableEntityPtr returnPlanet(u"returnPlanet", &m_pReturnPlanet);
        returnPlanet.Read(archive);
        // The archive holds the index unsigned, so with 32-bit integers -1 is stored as 4294967295
        // and the cast below turns it back into -1.
        unsigned int targetPlayerIndex = unsigned(m_TargetPlayerIndex);
        archive.ReadUnsignedInt(u"targetPlayerIndex", targetPlayerIndex);
        m_TargetPlayerIndex = int(targetPlayerIndex);
        archive.ReadBool(u"isPirateQuest", m_IsPirateQuest);
    }

    void IMissionRaid::WriteRaid(Archive& archive) const
    {
        ArchivableEntityPtr returnPlanet(u"returnPlanet", &std::as_const(m_pReturnPlanet));
        returnPlanet.Write(archive);
        const unsigned int targetPlayerIndex = unsigned(m_TargetPlayerIndex);
        archive.WriteUnsignedInt(u"targetPlayerIndex", targetPlayerIndex);
        const bool isPirateQuest = m_IsPirateQuest;
        archive.WriteBool(u"isPirateQuest", isPirateQuest);
    }

    uint32_t IMissionRaid::GetRaidCheckSum() const
    {
        return (m_pReturnPlanet != nullptr ? uint32_t(m_pReturnPlanet->GetEntityID()) : 0u) +
               (m_IsPirateQuest ? 1u : 0u) + uint32_t(m_TargetPlayerIndex);
    }
}
