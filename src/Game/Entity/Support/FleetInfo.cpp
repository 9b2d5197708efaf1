/*
 * Sums the units of a fleet into lists of floats: damage per second by attack type, combat and
 * non-combat hit points by armour type, and value by role. AddEntities and AddEntity pass units to
 * AddUnit, which sorts them with BranchOf, adds their numbers and goes down into their squads'
 * fighters. The sums accumulate, so a fresh count starts with Reset; two fleets are then compared
 * by their times to destroy each other. Some values draw from the shared deterministic random
 * stream, so the order of valuing matters, and MakeAddEntityDraws repeats those draws without
 * summing.
 */
#include "Game/Entity/Support/FleetInfo.h"

#include "Engine/Archive/ArchiveFixedField.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Archive/FileArchive.h"
#include "Engine/Core/Core.h"
#include "Engine/DataStructures/PrefetchLines.h"
#include "Engine/DataStructures/StagedPrefetchWalk.h"
#include "Engine/Debug/Verify.h"
#include "Engine/String/String.h"
#include "Game/Core/GalaxyGameOptions.h"
#include "Game/Core/GameplayConstants.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/Interfaces/FrigateRoles.h"
#include "Game/Entity/Interfaces/IAttacker.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Entity/Interfaces/IBuildOverTime.h"
#include "Game/Entity/Interfaces/ICapitalShip.h"
#include "Game/Entity/Interfaces/ICapitalShipDefinition.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Entity/Interfaces/IFrigate.h"
#include "Game/Entity/Interfaces/IFrigateDefinition.h"
#include "Game/Entity/Interfaces/IPlanetModule.h"
#include "Game/Entity/Interfaces/IPlanetModuleDefinition.h"
#include "Game/Entity/Interfaces/IPlayerDef.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/ISquad.h"
#include "Game/Entity/Interfaces/ISquadDef.h"
#include "Game/Entity/Interfaces/ISquadOwner.h"
#include "Game/Entity/Interfaces/ISquadOwnerDef.h"
#include "Game/Entity/Interfaces/IStarBase.h"
#include "Game/Entity/Interfaces/IWeaponOwner.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Player/IPlayer.h"

#include <cfloat>
#include <cstring>
#include <optional>
#include <vector>

namespace Kvar
{
    namespace
    {
        // The keys "<name>-<suffix>" of one list of values. Every player's
        // view of every orbit body holds fleet sums, some eighty thousand of
        // them in a long game's save: the keys are joined once, not per value.
        template <int N>
        class FloatKeys
        {
        public:
            // A name "X" with the suffix "hp" gives "X-hp". The pointers that operator[] hands out
            // lead into this object, so it must outlive whoever keeps a key.
            FloatKeys(const char16_t* const* names, const char16_t* suffix)
            {
                for (int i = 0; i < N; ++i)
                {
                    String::Format(m_Keys[i], u"%s-%s", names[i], suffix);
                }
            }

            const char16_t* operator[](int i) const { return m_Keys[i].Get(); }

        private:
            FixedString<64> m_Keys[N];
        };

        template <class IO, int N>
        void TransferFloats(IO& io, FixedArray<float, N>& values, const FloatKeys<N>& keys)
        {
            for (int i = 0; i < N; ++i)
            {
                io.Float(keys[i], values[i]);
            }
        }

        // A module without a definition is no mine.
        bool IsMineModule(const Entity& entity)
        {
            const IPlanetModule* module = entity.GetIPlanetModulePtr();
            const IPlanetModuleDefinition* definition = module != nullptr ? module->GetPlanetModuleDefinition() : nullptr;
            return definition != nullptr && definition->planetModuleRoleType == PlanetModuleRoleType::SPACEMINE;
        }

        // A mine comes in two forms, an entity with a space mine part or a planet module with the
        // mine role; both are valued alike.
        bool IsMine(const Entity& entity) { return entity.GetISpaceMinePtr() != nullptr || IsMineModule(entity); }

        bool HasSquads(const Entity& entity) { return ISquadOwner::EntityHasSquads(&entity); }

        // The fighters of the owner's squads now, squad by squad.
        template <class Visit>
        void ForEachFlyingFighter(const ISquadOwner& owner, Visit&& visit)
        {
            // The order of squads and fighters is kept as it stands, because the fighters' values
            // may draw random numbers in that order. Empty places in the squad list, and squad
            // entities without a squad part, are passed over.
            for (const Entity* squadEntity : owner.GetSquads())
            {
                const ISquad* squad = squadEntity != nullptr ? squadEntity->GetISquadPtr() : nullptr;
                if (squad == nullptr)
                {
                    continue;
                }
                for (const Entity* fighter : squad->GetFighters())
                {
                    if (fighter != nullptr)
                    {
                        visit(*fighter);
                    }
                }
            }
        }

