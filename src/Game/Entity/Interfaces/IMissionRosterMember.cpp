/*
 * Keeps a unit's link to the mission whose roster holds it, through joining, leaving, loading and
 * saving. Joining and leaving change the link and the spare flag together, then widen the unit's
 * auto-attack range. The mission's kind is not stored but asked of the mission each time.
 */
#include "Game/Entity/Interfaces/IMissionRosterMember.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Verify.h"

#include <utility>
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IAttacker.h"
#include "Game/Entity/Interfaces/IMission.h"
#include "Game/Entity/Support/ArchivableEntityPtr.h"

namespace Kvar
{
    namespace
    {
        void AttackWholeWell(Entity* unit)
        {
            // A null unit, or one with no attacker side, is passed over, so membership works for
            // units that cannot attack.
            if (IAttacker* attacker = unit != nullptr ? unit->GetIAttackerPtr() : nullptr)
            {
                attacker->AdoptAutoAttackRange(AutoAttackRange::GravityWell);
            }
        }
    }

    void IMissionRosterMember::SetMission(Entity* mission, Entity* unit)
    {
        VerifyText(m_pMission == nullptr, u"m_pMission == NULL");
        m_pMission = mission;
        m_IsNotNeededInCurrentRoster = false;
        AttackWholeWell(unit);
    }

    void IMissionRosterMember::ClearMission(Entity* mission, Entity* unit)
    {
        if (!VerifyText(m_pMission == mission, u"m_pMission == pMission"))
        {
            return;
        }
        m_pMission = nullptr;
        // A unit on no roster counts as not needed, the value it also starts with.
        m_IsNotNeededInCurrentRoster = true;
        AttackWholeWell(unit);
    }

    MissionType::Enum IMissionRosterMember::GetMissionType() const
    {
        // A mission entity without a mission side counts as no mission, so callers can switch on
        // the result without checking first.
        const IMission* mission = m_pMission != nullptr ? m_pMission->GetIMissionPtr() : nullptr;
        return mission != nullptr ? mission->GetMissionType() : MissionType::Invalid;
    }

    void IMissionRosterMember::Load(Archive& archive)
    {
        ArchivableEntityPtr mission(u"entityID", &m_pMission);
        archive.ReadObject(u"mission", mission);
        archive.ReadBool(u"isNotNeededInCurrentRoster", m_IsNotNeededInCurrentRoster);
    }

    void IMissionRosterMember::Save(Archive& archive) const
    {
        ArchivableEntityPtr mission(u"entityID", &std::as_const(m_pMission));
        archive.WriteObject(u"mission", mission);
        bool notNeeded = m_IsNotNeededInCurrentRoster;
        archive.WriteBool(u"isNotNeededInCurrentRoster", notNeeded);
    }

    uint32_t IMissionRosterMember::GetCheckSum() const
    {
        return uint32_t(m_pMission != nullptr ? m_pMission->GetEntityID() : 0) + (m_IsNotNeededInCurrentRoster ? 1u : 0u);
    }
}
