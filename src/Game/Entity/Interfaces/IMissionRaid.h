#pragma once
// The raid mission's own side: the planet its ships fall back to, the player
// it raids (set when the raid starts) and whether it serves a pirate quest.
//
// Saved: "returnPlanet" (entity ID, -1 for none), "targetPlayerIndex",
// "isPirateQuest". Checksum: the return planet's ID (0 for none) plus the
// flag plus the target player's index.

#include <cstdint>

namespace Kvar
{
    class Archive;
    class Entity;

    class IMissionRaid
    {
    public:
        IMissionRaid() = default;
        virtual ~IMissionRaid() = default;
        IMissionRaid(const IMissionRaid&) = delete;
        IMissionRaid& operator=(const IMissionRaid&) = delete;

        // The text of the raid's state.
        virtual const char16_t* GetStateName() const = 0;

        Entity* GetReturnPlanet() const { return m_pReturnPlanet; }
        void SetReturnPlanet(Entity* planet) { m_pReturnPlanet = planet; }
        int GetTargetPlayerIndex() const { return m_TargetPlayerIndex; }
        void SetTargetPlayerIndex(int index) { m_TargetPlayerIndex = index; }
        bool IsPirateQuest() const { return m_IsPirateQuest; }
        void SetPirateQuest(bool isPirateQuest) { m_IsPirateQuest = isPirateQuest; }

        void ReadRaid(Archive& archive);
        void WriteRaid(Archive& archive) const;
        uint32_t GetRaidCheckSum() const;

    protected:
        Entity* m_pReturnPlanet = nullptr;
        int m_TargetPlayerIndex = -1;
        bool m_IsPirateQuest = false;
    };
}