        // The reference entity of a definition for no player; NULL for none.
        const Entity* ReferenceOf(const EntityDefName& name)
        {
            return g_EntitySystem != nullptr && name.IsValid() ? g_EntitySystem->GetEntityRefForPlayer(name, -1)
                                                               : nullptr;
        }

        // A squad has no hull of its own: it takes its fighters' armour.
        ArmorType::Enum ArmorTypeOf(const Entity& entity)
        {
            // The fighter is looked up through the squad's definition and not among the flying
            // fighters, so a squad with none in the air still has an armour type.
            if (const ISquad* squad = entity.GetISquadPtr())
            {
                const ISquadDef* definition = squad->GetSquadDef();
                return definition != nullptr ? IDamage::GetEntityArmorType(ReferenceOf(definition->fighterEntityDef))
                                             : ArmorType::Invalid;
            }
            return IDamage::GetEntityArmorType(&entity);
        }

        // Only for an entity known to have a frigate part, since the pointer is used untested; a
        // frigate without a definition counts zero slots.
        float SlotCountOfFrigate(const Entity& frigate)
        {
            const IFrigateDefinition* definition = frigate.GetIFrigatePtr()->GetFrigateDef();
            return definition != nullptr ? definition->slotCount : 0.0f;
        }

        // One of the race's frigates of the role that the player can build,
        // picked from the deterministic stream; NULL for none.
        const Entity* PickFrigateOfRole(const Entity& valuingPlayer, FrigateRoleType::Enum role)
        {
            const IPlayer* player = valuingPlayer.GetIPlayerPtr();
            const IPlayerDef* definition = player != nullptr ? player->GetPlayerDef() : nullptr;
            if (definition == nullptr || g_EntitySystem == nullptr)
            {
                return nullptr;
            }
            const auto& names = definition->entities.frigateInfo.roleGroups[role];
            // Sized for one role group; the test on count below keeps the writes inside it.
            Entity* candidates[PlayerDefEntities::GROUP_SIZE];
            int count = 0;
            for (const EntityDefName& name : names)
            {
                if (Entity* reference = g_EntitySystem->GetEntityRefForPlayer(name, player->GetPlayerIndex()))
                {
                    if (count < PlayerDefEntities::GROUP_SIZE)
                    {
                        candidates[count++] = reference;
                    }
                }
            }
            // With no candidate the function leaves before it touches the random stream, so such a
            // call makes no draw.
            if (count == 0)
            {
                return nullptr;
            }
            // The stream is shared state: a call added, dropped or moved changes what every later
            // user of the stream gets. That is why callers that skip the summing must still make
            // the same draws.
            return candidates[g_Core.GetDeterministicRandomStream().RandomIndex(count)];
        }
    }

    // Each unit's hit points and each of its weapons' damage and cooldown ask
    // for the owner's player (a walk through the galaxy's player system) and
    // its research; a well's units are mostly one player's. The key is what
    // OwnerPlayerOf(unit) reads, the owner's index and the unit's galaxy (a
    // part's owner is its entity): no player comes or goes and no research
    // completes while a sum runs, so one look-up serves the run.
    class FleetInfo::UnitOwners
    {
    public:
        // A cache of one entry: a unit with the same owner index and galaxy as the one before gets
        // the kept research, any other replaces it in place. The reference is therefore good only
        // until the next call for a different owner. Units without an owner share the key of index
        // -1 and no galaxy.
        const IDamage::OwnerResearch& Of(const Entity& unit)
        {
            const IPlayerOwned* owned = unit.GetIPlayerOwnedPtr();
            const int index = owned != nullptr ? owned->GetPlayerIndex() : -1;
            const Galaxy* galaxy = index != -1 ? GalaxyOf(&unit) : nullptr;
            // The kept index starts at -1, which is also the key of an unowned unit, so the test
            // for an empty cache is what makes the first look-up happen.
            if (!m_research.has_value() || index != m_index || galaxy != m_galaxy)
            {
                m_index = index;
                m_galaxy = galaxy;
                m_research.emplace(OwnerPlayerOf(&unit));
            }
            return *m_research;
        }

    private:
        int m_index = -1;
        const Galaxy* m_galaxy = nullptr;
        std::optional<IDamage::OwnerResearch> m_research;
    };

    namespace
    {
        // How far ahead of its sum an entity is loaded, and its parts.
        constexpr int UNIT_AHEAD = 10;
        // Smaller than UNIT_AHEAD because the parts are found by reading the entity itself, whose
        // lines should have arrived by then. While unit 0 is summed, unit 10 is being loaded as an
        // entity and unit 5 has its parts loaded.
        constexpr int UNIT_PARTS_AHEAD = 5;

