#pragma once
// A strength summary of a group of entities as one player values them:
// damage per second by attack type, effective hit points by armour type
// (fighting and non-fighting entities apart), and weighted counts by fleet
// role and by frigate role. The computer players compare two summaries by
// the time each needs to destroy the other.
//
// Saved as 57 floats in a fixed key order; both hit-point arrays use the
// same "%s-hp" keys, the fighting array first, so a text reader must take
// the keys in order (it does: every read takes the next key of its name).

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Game/Entity/EntityList.h"
#include "Game/Entity/Support/ArmorType.h"
#include "Game/Entity/Support/AttackType.h"
#include "Game/Entity/Support/FleetInfoRole.h"
#include "Game/Entity/Support/FrigateRoleType.h"

#include <cstdint>

namespace Kvar
{
    class Entity;
    class Galaxy;

    class FleetInfo : public Archivable
    {
    public:
        FleetInfo() { Reset(); }
        virtual ~FleetInfo() = default;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        void Reset();
        // skipUnfinished leaves out entities still under construction; the
        // dead are always left out. useMaximum counts full hit points and a
        // carrier's full squads rather than what is there now.
        void AddEntity(const Entity* entity, const Galaxy* galaxy, bool useMaximum, const Entity* valuingPlayer,
                       bool skipUnfinished);
        void AddEntities(const EntityList& list, const Entity* valuingPlayer);
        // AddEntity (not at maximum, each entity in its own galaxy) for every
        // entity of the list in its order, leaving out those owned by the
        // player index leftOutOwner (NO_OWNER_LEFT_OUT: none). The entities
        // are loaded a few ahead, and a run of entities of one owner shares
        // one look-up of the owner's player and its research.
        static constexpr int NO_OWNER_LEFT_OUT = -2;
        void AddEntities(const EntityList& list, const Entity* valuingPlayer, bool skipUnfinished, int leftOutOwner);
        // Draws from the deterministic stream exactly what AddEntity (with
        // useMaximum false) would draw for the entity, and sums nothing: for
        // a caller whose answer no longer needs the sum, so that every later
        // draw stays where it was.
        static void MakeAddEntityDraws(const Entity& entity, const Entity* valuingPlayer, bool skipUnfinished);
        // False only where MakeAddEntityDraws surely draws nothing and
        // reports nothing for the entity, whatever its state: neither a
        // squad, a mine nor a squad owner, and valued by a player or a
        // frigate or capital ship. Reads the entity alone, so a draws-only
        // caller may skip it before asking anything costlier about it.
        static bool MayMakeDraws(const Entity& entity, const Entity* valuingPlayer);
        // How much an entity weighs in the role counts; may draw from the
        // deterministic stream (a squad, a mine).
        static float GetEntityValue(const Entity* entity, const Entity* valuingPlayer);
        // False when valuing the entity surely leaves the deterministic
        // stream as it is (what it is counts, not whom it belongs to).
        static bool MayDrawWhenValued(const Entity& entity);
        void Add(const FleetInfo& other);

        bool HasAny() const;
        // Whether any fighting hit points are counted: without them the
        // summary takes no time to destroy, whoever attacks it.
        bool HasCombatHitPoints() const;
        float GetTotal() const;
        bool HasMines() const { return m_Roles[FleetInfoRole::Mine] > 0.0f; }
        // Seconds the attacker needs to destroy this summary's fighting hit
        // points; FLT_MAX when one armour type present takes no damage.
        float GetTimeToDestroy(const FleetInfo& attacker) const;
        // The same for the non-fighting hit points.
        float GetTimeToDestroyNonCombat(const FleetInfo& attacker) const;
        // The time a needs to destroy b over the time b needs to destroy a.
        static float GetKillTimeRatio(const FleetInfo& a, const FleetInfo& b);
        static bool IsKillTimeRatioAbove(const FleetInfo& a, const FleetInfo& b, float threshold);
        uint32_t GetCheckSum() const;

        float GetDamagePerSecond(AttackType::Enum type) const { return m_Dps[type]; }
        float GetCombatHitPoints(ArmorType::Enum type) const { return m_CombatHp[type]; }
        float GetNonCombatHitPoints(ArmorType::Enum type) const { return m_NonCombatHp[type]; }
        float GetRoleValue(FleetInfoRole::Enum role) const { return m_Roles[role]; }
        float GetFrigateRoleValue(FrigateRoleType::Enum role) const { return m_FrigateRoles[role]; }
        // For the computer players' planned fleets and the tests.
        void SetDamagePerSecond(AttackType::Enum type, float value) { m_Dps[type] = value; }
        void SetCombatHitPoints(ArmorType::Enum type, float value) { m_CombatHp[type] = value; }
        void SetNonCombatHitPoints(ArmorType::Enum type, float value) { m_NonCombatHp[type] = value; }
        void SetRoleValue(FleetInfoRole::Enum role, float value) { m_Roles[role] = value; }

    private:
        // Where AddEntity puts an entity: nowhere (unfinished when that is
        // skipped, or dead), among the non-fighting hit points, or among the
        // fighting strength.
        enum class AddBranch
        {
            LeftOut,
            NonCombat,
            Combat,
        };
        static AddBranch BranchOf(const Entity& entity, bool skipUnfinished);
        // Whether valuing the entity may draw or report (the valuing player
        // missing).
        static bool MayDrawOrReportWhenValued(const Entity& entity, const Entity* valuingPlayer);

        // The owner's player of the entities added last, with its research.
        class UnitOwners;

        template <class IO>
        void Transfer(IO& io);
        void AddUnit(const Entity* entity, const Galaxy* galaxy, bool useMaximum, const Entity* valuingPlayer,
                     bool skipUnfinished, UnitOwners& owners);
        void AddCombatValue(const Entity& entity, const Entity* valuingPlayer);
        static float GetTimeToDestroyHitPoints(const FixedArray<float, ArmorType::EnumSize>& hitPoints,
                                               const FleetInfo& attacker);
        void AddSquadFighters(const Entity& entity, const Galaxy* galaxy, bool useMaximum, const Entity* valuingPlayer,
                              bool skipUnfinished, UnitOwners& owners);

        FixedArray<float, AttackType::EnumSize> m_Dps;
        FixedArray<float, ArmorType::EnumSize> m_CombatHp;
        FixedArray<float, ArmorType::EnumSize> m_NonCombatHp;
        FixedArray<float, FleetInfoRole::EnumSize> m_Roles;
        FixedArray<float, FrigateRoleType::EnumSize> m_FrigateRoles;
    };
}
