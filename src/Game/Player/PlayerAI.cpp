#include "Game/Player/PlayerAI.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Verify.h"

namespace Kvar
{
    PlayerAI::PlayerAI()
    {
        for (int& count : m_AllianceCounts)
        {
            count = 0;
        }
    }

    void PlayerAI::Read(Archive& archive) { archive.ReadObject(u"allPlayerSensorInfo", m_SensorInfo); }

    void PlayerAI::Write(Archive& archive) { archive.WriteObject(u"allPlayerSensorInfo", m_SensorInfo); }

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

    void PlayerAI::TauntFromPlayer(TauntType::Enum type)
    {
        // The chat is the computer players' to reach; the draw is made so
        // that the second stream moves as it will then.
        static_cast<void>(ChooseTaunt(type));
    }

    const char16_t* PlayerAI::ChooseTaunt(TauntType::Enum) const { return nullptr; }
}