        // The lines of its parts a unit's sum reads first: its state of
        // construction, death and points, its owner's index, its weapons.
        void PrefetchSumReads(const Entity& unit)
        {
            if (const IDamage* damage = unit.GetIDamagePtr())
            {
                PrefetchFirstLines(damage, 2);
            }
            PrefetchFirstLines(unit.GetIBuildOverTimePtr(), 1);
            PrefetchFirstLines(unit.GetIPlayerOwnedPtr(), 1);
            PrefetchFirstLines(unit.GetIWeaponOwnerPtr(), 2);
            if (const IBuffContainer* buffs = unit.GetIBuffContainerPtr())
            {
                // These modifiers are fetched early purely for speed; leaving one out changes no
                // sum.
                buffs->PrefetchFloatModifier(BuffEntityModifierType::ArmorAsDamageTarget);
                buffs->PrefetchFloatModifier(BuffEntityModifierType::ShieldMitigation);
                buffs->PrefetchFloatModifier(BuffEntityModifierType::WeaponCooldown);
            }
        }

        // A carrier's flying fighters listed in ForEachFlyingFighter's order,
        // each loaded as it is listed; false when there are more than fit.
        constexpr int LISTED_FIGHTERS = 64;
        constexpr int FIGHTER_PARTS_AHEAD = 4;
        // When false is returned the array holds just the first 64 fighters, so the caller must
        // not sum from it but walk the squads again.
        bool ListFlyingFighters(const ISquadOwner& owner, const Entity* (&fighters)[LISTED_FIGHTERS], int& count)
        {
            count = 0;
            bool fits = true;
            ForEachFlyingFighter(owner, [&](const Entity& fighter) {
                if (count < LISTED_FIGHTERS)
                {
                    __builtin_prefetch(&fighter);
                    fighters[count++] = &fighter;
                }
                else
                {
                    // The visitor cannot stop the walk, so fighters past the limit are still
                    // visited but only noted as not fitting.
                    fits = false;
                }
            });
            return fits;
        }
    }

    // Reading and writing share this one function, so both go through the values in the same
    // order. A list added, removed or moved here changes the saved form, and SAVED_FLOAT_COUNT has
    // to change with it.
    template <class IO>
    void FleetInfo::Transfer(IO& io)
    {
        // The tables are built on the first call and kept for the whole run, once for each kind of
        // io. Write relies on this when it holds on to the key pointers.
        static const FloatKeys<AttackType::EnumSize> dpsKeys(AttackType::NAMES, u"dps");
        static const FloatKeys<ArmorType::EnumSize> hpKeys(ArmorType::NAMES, u"hp");
        static const FloatKeys<FleetInfoRole::EnumSize> roleKeys(FleetInfoRole::NAMES, u"tt");
        static const FloatKeys<FrigateRoleType::EnumSize> frigateRoleKeys(FrigateRoleType::NAMES, u"frt");
        TransferFloats(io, m_Dps, dpsKeys);
        TransferFloats(io, m_CombatHp, hpKeys);
        // The same keys as for the combat hit points: in the saved data the two lists differ only
        // by their place, so their order must not be swapped.
        TransferFloats(io, m_NonCombatHp, hpKeys);
        TransferFloats(io, m_Roles, roleKeys);
        TransferFloats(io, m_FrigateRoles, frigateRoleKeys);
    }

    void FleetInfo::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    namespace
    {
        // Armour types count twice, for the combat and the non-combat hit points. The number must
        // match what Transfer hands over: a value beyond it is refused by the check in
        // SavedFloats::Float and would not be saved.
        constexpr int SAVED_FLOAT_COUNT = AttackType::EnumSize + 2 * ArmorType::EnumSize + FleetInfoRole::EnumSize +
                                          FrigateRoleType::EnumSize;

        // What Transfer writes, key and value, in its order.
        struct SavedFloats
        {
            void Float(const char16_t* label, const float& value)
            {
                if (Verify(count < SAVED_FLOAT_COUNT))
                {
                    // Only the pointer is kept, which is enough because the text belongs to the
                    // static key tables of Transfer.
                    labels[count] = label;
                    values[count] = value;
                    ++count;
                }
            }

            const char16_t* labels[SAVED_FLOAT_COUNT] = {};
            float values[SAVED_FLOAT_COUNT] = {};
            int count = 0;
        };

        // The file forms' table of those values: each key kept as the bytes
        // the text form writes, each value at its place in SavedFloats::values.
        struct SavedFloatFields
        {
            explicit SavedFloatFields(const SavedFloats& saved)
            {
                for (int i = 0; i < SAVED_FLOAT_COUNT; ++i)
                {
                    // The offset is counted in bytes from the start of the values array: with
                    // four-byte floats the third value, i = 2, lies at 8.
                    fields[i] = ArchiveFixedField::Make(ArchiveFixedField::Kind::Float, saved.labels[i],
                                                        uint32_t(i * sizeof(float)));
                }
            }

            ArchiveFixedField fields[SAVED_FLOAT_COUNT];
        };
    }

