#include "Game/Player/PlayerAI.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Debug/Verify.h"
#include "Game/AI/ExploreTargets.h"

namespace Kvar
{
    PlayerAI::PlayerAI()
    {
        for (int& count : m_AllianceCounts)
        {
            count = 0;
        }
    }

    template <class IO>
    void PlayerAI::Transfer(IO& io)
    {
        io.Bool(u"isPlayerAIControlActive", m_IsPlayerAIControlActive);
        io.Bool(u"isUnitAIControlActive", m_IsUnitAIControlActive);
        io.Bool(u"isPirateRaider", m_IsPirateRaider);
        io.Bool(u"isRebel", m_IsRebel);
        io.Object(u"allPlayerSensorInfo", m_SensorInfo);
    }

    void PlayerAI::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void PlayerAI::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    int PlayerAI::GetAllianceCount(AllianceType::Enum type) const
    {
        return type >= 0 && type < AllianceType::EnumSize ? m_AllianceCounts[type] : 0;
    }

    void PlayerAI::OnAllianceChanged(int, AllianceType::Enum type, bool revoked, bool broke, bool)
    {
        if (!Verify(type >= 0 && type < AllianceType::EnumSize))
        {
            return;
        }
        m_AllianceCounts[type] += revoked || broke ? -1 : 1;
    }

    void PlayerAI::GetPlanetsToExplore(const Entity& unit, bool withFallback, EntityList& planets) const
    {
        ExploreTargets::CollectExploreTargets(planets, unit, true, withFallback);
    }

    void PlayerAI::TauntFromPlayer(TauntType::Enum type)
    {
        // The chat is the computer players' to reach; the draw is made so
        // that the second stream moves as it will then.
        static_cast<void>(ChooseTaunt(type));
    }

    const char16_t* PlayerAI::ChooseTaunt(TauntType::Enum) const { return nullptr; }
}
