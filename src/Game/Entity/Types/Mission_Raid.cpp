#include "Game/Entity/Types/Mission_Raid.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Verify.h"
#include "Game/Entity/EntityClassFactory.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Types/MissionDef.h"

namespace Kvar
{
    Mission_Raid::Mission_Raid(Mission_RaidDef& def)
        : MissionEntity(def, u"Mission_Raid:%d\n")
    {
    }

    void Mission_Raid::Load(Archive& archive)
    {
        IMission::Read(archive);
        ReadRaid(archive);
        m_State = -1;
        archive.ReadInt(u"state", m_State);
    }

    void Mission_Raid::Save(Archive& archive)
    {
        IMission::Write(archive);
        WriteRaid(archive);
        const int state = m_State;
        archive.WriteInt(u"state", state);
    }

    uint32_t Mission_Raid::GetCheckSum() const
    {
        return IMission::GetCheckSum() + GetRaidCheckSum() + uint32_t(m_State);
    }

    const char16_t* Mission_Raid::GetStateName() const
    {
        switch (m_State)
        {
        case MoveToTarget:
            return u"MoveToTarget";
        case Attack:
            return u"Attack";
        case ReturnToBase:
            return u"ReturnToBase";
        default:
            VerifyText(false, u"false");
            return nullptr;
        }
    }

    void Mission_Raid::StartMission()
    {
        m_State = MoveToTarget;
        const Entity* target = GetTarget();
        const IPlayerOwned* owned = target != nullptr ? target->GetIPlayerOwnedPtr() : nullptr;
        SetTargetPlayerIndex(owned != nullptr ? owned->GetPlayerIndex() : -1);
    }

    // Neutral until the raid's own steps (A4): the fleet waits, and the raid ends only when it is removed.
    void Mission_Raid::UpdateMission(float) {}

    void Mission_Raid::FinishMission()
    {
        ClearRoster();
        m_State = -1;
    }
}

KVAR_ENTITY_CLASS_FACTORY(MissionRaid, Mission_Raid, Mission_RaidDef)