    void FleetInfo::Write(Archive& archive)
    {
        // Other kinds of archive take the plain way, one value at a time. Both ways run through
        // Transfer, so keys and order agree.
        auto* const file = dynamic_cast<FileArchive*>(&archive);
        if (file == nullptr)
        {
            ArchiveWriter io{archive};
            Transfer(io);
            return;
        }
        // Three of these in every player's view of every orbit body are half
        // the lines of a large saved game: a file is given them as one table
        // whose keys were converted once, not value by value through a
        // virtual write that converts its key each time.
        SavedFloats saved;
        // Must come before the table is made, since the table takes its keys from what was
        // collected here.
        Transfer(saved);
        // Built from the first fleet written and used for all later ones. That holds because the
        // keys and their order are the same for every FleetInfo; only the values differ, and they
        // are passed in anew with each call.
        static const SavedFloatFields table(saved);
        file->WriteFixedFields(table.fields, saved.count, saved.values);
    }

    // The Add methods only add to what is there, so an object used for a second count must be
    // cleared first or it holds both.
    void FleetInfo::Reset()
    {
        const auto clear = [](auto& values) {
            for (float& value : values)
            {
                value = 0.0f;
            }
        };
        clear(m_Dps);
        clear(m_CombatHp);
        clear(m_NonCombatHp);
        clear(m_Roles);
        clear(m_FrigateRoles);
    }

    // The single place that decides whether and how a unit counts. AddUnit and MakeAddEntityDraws
    // both ask it, so that the draws made without summing stay the same as those made with it.
    FleetInfo::AddBranch FleetInfo::BranchOf(const Entity& entity, bool skipUnfinished)
    {
        const IBuildOverTime* build = entity.GetIBuildOverTimePtr();
        // An entity without a construction part counts as finished.
        if (skipUnfinished && build != nullptr && !build->IsConstructionFinished())
        {
            return AddBranch::LeftOut;
        }
        const IDamage* damage = entity.GetIDamagePtr();
        if (damage != nullptr && damage->IsDead())
        {
            return AddBranch::LeftOut;
        }
        const bool attacker = entity.GetIAttackerPtr() != nullptr;
        const bool mine = IsMine(entity);
        const bool passiveFrigate = entity.GetIFrigatePtr() != nullptr && !IsCombatFrigate(&entity);
        // A mine counts as combat even when it has no attacker part, while a frigate that is not a
        // combat frigate is non-combat even when it has one.
        return (!attacker && !mine) || passiveFrigate ? AddBranch::NonCombat : AddBranch::Combat;
    }

    void FleetInfo::AddEntity(const Entity* entity, const Galaxy* galaxy, bool useMaximum, const Entity* valuingPlayer,
                              bool skipUnfinished)
    {
        // The owner cache lives for this one call; the entity and the fighters of its squads share
        // it.
        UnitOwners owners;
        AddUnit(entity, galaxy, useMaximum, valuingPlayer, skipUnfinished, owners);
    }

    // The common step of all sums. It calls itself through AddSquadFighters for a unit with
    // squads, so each fighter is sorted, armoured and valued like any other unit.
    void FleetInfo::AddUnit(const Entity* entity, const Galaxy* galaxy, bool useMaximum, const Entity* valuingPlayer,
                            bool skipUnfinished, UnitOwners& owners)
    {
        if (!Verify(entity != nullptr))
        {
            return;
        }
        const AddBranch branch = BranchOf(*entity, skipUnfinished);
        if (branch == AddBranch::LeftOut)
        {
            return;
        }
        const IDamage* damage = entity->GetIDamagePtr();
        float hitPoints = 0.0f;
        if (damage != nullptr)
        {
            // The maximum takes the galaxy given by the caller, because a planned unit may be a
            // reference entity; the present hit points go by the research of the unit's own owner.
            hitPoints = useMaximum ? damage->GetMaxEffectiveHitPoints(galaxy)
                                   : damage->GetEffectiveHitPoints(owners.Of(*entity));
        }
        const ArmorType::Enum armor = ArmorTypeOf(*entity);
        // An armour type outside the list, such as Invalid for a squad without a definition, drops
        // the hit points but not the rest of the unit's numbers.
        const bool hasArmor = armor >= 0 && armor < ArmorType::EnumSize;

        if (branch == AddBranch::NonCombat)
        {
            if (hasArmor)
            {
                m_NonCombatHp[armor] += hitPoints;
            }
            // Among non-combat units only modules are given a value. MakeAddEntityDraws repeats
            // this condition, so the two must change together.
            if (entity->GetIPlanetModulePtr() != nullptr)
            {
                m_Roles[FleetInfoRole::Structure] += GetEntityValue(entity, valuingPlayer);
            }
            return;
        }

        if (const IAttacker* attackerPart = entity->GetIAttackerPtr())
        {
            // The damage of all the unit's weapons goes to its primary attack type, even if single
            // weapons have another. Without a valid primary type no damage is counted.
            const int attackType = attackerPart->GetPrimaryAttackType();
            if (attackType >= 0 && attackType < AttackType::EnumSize)
            {
                const IWeaponOwner* weapons = entity->GetIWeaponOwnerPtr();
                m_Dps[attackType] +=
                    weapons != nullptr ? weapons->GetTotalDamagePerSecond(owners.Of(*entity).GetPlayer()) : 0.0f;
            }
        }
        if (hasArmor)
        {
            m_CombatHp[armor] += hitPoints;
        }
        // Fighters before the unit's own value: both may draw from the random stream, and
        // MakeAddEntityDraws goes through them in this order.
        if (HasSquads(*entity))
        {
            AddSquadFighters(*entity, galaxy, useMaximum, valuingPlayer, skipUnfinished, owners);
        }
        AddCombatValue(*entity, valuingPlayer);
    }

