#pragma once
// A unit's place on one of its player's mission rosters: the mission whose
// roster holds it (NULL for none) and whether it is spare there. Joining or
// leaving a roster lets the unit attack anything in its gravity well. The
// missions keep the rosters themselves; this side only records membership.
//
// Saved: "mission" (a sub-object holding the mission's "entityID", -1 for
// none), "isNotNeededInCurrentRoster". Checksum: the mission's entity ID
// (0 for none) plus the flag.

#include "Game/Entity/Support/MissionType.h"

#include <cstdint>

namespace Kvar
{
    class Archive;
    class Entity;

    class IMissionRosterMember
    {
    public:
        IMissionRosterMember() = default;
        virtual ~IMissionRosterMember() = default;
        IMissionRosterMember(const IMissionRosterMember&) = delete;
        IMissionRosterMember& operator=(const IMissionRosterMember&) = delete;

        // Joining a roster while on another is reported; the new one holds.
        void SetMission(Entity* mission, Entity* unit);
        // Leaving a roster other than the unit's is reported and changes nothing.
        void ClearMission(Entity* mission, Entity* unit);

        Entity* GetMission() const { return m_pMission; }
        // The kind of the unit's mission; Invalid without one.
        MissionType::Enum GetMissionType() const;
        bool IsNotNeededInCurrentRoster() const { return m_IsNotNeededInCurrentRoster; }
        void SetIsNotNeededInCurrentRoster(bool value) { m_IsNotNeededInCurrentRoster = value; }

        void Load(Archive& archive);
        void Save(Archive& archive) const;
        uint32_t GetCheckSum() const;

    private:
        bool m_IsNotNeededInCurrentRoster = true;
        Entity* m_pMission = nullptr;
    };
}