    // Stands in for AddEntity where the sums are not wanted but the random stream must end up in
    // the same state. It follows the flying fighters, so it matches a sum made with useMaximum
    // false, not one of a planned fleet.
    void FleetInfo::MakeAddEntityDraws(const Entity& entity, const Entity* valuingPlayer, bool skipUnfinished)
    {
        const AddBranch branch = BranchOf(entity, skipUnfinished);
        if (branch == AddBranch::LeftOut)
        {
            return;
        }
        // In AddEntity's order: a fighting entity's fighters, then the
        // entity's value; a non-fighting one is valued only as a module. A
        // value without a valuing player reports, as there.
        if (branch == AddBranch::Combat && HasSquads(entity))
        {
            ForEachFlyingFighter(*entity.GetISquadOwnerPtr(), [valuingPlayer](const Entity& fighter) {
                // Fighters that can neither draw nor report are passed over; this saves time and
                // leaves the stream as it would have been.
                if (MayMakeDraws(fighter, valuingPlayer))
                {
                    // skipUnfinished is false for the fighters whatever the caller chose, just as
                    // AddSquadFighters passes it.
                    MakeAddEntityDraws(fighter, valuingPlayer, false);
                }
            });
        }
        const bool valued = branch == AddBranch::Combat || entity.GetIPlanetModulePtr() != nullptr;
        if (valued && MayDrawOrReportWhenValued(entity, valuingPlayer))
        {
            // The result is dropped on purpose: the call is made for its draw or its report.
            GetEntityValue(&entity, valuingPlayer);
        }
    }

    bool FleetInfo::MayDrawOrReportWhenValued(const Entity& entity, const Entity* valuingPlayer)
    {
        // A value without a valuing player reports, except a frigate's or a
        // capital ship's, which is their slot count.
        const bool reports = valuingPlayer == nullptr && entity.GetIFrigatePtr() == nullptr &&
                             entity.GetICapitalShipPtr() == nullptr;
        return reports || MayDrawWhenValued(entity);
    }

    bool FleetInfo::MayMakeDraws(const Entity& entity, const Entity* valuingPlayer)
    {
        // MakeAddEntityDraws draws or reports only through a value: the
        // entity's own, or its flying fighters' (any squad owner is kept, its
        // fighters unread). Neither its branch nor whether it is finished is
        // asked, so the answer holds for either skipUnfinished.
        return MayDrawOrReportWhenValued(entity, valuingPlayer) || HasSquads(entity);
    }

    // Two ways to count: the present sum takes the fighters now flying, the maximum ignores them
    // and builds full squads from the definitions. The entity must have a squad owner part, which
    // AddUnit makes sure of with HasSquads.
    void FleetInfo::AddSquadFighters(const Entity& entity, const Galaxy* galaxy, bool useMaximum,
                                     const Entity* valuingPlayer, bool skipUnfinished, UnitOwners& owners)
    {
        const ISquadOwner* owner = entity.GetISquadOwnerPtr();
        if (!useMaximum)
        {
            // Each fighter is found through its squad, a chain of lines: the
            // fighters are listed first, so that their own lines load
            // together, and summed in the same order.
            const Entity* fighters[LISTED_FIGHTERS];
            int count = 0;
            if (!ListFlyingFighters(*owner, fighters, count))
            {
                // Too many for the list: the same fighters are summed in the same order, only
                // without loading ahead, so the result does not change.
                ForEachFlyingFighter(*owner, [this, valuingPlayer, &owners](const Entity& fighter) {
                    AddUnit(&fighter, fighter.GetGalaxy(), false, valuingPlayer, false, owners);
                });
                return;
            }
            // Loads the parts of the first four; the loop below then stays four ahead. With six
            // fighters this takes 0 to 3, and the sums of 0 and 1 load 4 and 5.
            for (int i = 0; i < count && i < FIGHTER_PARTS_AHEAD; ++i)
            {
                PrefetchSumReads(*fighters[i]);
            }
            for (int i = 0; i < count; ++i)
            {
                if (i + FIGHTER_PARTS_AHEAD < count)
                {
                    PrefetchSumReads(*fighters[i + FIGHTER_PARTS_AHEAD]);
                }
                AddUnit(fighters[i], fighters[i]->GetGalaxy(), false, valuingPlayer, false, owners);
            }
            return;
        }
        // A planned fleet counts the carrier full: every command point a
        // squad of its slots in turn, every squad at its base size.
        const ISquadOwnerDef* ownerDefinition = owner->GetSquadOwnerDef();
        const int squads = owner->GetMaxNumSquads();
        for (int k = 0; k < squads && ownerDefinition != nullptr; ++k)
        {
            const Entity* squadReference =
                ReferenceOf(ownerDefinition->squadTypes[k % ISquadOwnerDef::SLOT_COUNT].squadTypeEntityDef);
            const ISquad* squad = squadReference != nullptr ? squadReference->GetISquadPtr() : nullptr;
            const ISquadDef* squadDefinition = squad != nullptr ? squad->GetSquadDef() : nullptr;
            if (!VerifyText(squadDefinition != nullptr, u"squad != 0"))
            {
                continue;
            }
            const Entity* fighter = ReferenceOf(squadDefinition->fighterEntityDef);
            if (fighter == nullptr)
            {
                continue;
            }
            for (unsigned int i = 0; i < squadDefinition->baseMaxNumFighters; ++i)
            {
                // The same reference entity is added once for every fighter, each time with its
                // own maximum hit points, damage and value.
                AddUnit(fighter, galaxy, true, valuingPlayer, skipUnfinished, owners);
            }
        }
    }

    // Files the value under the first kind that fits, tested in this order. The value is asked for
    // before the kind is known, so a squad whose role has no list still makes its draw.
    void FleetInfo::AddCombatValue(const Entity& entity, const Entity* valuingPlayer)
    {
        const float value = GetEntityValue(&entity, valuingPlayer);
        if (const IFrigate* frigate = entity.GetIFrigatePtr())
        {
            const IFrigateDefinition* definition = frigate->GetFrigateDef();
            if (definition == nullptr)
            {
                return;
            }
            for (FrigateRoleType::Enum role : definition->roles)
            {
                if (role < 0 || role >= FrigateRoleType::EnumSize)
                {
                    continue;
                }
                // The full value goes to each role, not a share: a frigate worth 5 with the roles
                // Light and Support adds 5 to both. The role lists can therefore add up to more
                // than the fleet's worth.
                m_FrigateRoles[role] += value;
                switch (role)
                {
                case FrigateRoleType::Light: m_Roles[FleetInfoRole::Light] += value; break;
                case FrigateRoleType::Lrm: m_Roles[FleetInfoRole::Lrm] += value; break;
                case FrigateRoleType::AntiFighter: m_Roles[FleetInfoRole::AntiFighter] += value; break;
                case FrigateRoleType::Carrier: m_Roles[FleetInfoRole::Carrier] += value; break;
                case FrigateRoleType::Support: m_Roles[FleetInfoRole::Support] += value; break;
                case FrigateRoleType::Heavy: m_Roles[FleetInfoRole::Heavy] += value; break;
                case FrigateRoleType::Siege: m_Roles[FleetInfoRole::Siege] += value; break;
                // Other roles, such as AntiMine, are kept in m_FrigateRoles alone.
                default: break;
                }
            }
        }
        else if (entity.GetICapitalShipPtr() != nullptr)
        {
            m_Roles[FleetInfoRole::CapitalShip] += value;
        }
        else if (const ISquad* squad = entity.GetISquadPtr())
        {
            const ISquadDef* definition = squad->GetSquadDef();
            const SquadRole::Enum role = definition != nullptr ? definition->role : SquadRole::Invalid;
            if (role == SquadRole::Combat)
            {
                m_Roles[FleetInfoRole::FighterSquad] += value;
            }
            else if (role == SquadRole::Bomber)
            {
                m_Roles[FleetInfoRole::BomberSquad] += value;
            }
        }
        else if (entity.GetIPlanetModulePtr() != nullptr)
        {
            // Modules without weapons were sorted out as non-combat and counted as Structure, so a
            // module that gets here is either a mine or one that attacks.
            m_Roles[IsMineModule(entity) ? FleetInfoRole::Mine : FleetInfoRole::Turret] += value;
        }
        else if (entity.GetISpaceMinePtr() != nullptr)
        {
            m_Roles[FleetInfoRole::Mine] += value;
        }
        else if (entity.GetIStarBasePtr() != nullptr)
        {
            m_Roles[FleetInfoRole::StarBase] += value;
        }
    }

    void FleetInfo::AddEntities(const EntityList& list, const Entity* valuingPlayer)
    {
        AddEntities(list, valuingPlayer, false, NO_OWNER_LEFT_OUT);
    }

    void FleetInfo::AddEntities(const EntityList& list, const Entity* valuingPlayer, bool skipUnfinished,
                                int leftOutOwner)
    {
        // One cache for the whole list, so a run of units of one owner costs a single look-up.
        UnitOwners owners;
        StagedPrefetchWalk(
            list, UNIT_AHEAD,
            [&](const Entity* entity) {
                // A null entity is not left out here but passed on, so that AddUnit reports it.
                if (leftOutOwner != NO_OWNER_LEFT_OUT && entity != nullptr &&
                    IPlayerOwned::GetEntityPlayerOwnerIndex(entity) == leftOutOwner)
                {
                    return;
                }
                AddUnit(entity, entity != nullptr ? entity->GetGalaxy() : nullptr, false, valuingPlayer, skipUnfinished,
                        owners);
            },
            PrefetchStage{UNIT_PARTS_AHEAD, &PrefetchSumReads});
    }

    // The kinds are tested in a fixed order. Frigates and capital ships come first because their
    // slot count needs no valuing player; everything after them does. MayDrawWhenValued and
    // MayDrawOrReportWhenValued mirror this order and must be kept in step with it.
    float FleetInfo::GetEntityValue(const Entity* entity, const Entity* valuingPlayer)
    {
        if (!VerifyText(entity != nullptr, u"entity != NULL"))
        {
            return 1.0f;
        }
        if (entity->GetIFrigatePtr() != nullptr)
        {
            return SlotCountOfFrigate(*entity);
        }
        if (const ICapitalShip* capitalShip = entity->GetICapitalShipPtr())
        {
            const ICapitalShipDefinition* definition = capitalShip->GetCapitalShipDef();
            return definition != nullptr ? definition->slotCount : 0.0f;
        }
        if (!VerifyText(valuingPlayer != nullptr, u"player != 0"))
        {
            return 1.0f;
        }
        if (entity->GetISquadPtr() != nullptr)
        {
            const Entity* carrier = PickFrigateOfRole(*valuingPlayer, FrigateRoleType::Carrier);
            if (carrier == nullptr)
            {
                return 1.0f;
            }
            const ISquadOwner* owner = carrier->GetISquadOwnerPtr();
            const int squads = owner != nullptr ? owner->GetMaxNumSquads() : 0;
            const float slots = SlotCountOfFrigate(*carrier);
            // A squad is worth a third of its share of the carrier picked: 6 slots and 2 squads
            // give 6 / 2 / 3 = 1. A carrier without squads is not divided by their number, which
            // gives 6 / 3 = 2.
            return squads > 0 ? slots / float(squads) / 3.0f : slots / 3.0f;
        }
        const bool mine = IsMine(*entity);
        // Mine modules are kept out of this branch so that they are valued as mines below. Another
        // module that takes 4 slots is worth 4 * 2.5 = 10.
        if (!mine && entity->GetIPlanetModulePtr() != nullptr)
        {
            const IPlanetModuleDefinition* definition = entity->GetIPlanetModulePtr()->GetPlanetModuleDefinition();
            return (definition != nullptr ? definition->planetUpgradeSlotCount : 0.0f) * 2.5f;
        }
        if (mine)
        {
            const Entity* sweeper = PickFrigateOfRole(*valuingPlayer, FrigateRoleType::AntiMine);
            // A mine is worth a fifth of a frigate that can clear it: 5 slots give 1. With no such
            // frigate to pick, the value is 1 and no draw is made.
            return sweeper != nullptr ? SlotCountOfFrigate(*sweeper) / 5.0f : 1.0f;
        }
        if (const IStarBase* starBase = entity->GetIStarBasePtr())
        {
            // A star base starts at 40 and gains 10 for each upgrade point used, so 3 points make
            // 70.
            return 10.0f * float(starBase->GetUsedUpgradePoints(false, UISimulationContext::Simulation)) + 40.0f;
        }
        return 1.0f;
    }

    // A wrong false here would make MakeAddEntityDraws miss a draw and put the stream out of step;
    // a wrong true costs only time.
    bool FleetInfo::MayDrawWhenValued(const Entity& entity)
    {
        // The two branches of GetEntityValue that pick a frigate of a role.
        // A carrier's fighters are valued as fighters, never as squads.
        return entity.GetIFrigatePtr() == nullptr && entity.GetICapitalShipPtr() == nullptr &&
               (entity.GetISquadPtr() != nullptr || IsMine(entity));
    }

    void FleetInfo::Add(const FleetInfo& other)
    {
        for (int i = 0; i < AttackType::EnumSize; ++i)
        {
            m_Dps[i] += other.m_Dps[i];
        }
        for (int i = 0; i < ArmorType::EnumSize; ++i)
        {
            m_CombatHp[i] += other.m_CombatHp[i];
            m_NonCombatHp[i] += other.m_NonCombatHp[i];
        }
        for (int i = 0; i < FleetInfoRole::EnumSize; ++i)
        {
            m_Roles[i] += other.m_Roles[i];
        }
        for (int i = 0; i < FrigateRoleType::EnumSize; ++i)
        {
            m_FrigateRoles[i] += other.m_FrigateRoles[i];
        }
    }

    // Looks at damage per second alone: a fleet with hit points but no weapons gives false.
    bool FleetInfo::HasAny() const
    {
        for (float value : m_Dps)
        {
            if (value > 0.0f)
            {
                return true;
            }
        }
        return false;
    }

    bool FleetInfo::HasCombatHitPoints() const
    {
        // The same test as the time to destroy puts to each armour type.
        for (float value : m_CombatHp)
        {
            // Written as a negation so that a value that is not a number counts as hit points, as
            // it does in GetTimeToDestroyHitPoints.
            if (!(value <= 0.0f))
            {
                return true;
            }
        }
        return false;
    }

    // The total damage per second over all attack types, before any bonus against armour; hit
    // points and roles are not in it.
    float FleetInfo::GetTotal() const
    {
        float total = 0.0f;
        for (float value : m_Dps)
        {
            total += value;
        }
        return total;
    }

    float FleetInfo::GetTimeToDestroy(const FleetInfo& attacker) const
    {
        return GetTimeToDestroyHitPoints(m_CombatHp, attacker);
    }

    float FleetInfo::GetTimeToDestroyNonCombat(const FleetInfo& attacker) const
    {
        return GetTimeToDestroyHitPoints(m_NonCombatHp, attacker);
    }

    // The attacker is taken to shoot at one armour type after the other with all its weapons. With
    // 50 damage per second and factors of 1.0 and 0.5, 600 and 200 hit points take 600 / 50 + 200
    // / 25 = 20 seconds. No hit points at all give 0.
    float FleetInfo::GetTimeToDestroyHitPoints(const FixedArray<float, ArmorType::EnumSize>& hitPoints,
                                               const FleetInfo& attacker)
    {
        const Galaxy* galaxy = Galaxy::GetRunningGalaxy();
        const GameplayConstants* constants =
            galaxy != nullptr ? galaxy->GetGameOptions().GetGameplayConstants() : nullptr;
        float sum = 0.0f;
        for (int armor = 0; armor < ArmorType::EnumSize; ++armor)
        {
            // An armour type the fleet lacks must be skipped before the damage is looked at, or an
            // attacker that cannot hurt it would make the whole time FLT_MAX.
            if (hitPoints[armor] <= 0.0f)
            {
                continue;
            }
            float damage = 0.0f;
            for (int attack = 0; attack < AttackType::EnumSize; ++attack)
            {
                // Without constants each factor is 0, so any hit points lead to FLT_MAX below.
                const float factor =
                    VerifyText(constants != nullptr, u"m_IsStartedUp")
                        ? constants->GetDamagePercentBonus(AttackType::Enum(attack), ArmorType::Enum(armor))
                        : 0.0f;
                damage += attacker.m_Dps[attack] * factor;
            }
            if (damage <= 0.0f)
            {
                // One armour type that the attacker cannot hurt is enough: the fleet as a whole is
                // then never destroyed, whatever the others would take.
                return FLT_MAX;
            }
            sum += hitPoints[armor] / damage;
        }
        return sum;
    }

    float FleetInfo::GetKillTimeRatio(const FleetInfo& a, const FleetInfo& b)
    {
        const float timeToDestroyA = a.GetTimeToDestroy(b);
        const float timeToDestroyB = b.GetTimeToDestroy(a);
        // Above 1 means that a outlasts b: if a falls in 20 seconds and b in 10, the ratio is 0.5.
        // When a has no combat hit points its time is 0, and FLT_MAX is returned instead of
        // dividing by it. If neither can destroy the other, both times are FLT_MAX and the ratio
        // is 1.
        return timeToDestroyA > 0.0f ? timeToDestroyB / timeToDestroyA : FLT_MAX;
    }

    bool FleetInfo::IsKillTimeRatioAbove(const FleetInfo& a, const FleetInfo& b, float threshold)
    {
        return GetKillTimeRatio(a, b) > threshold;
    }

    uint32_t FleetInfo::GetCheckSum() const
    {
        // Every player's view of every orbit body holds three of these, in
        // every synchronised checksum and every save: the floats are summed
        // four at a time (the sum's order does not matter).
        CheckSumLanes lanes = {0, 0, 0, 0};
        uint32_t sum = 0;
        const auto add = [&lanes, &sum](const auto& values) {
            const float* const value = values.GetData();
            const int count = values.Size();
            int i = 0;
            // Whole groups of four only, so the copy never reads past the list; a list of 10 gives
            // two groups and leaves 2 values to the loop below.
            for (; i + 4 <= count; i += 4)
            {
                CheckSumLanes bits;
                std::memcpy(&bits, value + i, sizeof(bits));
                lanes += CalculateFloatCheckSums(bits);
            }
            for (; i < count; ++i)
            {
                sum += CalculateCheckSum(value[i]);
            }
        };
        add(m_Dps);
        add(m_CombatHp);
        add(m_NonCombatHp);
        add(m_Roles);
        add(m_FrigateRoles);
        // The four lanes and the leftover values are brought together only here, after all five
        // lists have been added.
        return sum + lanes[0] + lanes[1] + lanes[2] + lanes[3];
    }
}
