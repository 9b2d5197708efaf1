/*
 * Chooses what a unit shoots at and hands the targets to its weapons. RefreshTargets drives the
 * work: UpdateTargets checks the present targets and, when due, scans the entities the player
 * knows in the gravity well; AssignTargets then fills the weapon banks and fires. The player's
 * target, the automatic one and the taunt are held apart, and GetMainTarget ranks them. Scan
 * records, tables and candidate lists sit in one static scratch, where owner pointers and stamps
 * tell whose contents they are. Choices draw from the deterministic random stream, so a change in
 * the order or number of draws changes later results.
 */
#include "Game/Entity/Interfaces/IAttacker.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Game/Core/GalaxyGameOptions.h"
#include "Game/Entity/EntityLookups.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/DebugMenu.h"
#include "Game/Debug/GalaxyDebugSwitches.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Core/GameplayConstants.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/ChildAncestorType.h"
#include "Game/Entity/Interfaces/IAttackerDefinition.h"
#include "Game/Entity/Interfaces/IBombPlanet.h"
#include "Game/Entity/Interfaces/IBombPlanetDefinition.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Entity/Interfaces/IDamageDef.h"
#include "Game/Entity/Interfaces/IFighter.h"
#include "Game/Entity/Interfaces/IFleet.h"
#include "Game/Entity/Interfaces/IFleetMember.h"
#include "Game/Entity/Interfaces/IMove.h"
#include "Game/Entity/Interfaces/IMissionRosterMember.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/Entity/Interfaces/IPlanetModule.h"
#include "Game/Entity/Interfaces/IPlanetModuleDefinition.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/IShipPhysics.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Interfaces/ISquadOwner.h"
#include "Game/Entity/Interfaces/IWeaponOwner.h"
#include "Game/Entity/Interfaces/IWeaponOwnerDefinition.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/Interfaces/ISquadDef.h"
#include "Game/Entity/Interfaces/ISquad.h"
#include "Game/Entity/IsFrigateWithRole.h"
#include "Game/Entity/Support/ArchivableEntityPtr.h"
#include "Game/Galaxy/AttackSystem.h"
#include "Game/Entity/Support/ArchivableEntityPtrList.h"
#include "Game/Entity/Support/FiringArc.h"
#include "Game/Entity/Support/FrigateRoleType.h"
#include "Game/Entity/Support/SpatialQueries.h"
#include "Game/Entity/Support/SyncCheckSum.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/HUD/GalaxySelectionNotices.h"
#include "Game/Player/IPlayer.h"
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Game/Render/GalaxyDebugDraw.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <span>

namespace Kvar
{
    // What a search reads of an entity that only the entity's class and
    // definitions decide: the interfaces it has and the kind of unit it is.
    struct TargetMakeUp
    {
        // Null for a null list entry; the scan skips such an entry before it reads anything else
        // here.
        Entity* entity = nullptr;
        // Without a place the radius counts as 0 and the record gets no usable offset.
        const ISpatial* spatial = nullptr;
        const IDamage* damage = nullptr;
        const ISquad* squad = nullptr;
        const IBuffContainer* buffs = nullptr;
        // Null counts as no owner, player index -1, and the enemy test is then skipped.
        const IPlayerOwned* owned = nullptr;
        // Asked again at each search: their damage and squads come and go.
        const IWeaponOwner* weapons = nullptr;
        const ISquadOwner* squadOwner = nullptr;
        const IPlanetModule* module = nullptr;
        // Stays Invalid without a damage definition. It then never equals a preferred armour,
        // which is tested for validity first.
        ArmorType::Enum armor = ArmorType::Invalid;
        // True for a squad and for a single fighter alike.
        bool strikeCraft = false;
        // True for planet modules and star bases.
        bool structure = false;
        bool mine = false;
        // A threat by its kind alone (a squad, a mine, a defence module, an
        // anti-module frigate), whatever its weapons and squads do.
        bool threatByKind = false;
    };

    // Two switches must both allow it: the global debug variable and the owner's galaxy's own
    // switch. An owner without a galaxy is ruled by the global one alone.
    bool AttackDebugSwitches::IsAutoAttackAllowed(const Entity* owner)
    {
        if (!DebugVariables::GetBool(DebugVariable::EnableAutoAttack))
        {
            return false;
        }
        const Galaxy* galaxy = owner != nullptr ? GalaxyOf(owner) : nullptr;
        return galaxy == nullptr || !galaxy->GetDebugSwitches().IsAutoAttackDisabled();
    }

    // Without a galaxy nothing stops the firing, so a null owner or an unplaced entity answers
    // false.
    bool AttackDebugSwitches::IsFiringStopped(const Entity* owner)
    {
        const Galaxy* galaxy = owner != nullptr ? GalaxyOf(owner) : nullptr;
        return galaxy != nullptr && galaxy->GetDebugSwitches().AreWeaponsDisabled();
    }

    namespace
    {
        using Status = CanAttackTargetStatus::Enum;

        // Inclusive upper bounds of the distance bands: 5000 is still in band 0, and a little more
        // falls into band 1. The last bound takes every finite distance left over. The number of
        // bounds must match DISTANCE_BAND_COUNT, and the values must rise, because BandOf takes
        // the first that fits.
        constexpr float BAND_LIMITS[IAttacker::DISTANCE_BAND_COUNT] = {5000.0f, 10000.0f, 20000.0f, 30000.0f,
                                                                      std::numeric_limits<float>::max()};

        // The entity whose weapons speak for the unit: a squad's are those
        // of its fighter type's reference for the squad's player.
        const Entity* ArmsOf(const Entity* entity)
        {
            const ISquad* squad = entity != nullptr ? entity->GetISquadPtr() : nullptr;
            const ISquadDef* def = squad != nullptr ? squad->GetSquadDef() : nullptr;
            if (def == nullptr)
            {
                // Anything that is not a squad, and a squad without a definition, speaks for
                // itself.
                return entity;
            }
            if (g_EntitySystem == nullptr || !def->fighterEntityDef.IsValid())
            {
                // Null means no arms at all. GetPrimaryAttackType turns it into -1, and
                // CanEntityAttack then says no.
                return nullptr;
            }
            return g_EntitySystem->GetEntityRefForPlayer(def->fighterEntityDef,
                                                         IPlayerOwned::GetEntityPlayerOwnerIndex(entity));
        }

        // Gives null for an entity without a parent chain. Callers compare two results directly,
        // so two entities without a well count as being in the same one.
        Entity* GravityWellOf(const Entity* entity)
        {
            const IChild* child = entity != nullptr ? entity->GetIChildPtr() : nullptr;
            return child != nullptr ? child->FindAncestorOfType(ChildAncestorType::OrbitBody, true) : nullptr;
        }

        const GameplayConstants& ConstantsOf(const Entity* entity)
        {
            // Static, because a reference to it is returned and has to outlive the call.
            static const GameplayConstants neutral;
            const Galaxy* galaxy = entity != nullptr ? entity->GetGalaxy() : nullptr;
            if (galaxy == nullptr)
            {
                // The entity's own galaxy comes first and the running one is the fallback. If
                // neither has constants loaded, the default-built set answers, so callers need no
                // null test.
                galaxy = Galaxy::GetRunningGalaxy();
            }
            const GameplayConstants* constants =
                galaxy != nullptr ? galaxy->GetGameOptions().GetGameplayConstants() : nullptr;
            return constants != nullptr ? *constants : neutral;
        }

        // -1 means no attack type. Callers check the range before they use the value to look up
        // armour preferences.
        int PrimaryAttackTypeOf(const Entity* entity)
        {
            const IAttacker* attacker = entity != nullptr ? entity->GetIAttackerPtr() : nullptr;
            return attacker != nullptr ? attacker->GetPrimaryAttackType() : -1;
        }

        // Reads the entity without a null test; callers must have a non-null one.
        bool IsSpaceMine(const Entity* entity) { return entity->GetISpaceMinePtr() != nullptr; }

        // Where the attack range is measured from: a unit that moves to
        // attack measures from where it stood before its automatic action
        // took it away, so that it does not chase on. A fighter moves to
        // attack but keeps no order queue, its squad's: it measures from
        // itself.
        GalaxyPosition RangeOrigin(const Entity& owner, bool canMoveToAttack)
        {
            // Passing false skips the order queue altogether, which makes the owner's present
            // position the origin. A scan that ignores range uses this.
            const IOrder* orders = canMoveToAttack ? owner.GetIOrderPtr() : nullptr;
            return orders != nullptr ? orders->GetPreAutoActionPosition() : ISpatial::PositionOf(&owner);
        }

        // Needs the part, its definition and the definition's flag. UpdateTargets asks this of a
        // present target, to keep a planet bomber in its sights while it defends a friendly
        // planet.
        bool CanBombPlanets(const Entity* entity)
        {
            const IBombPlanet* bomber = entity->GetIBombPlanetPtr();
            const IBombPlanetDefinition* def = bomber != nullptr ? bomber->GetBombPlanetDefinition() : nullptr;
            return def != nullptr && def->canBomb;
        }

        // Nothing on its way to a living entity cannot doom it: the full
        // test (its effective hit points) is taken only with damage pending.
        bool IsDoomed(const IDamage* damage)
        {
            return damage != nullptr && damage->GetTotalPendingDamage() > 0.0f && damage->WillDieFromPendingDamage();
        }

        bool IsDoomed(const Entity* entity) { return IsDoomed(entity != nullptr ? entity->GetIDamagePtr() : nullptr); }

        // The owners' players of the entities a scan tests for doom, with
        // their research: enemies with damage pending, mostly of one player,
        // so that the last answer mostly serves the next entity too. An
        // entity's player is the player at its index in its galaxy (an
        // entity's IPlayerOwned is a part of the entity itself, so its galaxy
        // is the one OwnerPlayerOf reads); nothing in a scan changes either,
        // nor any research.
        class OwnerResearchMemo
        {
        public:
            // Player index and galaxy together form the key, since an index means something only
            // within its galaxy. The returned reference stays good until a call for another owner
            // replaces the stored research, so it must not be kept across entities.
            const IDamage::OwnerResearch& Of(const Entity& entity, const IPlayerOwned* owned)
            {
                const int index = owned != nullptr ? owned->GetPlayerIndex() : -1;
                const Galaxy* galaxy = entity.GetGalaxy();
                // Whether research is stored has to be asked first: an ownerless entity without a
                // galaxy has index -1 and a null galaxy, which equal the members' starting values.
                if (!m_research || index != m_index || galaxy != m_galaxy)
                {
                    m_research.emplace(OwnerPlayerOf(&entity));
                    m_index = index;
                    m_galaxy = galaxy;
                }
                return *m_research;
            }

        private:
            std::optional<IDamage::OwnerResearch> m_research;
            const Galaxy* m_galaxy = nullptr;
            int m_index = -1;
        };

        // IsDoomed of a scanned entity: its player's research is asked of the
        // memo, and only once damage is pending.
        bool IsDoomed(const IDamage* damage, const Entity& entity, const IPlayerOwned* owned, OwnerResearchMemo& owners)
        {
            // The pending damage test comes first, so an unharmed entity does not push the stored
            // player's research out of the memo.
            return damage != nullptr && damage->GetTotalPendingDamage() > 0.0f &&
                   damage->WillDieFromPendingDamage(owners.Of(entity, owned));
        }

        // A distance of 12000 passes the bounds 5000 and 10000 and stops at 20000, which gives
        // band 2. A negative distance, from overlapping bodies, lands in band 0.
        int BandOf(float distance)
        {
            for (int band = 0; band < IAttacker::DISTANCE_BAND_COUNT; ++band)
            {
                if (distance <= BAND_LIMITS[band])
                {
                    return band;
                }
            }
            // Reached only by an infinite or NaN distance, which compares above every bound; the
            // last band takes it, so the index stays valid.
            return IAttacker::DISTANCE_BAND_COUNT - 1;
        }

        // A table of candidates by distance band and armour type. The lists
        // keep their capacity from one search to the next.
        struct Candidate
        {
            // Entity and surface distance together let a list be sorted by nearness without
            // measuring again.
            Entity* entity;
            float distance;
        };
        using CandidateList = std::vector<Candidate>;

        // Band first, armour second: SearchTable finishes a whole band before it looks at the
        // next, so nearness by band outweighs armour preference.
        struct CandidateTable
        {
            std::array<std::array<CandidateList, ArmorType::EnumSize>, IAttacker::DISTANCE_BAND_COUNT> lists;
            bool isEmpty = true;

            void Clear()
            {
                // Most tables stay unused in a search. The flag saves walking every band and
                // armour list of those, and it holds only because File is the one place that adds
                // entries.
                if (isEmpty)
                {
                    return;
                }
                for (auto& band : lists)
                {
                    for (CandidateList& list : band)
                    {
                        list.clear();
                    }
                }
                isEmpty = true;
            }

            // An armour outside the valid range goes into list 0, so that the entity can still be
            // found and the array index stays in bounds.
            void File(Entity* entity, float distance, ArmorType::Enum armor)
            {
                const int armorIndex = armor >= 0 && armor < ArmorType::EnumSize ? int(armor) : 0;
                lists[size_t(BandOf(distance))][size_t(armorIndex)].push_back(Candidate{entity, distance});
                isEmpty = false;
            }
        };

        enum TableIndex
        {
            TABLE_S,
            TABLE_M,
            TABLE_T1,
            TABLE_T2,
            TABLE_N1,
            TABLE_N2,
            TABLE_I,
            TABLE_COUNT
        };

        // What a search learns of one entity that passed its filters:
        // everything the choice needs except the draws, so that a second
        // choice over the same list repeats the draws without the look-ups.
        // Ordered to pack into 48 bytes: a re-evaluation writes one for
        // every entity the player knows in the well and walks them again.
        struct ScannedEntity
        {
            Entity* entity;
            // Surface to surface, both radii taken off, so it is negative when the two bodies
            // overlap.
            float distance;
            // Held against a draw between 0 and 1. At 0 no draw is made at all.
            float ignoreChance;
            ArmorType::Enum armor;
            // GetEntityOffset(entity, owner) and its length, when both have a place.
            Vector3 offset;
            float offsetLength;
            // The entity's radius, with the offset.
            float radius;
            // A TableIndex.
            uint8_t table;
            // Whether the owner's weapons reach it from where the owner stands now. Only such
            // records become candidates for the banks.
            bool inAttackRange;
            // Set for mines, and for the kind of target the owner specialises in; these are
            // offered to the banks ahead of the others.
            bool goesFirst;
            // A threat with the armour the owner's attack type ranks first. It is weighed only
            // among records that do not go first.
            bool preferred;
            // False when either side has no place. The offset is then a zero vector and must not
            // be used for arcs.
            bool hasOffset;
            bool isSquad;
            // The status was taken in its usual form (surface distance from
            // GetEntityDistance) and was 0; else only the search's, whose
            // distance may differ in the last bit.
            bool statusChecked;
        };
        // A new field that breaks the packing stops the build here.
        static_assert(sizeof(ScannedEntity) <= 48);

        // Refreshes nested deeper than this use a list of their own, at the cost of allocating it.
        constexpr int REFRESH_LIST_DEPTH = 4;

        // Working memory of the searches. Its contents mean something only while the owner
        // pointers, stamps and flags next to them agree with the caller, so whatever rewrites one
        // part must reset the marks of the parts that depend on it.
        struct SearchScratch
        {
            std::array<CandidateTable, TABLE_COUNT> tables;
            std::vector<Entity*> preferred;
            // The candidate lists below hold pointers into this vector. Adding to it or clearing
            // it makes them dangle, which is why a new scan first drops the lists' owner and flag.
            std::vector<ScannedEntity> scanned;
            // Whose scan the records hold; NULL when none is held.
            const IAttacker* scanOwner = nullptr;
            // Together with the stamp this tells whether the records still describe the same
            // player's list in the same body.
            const PlayerOrbitBodyInfo* scanInfo = nullptr;
            uint64_t scanStamp = 0;
            // The make-up of a body's known entities, in the list's order:
            // walking the list's scattered nodes and asking each entity for
            // its interfaces once per tick instead of once per search. An
            // entity's make-up cannot change while it is listed: nothing in
            // a tick (a salvo, a buff, an order) changes an entity's class or
            // definitions, and an entity joining or leaving the list renews
            // the list's stamp. Kept for one tick of the game clock.
            const PlayerOrbitBodyInfo* knownInfo = nullptr;
            // The stamp guards against entities joining or leaving, the tick against a make-up
            // kept for too long.
            uint64_t knownStamp = 0;
            int knownTick = 0;
            std::vector<TargetMakeUp> known;
            // A list given to FindBestTarget, looked up for the scan.
            std::vector<TargetMakeUp> given;
            // The records of the candidates a refresh's search listed, in
            // the list's order: those put in front (latest first), then the
            // rest. The refresh's bank assignment reads their offsets.
            const IAttacker* candidatesOwner = nullptr;
            // Holds pointers in the order they were found, although the matching entity list is
            // built from the front; readers walk it backwards.
            std::vector<const ScannedEntity*> frontCandidates;
            std::vector<const ScannedEntity*> backCandidates;
            // The candidates a choice without a list found in the scan's
            // records (held in the two lists above, the preferred ones here),
            // for the next choice over the same scan.
            std::vector<Entity*> keptPreferred;
            // True only between a choice without a list and the next choice, which either takes
            // the kept lists over or drops them.
            bool listsHoldScan = false;
            const IAttacker* listsOwner = nullptr;
            // The records of the bank targets a refresh without a search listed again.
            std::vector<ScannedEntity> listed;
            // The tables hold the filing of the records as they are, made
            // without a draw (no record has a chance to be ignored), for
            // that range setting: a second choice finds them as it would
            // file them. A sort for the nearest entry leaves a sorted list
            // as it is.
            bool tablesHoldScan = false;
            // A filing made with one range setting is not reused for the other.
            bool tablesIgnoreRange = false;
            // One record with a chance to be ignored rules out every reuse, since each choice has
            // to make its own draws.
            bool scanHasIgnoreChance = false;
            // The candidate lists of the refreshes under way, one a depth (a
            // refresh that drops its user target refreshes again inside),
            // each left empty.
            std::array<EntityList, REFRESH_LIST_DEPTH> refreshCandidates;
            // Raised before and lowered after each refresh that borrows a list, so a nested
            // refresh gets the next one instead of the one in use.
            int refreshDepth = 0;
        };

        // The search is never re-entered; one scratch serves every attacker.
        SearchScratch& Scratch()
        {
            // Built at the first call and kept, so the vectors' capacity survives between
            // searches. Nothing guards it, so searches have to run one after another.
            static SearchScratch scratch;
            return scratch;
        }

        // A search's record passed every status test; only the range test
        // (for an owner that cannot move) is taken again, with the surface
        // distance as GetEntityDistance works it out.
        bool PassesRangeTestAgain(const ScannedEntity& record, bool mobile, float weaponRange, float ownRadius)
        {
            if (mobile)
            {
                // For a mobile owner the status test asked whether it can get there and did not
                // measure range, so there is nothing to repeat.
                return true;
            }
            // Taken off in two steps, own radius first, because one combined subtraction can round
            // differently in the last bit. With a centre distance of 1200 and radii of 100 and 50
            // the result is 1050.
            float distance = record.offsetLength - ownRadius;
            distance -= record.radius;
            // A negative weapon range means no weapons and fails at any distance.
            return !(weaponRange < 0.0f || distance > weaponRange);
        }

        // False only when no open bank's arc can hold the direction. A
        // cosine of the arc's bound needs a dot product of at least that
        // share of the length; the bar lies low enough below it to cover
        // the rounding of the exact test's division, so the exact test
        // decides every case this one lets through.
        bool MayBeInOpenArc(const Matrix33& orientation, const Vector3& direction, float length,
                            const bool (&open)[WeaponBank::EnumSize])
        {
            if (!(length > 0.0f))
            {
                // A zero length has no direction and lies in no arc. A NaN length is let through
                // to the exact test.
                return length != 0.0f;
            }
            // Row 2 of the matrix serves as the forward axis and row 0 as the sideways one.
            const float* f = orientation.m_Elements[2];
            const float* c = orientation.m_Elements[0];
            const float forward = f[0] * direction.x + f[1] * direction.y + f[2] * direction.z;
            const float cross = c[0] * direction.x + c[1] * direction.y + c[2] * direction.z;
            // One value per bank, in the order of the bank numbers: forward, its opposite, then
            // the two sides. Reordering the banks means reordering this as well.
            const float dots[WeaponBank::EnumSize] = {forward, -forward, -cross, cross};
            const float bar = 0.999f * FIRING_ARC_HALF_ANGLE_COSINE * length;
            for (int bank = 0; bank < WeaponBank::EnumSize; ++bank)
            {
                // Written as "not below", so a NaN product counts as possible and is left to the
                // exact test.
                if (open[bank] && !(dots[bank] < bar))
                {
                    return true;
                }
            }
            return false;
        }

        // The list must not be empty, since front() is read without a test. Nearness is looked at
        // first, then focus fire, and only otherwise is a random number drawn.
        Entity* PickFromList(CandidateList& list, bool nearest, bool focusFire)
        {
            if (nearest)
            {
                // A stable sort keeps entries of equal distance in filing order, so the same scan
                // gives the same answer every time.
                std::stable_sort(list.begin(), list.end(),
                                 [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
            }
            if (nearest || focusFire)
            {
                // After the sort the front is the nearest. With focus fire alone it is the first
                // one filed, so units that scan the same list tend to settle on the same target.
                return list.front().entity;
            }
            // Drawn even for a list of one entry. Taking a shortcut there could shift the
            // deterministic stream for everything after it.
            const int index = g_Core.GetDeterministicRandomStream().RandomIndex(int(list.size()));
            return list[size_t(index)].entity;
        }

        Entity* SearchTable(CandidateTable& table, int attackType, const GameplayConstants& constants, bool nearest,
                            bool focusFire)
        {
            if (attackType < 0 || attackType >= AttackType::EnumSize || table.isEmpty)
            {
                return nullptr;
            }
            // The bands go from near to far and the first one holding anything decides. A target
            // of the least liked armour at 4000 is therefore taken before one of the best armour
            // at 6000.
            for (auto& band : table.lists)
            {
                CandidateList* found = nullptr;
                for (int rank = 0; rank < ArmorType::EnumSize && found == nullptr; ++rank)
                {
                    // Rank 0 is the armour this attack type likes best; the first rank with a
                    // non-empty list wins.
                    const int armor = constants.GetPreferredArmorType(AttackType::Enum(attackType), rank);
                    if (armor >= 0 && armor < ArmorType::EnumSize && !band[size_t(armor)].empty())
                    {
                        found = &band[size_t(armor)];
                    }
                }
                // Catches armour types the ranking does not name; without this a band holding only
                // such targets would be passed over.
                for (int armor = 0; armor < ArmorType::EnumSize && found == nullptr; ++armor)
                {
                    if (!band[size_t(armor)].empty())
                    {
                        found = &band[size_t(armor)];
                    }
                }
                if (found != nullptr)
                {
                    return PickFromList(*found, nearest, focusFire);
                }
            }
            return nullptr;
        }

        // The part of the threat test that only the entity's kind decides.
        bool IsThreatByKind(const Entity& entity, bool isSquad, bool isMine, const IPlanetModule* module)
        {
            // These two need no definition to be read, so they are answered first.
            if (isSquad || isMine)
            {
                return true;
            }
            const IPlanetModuleDefinition* moduleDef = module != nullptr ? module->GetPlanetModuleDefinition() : nullptr;
            if (moduleDef != nullptr)
            {
                // Modules count by role, because these roles matter in a fight even when the
                // module has no weapon of its own.
                const PlanetModuleRoleType::Enum role = moduleDef->planetModuleRoleType;
                if (role == PlanetModuleRoleType::SHIELDGENERATOR || role == PlanetModuleRoleType::REPAIRPLATFORM ||
                    role == PlanetModuleRoleType::SPACEMINE)
                {
                    return true;
                }
            }
            return IsFrigateWithRole(FrigateRoleType::AntiModule)(&entity);
        }

        TargetMakeUp MakeUpOf(const Entity* entity)
        {
            TargetMakeUp makeUp;
            // The list gives const entities while targets are held as changeable ones; nothing is
            // altered here.
            makeUp.entity = const_cast<Entity*>(entity);
            if (entity == nullptr)
            {
                // The empty result keeps its place in the list, and the scan skips it by its null
                // entity.
                return makeUp;
            }
            makeUp.spatial = entity->GetISpatialPtr();
            makeUp.damage = entity->GetIDamagePtr();
            makeUp.squad = entity->GetISquadPtr();
            makeUp.buffs = entity->GetIBuffContainerPtr();
            makeUp.owned = entity->GetIPlayerOwnedPtr();
            makeUp.weapons = entity->GetIWeaponOwnerPtr();
            makeUp.squadOwner = entity->GetISquadOwnerPtr();
            makeUp.module = entity->GetIPlanetModulePtr();
            const IDamageDef* damageDef = makeUp.damage != nullptr ? makeUp.damage->GetDamageDefinition() : nullptr;
            makeUp.armor = damageDef != nullptr ? damageDef->armorType : ArmorType::Invalid;
            makeUp.strikeCraft = makeUp.squad != nullptr || entity->GetIFighterPtr() != nullptr;
            makeUp.structure = makeUp.module != nullptr || entity->GetIStarBasePtr() != nullptr;
            makeUp.mine = IsSpaceMine(entity);
            // Must stay last, because it reads the squad, mine and module answers filled in above.
            makeUp.threatByKind = IsThreatByKind(*entity, makeUp.squad != nullptr, makeUp.mine, makeUp.module);
            return makeUp;
        }

        // IsThreat with the entity's make-up known.
        bool IsThreatWithMakeUp(const TargetMakeUp& makeUp)
        {
            if (makeUp.threatByKind || (makeUp.weapons != nullptr && makeUp.weapons->GetTotalDamagePerSecond() > 0.0f))
            {
                return true;
            }
            // Something that carries squads is a threat while it has any, even without a weapon of
            // its own.
            return makeUp.squadOwner != nullptr && makeUp.squadOwner->HasSquads();
        }

        // IsAntiStructureUnit and IsAntiMineUnit of a unit known to pass CanEntityAttack.
        bool IsAntiStructureKind(const Entity* entity)
        {
            // For a frigate the role alone decides and its attack type is not asked. Everything
            // else goes by attack type.
            if (entity->GetIFrigatePtr() != nullptr)
            {
                return IsFrigateWithRole(FrigateRoleType::AntiModule)(entity);
            }
            return PrimaryAttackTypeOf(entity) == AttackType::ANTIMODULE;
        }

        bool IsAntiMineKind(const Entity* entity)
        {
            return IsFrigateWithRole(FrigateRoleType::AntiMine)(entity) ||
                   IsFrigateWithRole(FrigateRoleType::AntiFighter)(entity);
        }

        bool HasArmorMatch(const Entity* owner, const Entity* target, bool isThreat)
        {
            const int attackType = PrimaryAttackTypeOf(owner);
            // A non-threat never matches, whatever its armour. The range test also keeps -1 from
            // being cast to an attack type.
            if (!isThreat || attackType < 0 || attackType >= AttackType::EnumSize)
            {
                return false;
            }
            return IDamage::GetEntityArmorType(target) ==
                   ConstantsOf(owner).GetPreferredArmorType(AttackType::Enum(attackType), 0);
        }
    }

    const char16_t* CanAttackTargetStatus::GetMessageName(int status)
    {
        switch (status)
        {
        case CannotBeDamaged:
            return u"AttackTargetInvalidAsNotDamagableDueToBuffs";
        case NotEnemy:
            return u"AttackTargetInvalidAsNotEnemy";
        case CantFireAtFighters:
            return u"AttackTargetInvalidAsCantFireAtFighters";
        case CantMoveAndNotInRange:
            return u"AttackTargetInvalidAsCantMoveAndTargetNotInRange";
        case CantMoveToTarget:
            return u"AttackTargetInvalidAsCantMoveToTarget";
        case CanOnlyAttackStructures:
            return u"AttackTargetInvalidAsCanOnlyAttackStructures";
        case CanAttack:
            // Null means there is nothing to report. The statuses without a case of their own,
            // such as a dead target or an empty squad, get the general text.
            return nullptr;
        default:
            return u"AttackTargetInvalidWithNoReason";
        }
    }

    // Unit and target classes.

    bool HasAntiFighterWeapons(const Entity* entity)
    {
        // From here on the parameter stands for the arms: for a squad that is the reference
        // fighter, not the squad itself.
        entity = ArmsOf(entity);
        const IWeaponOwner* weapons = entity != nullptr ? entity->GetIWeaponOwnerPtr() : nullptr;
        const IWeaponOwnerDefinition* def = weapons != nullptr ? weapons->GetWeaponOwnerDefinition() : nullptr;
        return def != nullptr && def->m_HasWeaponThatCanFireAtFighters;
    }

    // A frigate needs the role, and anything else needs one of the two light attack types. In both
    // cases it must be able to attack now and have a weapon that may fire at fighters, so a
    // general warship with a few such guns does not count.
    bool IsAntiFighterUnit(const Entity* entity)
    {
        if (!CanEntityAttack(entity) || !HasAntiFighterWeapons(entity))
        {
            return false;
        }
        if (entity->GetIFrigatePtr() != nullptr)
        {
            return IsFrigateWithRole(FrigateRoleType::AntiFighter)(entity);
        }
        const int attackType = PrimaryAttackTypeOf(entity);
        return attackType == AttackType::ANTIVERYLIGHT || attackType == AttackType::ANTILIGHT;
    }

    bool IsAntiStructureUnit(const Entity* entity)
    {
        return CanEntityAttack(entity) && IsAntiStructureKind(entity);
    }

    bool IsAntiMineUnit(const Entity* entity)
    {
        return CanEntityAttack(entity) && IsAntiMineKind(entity);
    }

    bool IsStrikeCraft(const Entity* entity)
    {
        return entity != nullptr && (entity->GetISquadPtr() != nullptr || entity->GetIFighterPtr() != nullptr);
    }

    bool IsStructure(const Entity* entity)
    {
        return entity != nullptr && (entity->GetIPlanetModulePtr() != nullptr || entity->GetIStarBasePtr() != nullptr);
    }

    // Looks up the whole make-up for one question. A scan keeps the make-ups instead and asks
    // IsThreatWithMakeUp directly.
    bool IsThreat(const Entity* entity)
    {
        if (entity == nullptr)
        {
            return false;
        }
        return IsThreatWithMakeUp(MakeUpOf(entity));
    }

    bool CanEntityAttack(const Entity* entity)
    {
        const IAttacker* attacker = entity != nullptr ? entity->GetIAttackerPtr() : nullptr;
        if (attacker == nullptr || attacker->GetPrimaryAttackType() == -1)
        {
            return false;
        }
        const IWeaponOwner* weapons = entity->GetIWeaponOwnerPtr();
        // An entity without a weapon part of its own passes, such as a squad whose weapons sit on
        // its fighters. The attack type tested above has already shown that arms exist. With a
        // weapon part at least one weapon must be usable.
        return weapons == nullptr || weapons->HasUsableWeapon();
    }

    // The attacker.

    IAttacker::IAttacker(Entity* owner, const IAttackerDefinition* definition, bool canMoveToAttack)
        : m_owner(owner)
        , m_pDefinition(definition)
        , m_canMoveToAttack(canMoveToAttack)
        , m_autoAttackRange(canMoveToAttack && definition != nullptr ? definition->defaultAutoAttackRange
                                                                     : AutoAttackRange::None)
        , m_autoAttackEnabled(definition != nullptr && definition->defaultAutoAttackOn)
    {
        // The timer runs from the start, so the first timed evaluation comes one interval later. A
        // missing target does not wait for it: UpdateTargets searches at once when it has none.
        m_EvalTargetsTimer.Start();
    }

    IAttacker::~IAttacker() = default;

    // Read from the definition of the arms, so a squad answers with its fighters' type. -1 stands
    // for a missing part or definition and makes CanEntityAttack false.
    int IAttacker::GetPrimaryAttackType() const
    {
        const Entity* armed = ArmsOf(m_owner);
        const IWeaponOwner* weapons = armed != nullptr ? armed->GetIWeaponOwnerPtr() : nullptr;
        const IWeaponOwnerDefinition* def = weapons != nullptr ? weapons->GetWeaponOwnerDefinition() : nullptr;
        return def != nullptr ? int(def->m_PrimaryAttackType) : -1;
    }

    Entity* IAttacker::GetSquadFighter(const Entity* squad, int k)
    {
        const ISquad* part = squad != nullptr ? squad->GetISquadPtr() : nullptr;
        const int count = part != nullptr ? part->GetFighters().Size() : 0;
        if (count == 0)
        {
            return nullptr;
        }
        // Wraps any k into the list, negative ones too: with 5 fighters, 7 gives index 2 and -1
        // gives index 4. The second remainder is needed because C++ lets the first one be
        // negative.
        int index = ((k % count) + count) % count;
        for (Entity* fighter : part->GetFighters())
        {
            // The list is walked because the fighter is picked by position; the countdown reaches
            // 0 at the wanted one.
            if (index-- == 0)
            {
                return fighter;
            }
        }
        return nullptr;
    }

    // Has an effect only when the owner is a squad. The target setters call it after each change,
    // so that the fighters do not go on with a target the squad has dropped.
    void IAttacker::PropagateTargetToFighters()
    {
        const ISquad* squad = m_owner != nullptr ? m_owner->GetISquadPtr() : nullptr;
        if (squad == nullptr)
        {
            return;
        }
        for (Entity* fighter : squad->GetFighters())
        {
            if (IAttacker* attacker = fighter->GetIAttackerPtr())
            {
                attacker->UpdateFighterTarget();
            }
        }
    }

    void IAttacker::UpdateFighterTarget()
    {
        const IFighter* fighter = m_owner != nullptr ? m_owner->GetIFighterPtr() : nullptr;
        const Entity* squad = fighter != nullptr ? fighter->GetSquad() : nullptr;
        const IAttacker* squadAttacker = squad != nullptr ? squad->GetIAttackerPtr() : nullptr;
        Entity* target = squadAttacker != nullptr ? squadAttacker->GetMainTarget() : nullptr;
        // A squad cannot be shot at as such, so the fighter needs one of the enemy squad's
        // fighters as its own target.
        if (const ISquad* targetSquad = target != nullptr ? target->GetISquadPtr() : nullptr)
        {
            Entity* own = GetMainTarget();
            // The present target is kept while it belongs to the enemy squad. Without this test
            // every update would draw again and the fighter would keep switching.
            if (own == nullptr || !targetSquad->GetFighters().Contains(own))
            {
                const int count = targetSquad->GetFighters().Size();
                // An empty enemy squad gives no target, and no number is drawn for it.
                own = count > 0 ? GetSquadFighter(target, g_Core.GetDeterministicRandomStream().RandomIndex(count))
                                : nullptr;
            }
            target = own;
        }
        // Checked after the choice, because the fighter picked may be on its way out even when its
        // squad is not.
        if (target != nullptr && !IsSafeToAttachTarget(target))
        {
            target = nullptr;
        }
        // The squad's choice stands for the fighter even without its own auto-attack.
        if (target != m_owner)
        {
            // Stored directly: SetAITarget would report a fighter whose own auto-attack is off. A
            // null target clears the old one.
            m_aiTarget = target;
            NoteTarget(target);
        }
    }

    Entity* IAttacker::GetMainTarget() const
    {
        // A taunt overrides everything, then comes the player's target, and the automatic choice
        // is used only when neither is set.
        if (m_tauntTarget != nullptr)
        {
            return m_tauntTarget;
        }
        return m_UserTarget != nullptr ? m_UserTarget : m_aiTarget;
    }

    // Guards every attachment. The target must have damage or be a squad, the owner must be alive,
    // and the target must not be in the middle of its release; a pointer kept past that would
    // dangle. A target without a galaxy passes the last test.
    bool IAttacker::IsSafeToAttachTarget(const Entity* target) const
    {
        if (target == nullptr || (target->GetIDamagePtr() == nullptr && target->GetISquadPtr() == nullptr))
        {
            return false;
        }
        if (IDamage::IsEntityDead(m_owner))
        {
            return false;
        }
        const Galaxy* galaxy = target->GetGalaxy();
        return galaxy == nullptr || !galaxy->IsEntityBeingReleased(*target);
    }

    void IAttacker::SetUserTarget(Entity* target)
    {
        if (target == nullptr)
        {
            // Clearing still goes on to the refresh below, which lets the automatic choice take
            // over at once.
            m_UserTarget = nullptr;
        }
        else
        {
            VerifyText(target != m_owner, u"target != m_owner");
            // This check decides whether the target is stored, while the one above only reports. A
            // refused target leaves the previous one in place.
            if (VerifyText(IsSafeToAttachTarget(target), u"IsSafeToAttachTarget(target)"))
            {
                m_UserTarget = target;
                NoteTarget(target);
            }
        }
        const Galaxy* galaxy = m_owner != nullptr ? m_owner->GetGalaxy() : nullptr;
        // While a galaxy is still being set up, or once the owner is dead, the target is only
        // stored and nothing is searched or fired.
        if (galaxy != nullptr && galaxy->IsStartedUp() && !IDamage::IsEntityDead(m_owner))
        {
            // Refreshing may find that the new target cannot be attacked and call
            // SetUserTarget(nullptr), which refreshes again inside this one. That ends there,
            // because the inner refresh has no user target left to drop.
            RefreshTargets();
            PropagateTargetToFighters();
        }
    }

    // Of the checks on a new target only the last decides. The earlier ones report and let it
    // pass, so the caller is expected to have asked them. The fighters are told in every case,
    // also when the target was refused.
    void IAttacker::SetAITarget(Entity* target)
    {
        if (target == nullptr)
        {
            m_aiTarget = nullptr;
            PropagateTargetToFighters();
            return;
        }
        VerifyText(IsAutoAttackEnabled(UISimulationContext::Simulation),
                   u"IsAutoAttackEnabled(UISimulationContext::Simulation)");
        VerifyText(target != m_owner, u"target != m_owner");
        // Without an owning player there is no enemy to check: the check is skipped.
        if (const IPlayer* player = OwnerPlayerOf(m_owner))
        {
            VerifyText(player->IsEnemy(IPlayerOwned::GetEntityPlayerOwnerIndex(target)),
                       u"m_owner->GetIPlayerOwnedPtr()->GetPlayer()->GetIPlayerPtr()->IsEnemy(target)");
        }
        if (VerifyText(IsSafeToAttachTarget(target), u"IsSafeToAttachTarget(target)"))
        {
            m_aiTarget = target;
            NoteTarget(target);
        }
        PropagateTargetToFighters();
    }

    // Takes an enemy like SetAITarget, but does not ask for auto-attack to be on: a taunt works on
    // a unit that would otherwise hold its fire. RefreshTargets ends the taunt when its buff or
    // the shared gravity well is gone.
    void IAttacker::SetTauntTarget(Entity* target)
    {
        if (target == nullptr)
        {
            m_tauntTarget = nullptr;
            PropagateTargetToFighters();
            return;
        }
        VerifyText(target != m_owner, u"target != m_owner");
        if (const IPlayer* player = OwnerPlayerOf(m_owner))
        {
            VerifyText(player->IsEnemy(IPlayerOwned::GetEntityPlayerOwnerIndex(target)),
                       u"m_owner->GetIPlayerOwnedPtr()->GetPlayer()->GetIPlayerPtr()->IsEnemy(target)");
        }
        if (VerifyText(IsSafeToAttachTarget(target), u"IsSafeToAttachTarget(target)"))
        {
            m_tauntTarget = target;
            NoteTarget(target);
        }
        PropagateTargetToFighters();
    }

    // Lets go of an entity wherever it is held. Given the owner itself, it drops all targets
    // instead.
    void IAttacker::RemoveTarget(Entity* entity)
    {
        if (entity == nullptr)
        {
            return;
        }
        // The owner is leaving, so everything it holds is given up.
        if (entity == m_owner)
        {
            // Cleared directly, because SetUserTarget would refresh without the release test made
            // below.
            m_UserTarget = nullptr;
            const Galaxy* galaxy = m_owner->GetGalaxy();
            // An owner on its way out keeps no target: a refresh before the
            // clearing below would try to attach ones released in the same flush.
            if (galaxy != nullptr && galaxy->IsStartedUp() && !IDamage::IsEntityDead(m_owner) &&
                !galaxy->IsEntityBeingReleased(*m_owner))
            {
                RefreshTargets();
                PropagateTargetToFighters();
            }
            // The refresh above may have filled the banks and the automatic target again, so they
            // are cleared after it and not before.
            for (BankTargetList& bank : m_BankTargets)
            {
                bank.Clear();
            }
            m_aiTarget = nullptr;
            PropagateTargetToFighters();
            m_tauntTarget = nullptr;
            PropagateTargetToFighters();
            return;
        }
        if (m_UserTarget == entity)
        {
            // Goes before the sweep of the banks: clearing the player's target refreshes, and that
            // refresh may put entities back into the banks.
            SetUserTarget(nullptr);
        }
        for (int bank = 0; bank < WeaponBank::EnumSize; ++bank)
        {
            // Repeats until the bank no longer contains the entity, so duplicates cannot survive;
            // the check below confirms it.
            while (m_BankTargets[bank].Contains(entity))
            {
                m_BankTargets[bank].Remove(entity);
            }
            VerifyText(!DoesBankHaveTarget(entity, bank),
                       u"!DoesBankHaveTarget(target, static_cast< WeaponBank::Enum >(iBank))");
        }
        if (m_aiTarget == entity)
        {
            m_aiTarget = nullptr;
            PropagateTargetToFighters();
        }
        if (m_tauntTarget == entity)
        {
            m_tauntTarget = nullptr;
            PropagateTargetToFighters();
        }
    }

    // Counts every place that keeps a pointer: the three single targets and the banks. A new kind
    // of target has to be added here and in RemoveTarget, or it would be overlooked.
    bool IAttacker::HoldsTarget(const Entity* entity) const
    {
        if (entity == nullptr)
        {
            return false;
        }
        if (m_UserTarget == entity || m_aiTarget == entity || m_tauntTarget == entity)
        {
            return true;
        }
        for (int bank = 0; bank < WeaponBank::EnumSize; ++bank)
        {
            if (DoesBankHaveTarget(entity, bank))
            {
                return true;
            }
        }
        return false;
    }

    // Called wherever a target is attached during play, so a new way to attach one has to call it
    // too.
    void IAttacker::NoteTarget(const Entity* target)
    {
        if (m_owner != nullptr)
        {
            AttackSystem::NoteTarget(*m_owner, target);
        }
    }

    void IAttacker::ValidateEnemyTargets()
    {
        const IPlayer* player = OwnerPlayerOf(m_owner);
        if (player == nullptr)
        {
            return;
        }
        // A copy taken first, because RemoveTarget changes these members while the loop runs and
        // may choose new targets. An entity held in two of the places is simply removed twice, the
        // second time without effect.
        Entity* const targets[] = {m_UserTarget, m_aiTarget, m_tauntTarget};
        for (Entity* target : targets)
        {
            if (target != nullptr && !player->IsEnemy(IPlayerOwned::GetEntityPlayerOwnerIndex(target)))
            {
                // Going through RemoveTarget also takes the former enemy out of the banks.
                RemoveTarget(target);
            }
        }
    }

    // The members are cleared directly: SetUserTarget(nullptr) would refresh, and the unit could
    // pick up new targets in the well it is leaving.
    void IAttacker::ClearTargetsForJump()
    {
        m_UserTarget = nullptr;
        m_aiTarget = nullptr;
        m_tauntTarget = nullptr;
        for (BankTargetList& bank : m_BankTargets)
        {
            bank.Clear();
        }
        PropagateTargetToFighters();
    }

    void IAttacker::RefreshTargets()
    {
        // Comes before the test whether the unit can attack, so a taunt also lapses on a unit that
        // has no usable weapon at the moment.
        if (m_tauntTarget != nullptr)
        {
            const IBuffContainer* buffs = m_owner->GetIBuffContainerPtr();
            if (buffs == nullptr || !buffs->IsBoolModifierOn(BuffEntityBoolModifierType::HasTauntTarget) ||
                GravityWellOf(m_owner) != GravityWellOf(m_tauntTarget))
            {
                m_tauntTarget = nullptr;
            }
        }
        if (!CanEntityAttack(m_owner))
        {
            // A unit that cannot attack keeps its targets as they are; they are neither searched
            // again nor cleared here.
            return;
        }
        const auto refresh = [this](EntityList& candidates)
        {
            // Between Start and Stop the status context, attack range and bank figures are looked
            // up once and reused, which holds only while nothing changes the owner's weapons.
            m_RefreshContext.Start(&candidates);
            // Records listed by an earlier search must not pass for this refresh's candidates when
            // no search lists any.
            Scratch().candidatesOwner = nullptr;
            UpdateTargets(&candidates);
            // Follows UpdateTargets, because the banks are filled from the main target and the
            // candidates it settled.
            AssignTargets(candidates);
            m_RefreshContext.Stop();
        };
        SearchScratch& scratch = Scratch();
        if (scratch.refreshDepth >= REFRESH_LIST_DEPTH)
        {
            EntityList candidates;
            refresh(candidates);
            return;
        }
        // The array never changes size, so this reference stays good while nested refreshes borrow
        // the other lists.
        EntityList& candidates = scratch.refreshCandidates[size_t(scratch.refreshDepth)];
        ++scratch.refreshDepth;
        refresh(candidates);
        // Left empty for the next borrower: UpdateTargets gathers candidates only into an empty
        // list.
        candidates.Clear();
        --scratch.refreshDepth;
    }

    bool IAttacker::IsAutoAttackApplied() const
    {
        // Reads the setting itself, without the pending values that IsAutoAttackEnabled may take
        // into account.
        return AttackDebugSwitches::IsAutoAttackAllowed(m_owner) && (m_autoAttackEnabled || IsAutoAttackForced());
    }

    void IAttacker::UpdateTargets(EntityList* candidates)
    {
        if (m_UserTarget != nullptr && !CanAttackTarget(m_UserTarget))
        {
            // A player's target that can no longer be attacked is dropped. This runs a whole
            // refresh inside the present one, and the code below then works with whatever targets
            // that left.
            SetUserTarget(nullptr);
        }
        Entity* candidate = GetMainTarget();
        bool evaluated = false;
        bool scanned = false;
        // Nothing here changes the owner's evaluation interval: one look-up serves both tests.
        float interval = -1.0f;
        // The timer is read anew on each call, so after a restart the answer turns to no until
        // another interval has passed.
        auto evaluationDue = [&]
        {
            if (interval < 0.0f)
            {
                interval = GetTargetEvaluationInterval();
            }
            return m_EvalTargetsTimer.GetElapsedTime() > interval;
        };
        // A player's target is never replaced by a search; the automatic choice works only while
        // there is none.
        if (m_UserTarget == nullptr && IsAutoAttackEnabled(UISimulationContext::Simulation))
        {
            // Enough damage is already on its way to kill it, so more fire would be wasted: look
            // for another.
            if (candidate != nullptr && IsDoomed(candidate))
            {
                candidate = nullptr;
            }
            bool replace = candidate == nullptr;
            if (evaluationDue())
            {
                // A preferred target is kept without a search. So is a planet bomber while the
                // unit defends a friendly planet, even if its armour does not suit the unit's
                // weapons.
                if (candidate != nullptr && !IsTargetPreferred(candidate) &&
                    !(IsDefendingFriendlyPlanet() && CanBombPlanets(candidate)))
                {
                    replace = true;
                }
                m_EvalTargetsTimer.Start();
                // Remembered because the timer has just been restarted and would say "not due"
                // when the candidates are gathered below.
                evaluated = true;
            }
            if (replace)
            {
                // No list is given, so only the one best target is wanted; the records stay in the
                // scratch for a second choice.
                Entity* found = FindTargetInGravityWell(nullptr, false);
                scanned = true;
                // A present target that was merely not preferred gives way only to a preferred
                // one. Otherwise two equally poor targets could take turns at each evaluation.
                if (candidate == nullptr || (found != nullptr && IsTargetPreferred(found)))
                {
                    candidate = found;
                }
            }
        }
        const bool autoAttack = IsAutoAttackApplied();
        const bool attackable = autoAttack && candidate != nullptr && CanAttackTarget(candidate);
        if (attackable && m_RefreshContext.active)
        {
            // Remembered so that AddMainTargetToBanks need not repeat the status test in this
            // refresh.
            m_RefreshContext.attackable = candidate;
        }
        if (attackable && GravityWellOf(candidate) == GravityWellOf(m_owner) &&
            IsInRange(candidate, CurrentAttackRange()))
        {
            // A player's target also comes this way: while it is in range it becomes the automatic
            // target as well. An unchanged target is not set again, which spares the fighters
            // another update.
            if (candidate != m_aiTarget)
            {
                SetAITarget(candidate);
            }
        }
        else if (m_aiTarget != nullptr)
        {
            // The target is out of range, in another well or not attackable. The player's own
            // target stays where it is and is not touched by this.
            SetAITarget(nullptr);
        }
        // Candidates are gathered only for units that look for bank targets of their own, that may
        // fire without orders or have a player's target, and that have weapons. A list already
        // filled is left as it is.
        if ((!autoAttack && m_UserTarget == nullptr) || !UsesBankTargetSearch() || candidates == nullptr ||
            !candidates->IsEmpty() || m_owner->GetIWeaponOwnerPtr() == nullptr)
        {
            return;
        }
        // Either the evaluation above has just taken place or its time has come now; in both cases
        // the whole well is looked at for the banks.
        if (evaluated || evaluationDue())
        {
            // Nothing between the two searches changes what the scan found.
            FindTargetInGravityWell(candidates, scanned);
            // Restarted here too, since the timer may have been due without an evaluation, as
            // happens when the player has set a target.
            m_EvalTargetsTimer.Start();
            return;
        }
        // As IsInRange, with the reach and where it is measured from worked out once.
        const float reach = GetAutoAttackDistance() + CurrentAttackRange();
        const GalaxyPosition rangeOrigin = RangeOrigin(*m_owner, m_canMoveToAttack);
        const StatusContext context = CurrentStatusContext();
        // One offset per target serves the status, the range test and the
        // bank assignment that follows; its records go with the list.
        SearchScratch& scratch = Scratch();
        // Between evaluations the banks' own targets are checked again instead of searching the
        // well, which is far cheaper.
        scratch.listed.clear();
        const ISpatial* ownSpatial = m_owner->GetISpatialPtr();
        // The refresh's own list is read only by its bank assignment, which
        // walks the records instead: a target already listed is looked for
        // among the records too.
        const bool inRecordsOnly = m_RefreshContext.active && candidates == m_RefreshContext.candidates;
        const auto isListed = [&scratch](const Entity* target) {
            return std::any_of(scratch.listed.begin(), scratch.listed.end(),
                               [target](const ScannedEntity& record) { return record.entity == target; });
        };
        for (const BankTargetList& bank : m_BankTargets)
        {
            for (Entity* target : bank)
            {
                // One entity may sit in several banks; it is listed once.
                if (target == nullptr || isListed(target))
                {
                    continue;
                }
                const ISpatial* spatial = target->GetISpatialPtr();
                const float radius = spatial != nullptr ? spatial->GetRadius() : 0.0f;
                // Starts out zeroed; the fields that only the choice between tables reads keep
                // that value.
                ScannedEntity record{};
                record.entity = target;
                record.radius = radius;
                record.isSquad = target->GetISquadPtr() != nullptr;
                // Set in advance: a target that fails the status test below is skipped, so no
                // record is kept with a false claim.
                record.statusChecked = true;
                record.hasOffset = spatial != nullptr && ownSpatial != nullptr;
                float centreDistance = 0.0f;
                float surfaceDistance = -1.0f;
                if (record.hasOffset)
                {
                    // GetEntityDistance's offset, from the target, negated.
                    const Vector3 toOwner = spatial->GetPosition().GetVectorTo(ownSpatial->GetPosition());
                    centreDistance = toOwner.GetLength();
                    record.offset = -toOwner;
                    record.offsetLength = centreDistance;
                    // Both radii come off in two steps, in the same order as in
                    // PassesRangeTestAgain, to get the same rounding.
                    surfaceDistance = centreDistance - ownSpatial->GetRadius();
                    surfaceDistance -= radius;
                }
                // A surface distance below 0 is measured again: the status takes only 0 or more as given.
                if (GetCanAttackTargetStatus(context, target, surfaceDistance >= 0.0f ? surfaceDistance : -1.0f) != 0)
                {
                    continue;
                }
                if (!record.hasOffset)
                {
                    centreDistance = GetEntityDistance(*m_owner, *target, false);
                }
                const float rangeDistance =
                    m_canMoveToAttack ? GetEntityDistanceToPosition(*target, rangeOrigin, false) : centreDistance;
                // Only the target's radius is taken off here, not the owner's. With a reach of
                // 8000, a target of radius 400 still counts at a centre distance of 8300, since
                // 7900 is left.
                if (rangeDistance - radius <= reach)
                {
                    if (!inRecordsOnly)
                    {
                        candidates->PushBack(target);
                    }
                    // Stored by value, and the vector may move as it grows; pointers to the
                    // records are therefore taken only after the loop.
                    scratch.listed.push_back(record);
                }
            }
        }
        if (m_RefreshContext.active)
        {
            m_RefreshContext.candidatesInRecords = inRecordsOnly;
            scratch.candidatesOwner = this;
            // The two lists are about to describe the bank targets and no longer the scan, so a
            // later choice must not reuse them.
            scratch.listsHoldScan = false;
            scratch.frontCandidates.clear();
            scratch.backCandidates.clear();
            for (const ScannedEntity& record : scratch.listed)
            {
                scratch.backCandidates.push_back(&record);
            }
        }
    }

    bool IAttacker::IsOwnedBy(int playerIndex) const
    {
        // A negative acting index owns nothing; without this test it could match a unit whose own
        // owner index is negative.
        return playerIndex >= 0 && IPlayerOwned::GetEntityPlayerOwnerIndex(m_owner) == playerIndex;
    }

    bool IAttacker::IsAutoAttackEnabled(UISimulationContext::Enum context) const
    {
        // The debug switches outrank even a forced auto-attack.
        if (!AttackDebugSwitches::IsAutoAttackAllowed(m_owner))
        {
            return false;
        }
        if (IsAutoAttackForced())
        {
            return true;
        }
        // The context decides whether settings still pending count or only the one in force.
        return m_PendingAutoAttackEnabled.InContext(m_autoAttackEnabled, context);
    }

    bool IAttacker::IsAutoAttackForced() const
    {
        // Asked twice in every refresh: the role, rarely held, goes first.
        if (!IsFrigateWithRole(FrigateRoleType::AntiMine)(m_owner) || OwnerPlayerOf(m_owner) == nullptr)
        {
            return false;
        }
        const Entity* mainTarget = GetMainTarget();
        // An anti-mine frigate already on a mine stays on it, whatever its setting says.
        if (mainTarget != nullptr && IsSpaceMine(mainTarget))
        {
            return true;
        }
        const IOrder* orders = m_owner->GetIOrderPtr();
        const IOrder::OrderSegment* first = orders != nullptr ? orders->GetFirstOrderSegment() : nullptr;
        // The same goes for a first order that aims at a mine.
        if (first != nullptr && first->m_target != nullptr && IsSpaceMine(first->m_target))
        {
            return true;
        }
        // Mines reported in the well, unless the frigate explores (by order
        // or on a computer player's Explore mission): an explorer passes them.
        const IMissionRosterMember* roster = m_owner->GetIMissionRosterMemberPtr();
        // Tested after the two mine tests, so an explorer that was sent at a mine, or has one as
        // its target, is still forced.
        if ((first != nullptr && first->m_order == Order::EXPLORE) ||
            (roster != nullptr && roster->GetMissionType() == MissionType::Explore))
        {
            return false;
        }
        const Entity* well = GravityWellOf(m_owner);
        const IOrbitBody* body = well != nullptr ? well->GetIOrbitBodyPtr() : nullptr;
        const PlayerOrbitBodyInfo* info =
            body != nullptr ? body->GetConstPlayerOrbitBodyInfo(IPlayerOwned::GetEntityPlayerOwnerIndex(m_owner)) : nullptr;
        // Uses what the player last detected in the well, not what is really there, so undetected
        // mines do not give themselves away.
        return info != nullptr && info->GetLastDetectedFleetInfoOfEnemyEntities().HasMines();
    }

    bool IAttacker::SetAutoAttackEnabled(int actingPlayerIndex, bool enabled)
    {
        // Only the unit's owner may change the setting. A refused call leaves the pending values
        // alone.
        if (!IsOwnedBy(actingPlayerIndex))
        {
            return false;
        }
        // One pending value goes with each accepted change, so that the list does not keep
        // overriding the setting now in force.
        m_PendingAutoAttackEnabled.RemoveOldest();
        m_autoAttackEnabled = enabled;
        return true;
    }

    bool IAttacker::SetAutoAttackRange(int actingPlayerIndex, int range)
    {
        // Ownership is tested first, so a stranger's call is refused silently while an owner's
        // impossible range is reported.
        if (!IsOwnedBy(actingPlayerIndex) ||
            !VerifyText(range > AutoAttackRange::Invalid && range < AutoAttackRange::EnumSize,
                        u"autoAttackRange > AutoAttackRange::Invalid && autoAttackRange < AutoAttackRange::EnumSize"))
        {
            return false;
        }
        m_PendingAutoAttackRanges.RemoveOldest();
        AdoptAutoAttackRange(AutoAttackRange::Enum(range));
        return true;
    }

    // Sets the range without asking who wants it; the checks are up to the caller.
    void IAttacker::AdoptAutoAttackRange(AutoAttackRange::Enum range)
    {
        m_autoAttackRange = range;
        if (Galaxy* galaxy = m_owner->GetGalaxy())
        {
            galaxy->GetSelectionNotices().RefreshActionGrid();
        }
        // A unit on its own returns to where it stands now; a follower returns to its leader.
        IOrder* orders = m_owner->GetIOrderPtr();
        if (orders != nullptr && !IFleetMember::IsEntityFollower(m_owner))
        {
            // Renews the place the unit goes back to, so that the wider or narrower range is not
            // applied around an outdated one.
            orders->CacheCurrentOrbitBody();
        }
    }

    // How far beyond its weapons the unit looks for targets. For a fleet follower the fleet's
    // cohesion range replaces its own setting, so that members do not stray from their leader.
    float IAttacker::GetAutoAttackDistance() const
    {
        if (IFleetMember::IsEntityFollower(m_owner))
        {
            const IFleetMember* member = m_owner->GetIFleetMemberPtr();
            const IFleet* fleet = member->GetFleet() != nullptr ? member->GetFleet()->GetIFleetPtr() : nullptr;
            if (fleet != nullptr)
            {
                return GetCohesionRangeDistance(fleet->GetCohesionRange());
            }
        }
        switch (m_autoAttackRange)
        {
        case AutoAttackRange::LocalArea:
            return LOCAL_AREA_DISTANCE;
        case AutoAttackRange::GravityWell:
            // Callers add the attack range to this. The sum stays at the greatest float, because a
            // few thousand is lost in rounding at that size, so it does not overflow.
            return std::numeric_limits<float>::max();
        default:
            // Nothing beyond the weapons' own range.
            return 0.0f;
        }
    }

    float IAttacker::GetAttackRange() const
    {
        const Entity* armed = ArmsOf(m_owner);
        const IWeaponOwner* weapons = armed != nullptr ? armed->GetIWeaponOwnerPtr() : nullptr;
        // Having no arms is reported and gives 0. Code that may meet such an owner asks for the
        // weapon part first, as ScanForTargets does.
        if (!VerifyText(weapons != nullptr, u"false"))
        {
            return 0.0f;
        }
        return weapons->GetRange();
    }

    float IAttacker::GetTargetEvaluationInterval() const
    {
        // A refresh is under way only for an owner that passed CanEntityAttack.
        const bool quick = HasAntiFighterWeapons(m_owner) ||
                           ((m_RefreshContext.active || CanEntityAttack(m_owner)) && IsAntiMineKind(m_owner));
        // Units that hunt small, fast targets or mines look again after 1, the rest after 5, which
        // keeps the number of searches down.
        return quick ? 1.0f : 5.0f;
    }

    // Asks all weapons about the main target, taunt included; a unit without target or weapons
    // cannot.
    bool IAttacker::CanFireAtMainTarget() const
    {
        const Entity* target = GetMainTarget();
        const IWeaponOwner* weapons = m_owner->GetIWeaponOwnerPtr();
        return target != nullptr && weapons != nullptr && weapons->CanAnyWeaponFireAt(target);
    }

    // Any one of three signs is enough, asked in turn: damage taken recently, a weapon cooling
    // down after a shot, or a planet being bombed. A unit that only holds a target does not count
    // as fighting.
    bool IAttacker::IsInCombat() const
    {
        const IDamage* damage = m_owner != nullptr ? m_owner->GetIDamagePtr() : nullptr;
        if (damage != nullptr && damage->WasRecentlyDamaged())
        {
            return true;
        }
        const IWeaponOwner* weapons = m_owner != nullptr ? m_owner->GetIWeaponOwnerPtr() : nullptr;
        if (weapons != nullptr && weapons->IsAnyWeaponCoolingDown())
        {
            return true;
        }
        const IBombPlanet* bomber = m_owner != nullptr ? m_owner->GetIBombPlanetPtr() : nullptr;
        return bomber != nullptr && bomber->IsBombing();
    }

    // Eligibility and choice.

    IAttacker::StatusContext IAttacker::MakeStatusContext() const
    {
        // Everything a status test needs to know about the owner, gathered once so that testing
        // many targets does not ask for it each time.
        StatusContext context;
        context.player = OwnerPlayerOf(m_owner);
        context.hasAntiFighterWeapons = HasAntiFighterWeapons(m_owner);
        // A refresh is under way only for an owner that passed CanEntityAttack.
        context.antiStructure = (m_RefreshContext.active || CanEntityAttack(m_owner)) && IsAntiStructureKind(m_owner);
        const IMove* move = m_owner->GetIMovePtr();
        // Needs both a move part and the ability to move now. An immobile unit is held to its
        // weapon range instead.
        context.mobile = move != nullptr && IsEntityMobile(*m_owner);
        const IWeaponOwner* weapons = m_owner->GetIWeaponOwnerPtr();
        // -1 marks an owner without weapons of its own; if it cannot move either, every target is
        // out of range.
        context.weaponRange = weapons != nullptr ? weapons->GetRange() : -1.0f;
        return context;
    }

    IAttacker::StatusContext IAttacker::CurrentStatusContext() const
    {
        if (!m_RefreshContext.active)
        {
            // Outside a refresh nothing promises that the owner's figures still hold, so they are
            // read anew.
            return MakeStatusContext();
        }
        if (!m_RefreshContext.known)
        {
            m_RefreshContext.context = MakeStatusContext();
            m_RefreshContext.known = true;
        }
        // Handed out as a copy, so the last enemy answer that the status test stores in it stays
        // with that caller.
        return m_RefreshContext.context;
    }

    float IAttacker::CurrentAttackRange() const
    {
        if (!m_RefreshContext.active)
        {
            // Outside a refresh the range is not cached, for the same reason as the context.
            return GetAttackRange();
        }
        if (!m_RefreshContext.attackRangeKnown)
        {
            // A unit that is not a squad speaks for itself: its range is the
            // one the status context read from the same weapons.
            const IWeaponOwner* weapons = m_owner->GetIWeaponOwnerPtr();
            // For a squad the arms are another entity, so the context's range, read from the
            // owner's own weapons, would be the wrong one.
            m_RefreshContext.attackRange = weapons != nullptr && ArmsOf(m_owner) == m_owner
                                               ? CurrentStatusContext().weaponRange
                                               : GetAttackRange();
            m_RefreshContext.attackRangeKnown = true;
        }
        return m_RefreshContext.attackRange;
    }

    bool IAttacker::CurrentBankHasWeapons(const IWeaponOwner& weapons, int bank) const
    {
        // The cache belongs to the owner's weapons; any other weapon part is asked directly.
        if (!m_RefreshContext.active || &weapons != m_owner->GetIWeaponOwnerPtr())
        {
            return weapons.BankHasWeapons(bank);
        }
        if (!m_RefreshContext.banksKnown)
        {
            // All banks are asked at once, so one flag covers the whole array.
            for (int i = 0; i < WeaponBank::EnumSize; ++i)
            {
                m_RefreshContext.bankHasWeapons[i] = weapons.BankHasWeapons(i);
            }
            m_RefreshContext.banksKnown = true;
        }
        return m_RefreshContext.bankHasWeapons[bank];
    }

    int IAttacker::GetCanAttackTargetStatus(const Entity* target) const
    {
        // Looks up the owner's side for this one question; loops should make a context once and
        // pass it on.
        return GetCanAttackTargetStatus(CurrentStatusContext(), target);
    }

    int IAttacker::GetCanAttackTargetStatus(const StatusContext& context, const Entity* target) const
    {
        return GetCanAttackTargetStatus(context, target, -1.0f);
    }

    // Inline into the scan, which asks it of every entity a player knows in a
    // well: the call itself cost about a fifth of the test.
    __attribute__((always_inline)) inline int IAttacker::GetCanAttackTargetStatus(const StatusContext& context,
                                                                                  const Entity& target,
                                                                                  const TargetParts& parts,
                                                                                  float surfaceDistance) const
    {
        // The order of the tests matters: the first failure is the status returned, and thus the
        // message shown. The tests that need only the target come before those that ask the player
        // or measure.
        if (parts.damage == nullptr && parts.squad == nullptr)
        {
            return Status::NoTarget;
        }
        // While the entity's own flag says its container has added no switch,
        // every switch is off: a scan then leaves the switches' line of each
        // enemy alone (the entity's first line, which the flag shares, is
        // read for its interfaces anyway).
        if (parts.buffs != nullptr && target.HasMotionBuffModifiers() && parts.buffs->IsCannotBeDamagedOn())
        {
            return Status::CannotBeDamaged;
        }
        if (parts.damage != nullptr && parts.damage->IsDead())
        {
            return Status::Dead;
        }
        // A squad lives through its fighters; with none left there is nothing to hit.
        if (parts.squad != nullptr && parts.squad->GetFighters().IsEmpty())
        {
            return Status::EmptySquad;
        }
        const IPlayer* player = context.player;
        const int targetPlayerIndex = parts.owned != nullptr ? parts.owned->GetPlayerIndex() : -1;
        // With no owning player on either side there is no enmity to ask about, and the test is
        // passed.
        if (player != nullptr && targetPlayerIndex != -1)
        {
            // The last answer is kept for the next target, since neighbours in a list often belong
            // to the same player. It is stored in the context, which is why that has to belong to
            // one owner.
            if (context.enemyQuery != targetPlayerIndex)
            {
                context.enemyAnswer = player->IsEnemy(targetPlayerIndex);
                context.enemyQuery = targetPlayerIndex;
            }
            if (!context.enemyAnswer)
            {
                return Status::NotEnemy;
            }
        }
        // An enemy the player has not detected must not be chosen, even when it is close.
        if (player != nullptr && !player->IsDetected(target))
        {
            return Status::NotDetected;
        }
        if (parts.squad != nullptr && !context.hasAntiFighterWeapons)
        {
            return Status::CantFireAtFighters;
        }
        // Mines count as targets for anti-structure units, next to modules and star bases.
        if (context.antiStructure && target.GetIPlanetModulePtr() == nullptr && !IsSpaceMine(&target) &&
            target.GetIStarBasePtr() == nullptr)
        {
            return Status::CanOnlyAttackStructures;
        }
        if (context.mobile)
        {
            // A unit that can move is asked only whether it may get there; distance does not
            // matter to this status and is left to the range tests of the callers.
            if (m_owner->GetIMovePtr()->GetCanMoveToStatus(const_cast<Entity*>(&target), false, true) != 0)
            {
                return Status::CantMoveToTarget;
            }
        }
        else if (context.weaponRange < 0.0f ||
                 (surfaceDistance >= 0.0f ? surfaceDistance : GetEntityDistance(*m_owner, target, true)) >
                     context.weaponRange)
        {
            // The owner cannot close the distance, so the target has to be in reach already. A
            // distance given as negative counts as not given and is measured here.
            return Status::CantMoveAndNotInRange;
        }
        return Status::CanAttack;
    }

    int IAttacker::GetCanAttackTargetStatus(const StatusContext& context, const Entity* target,
                                            float surfaceDistance) const
    {
        // Null is turned away here, because the version that does the tests takes a reference.
        if (target == nullptr)
        {
            return Status::NoTarget;
        }
        // Looks up the target's parts for a single question; a scan passes in the parts it has
        // already collected.
        TargetParts parts;
        parts.damage = target->GetIDamagePtr();
        parts.squad = target->GetISquadPtr();
        parts.buffs = target->GetIBuffContainerPtr();
        parts.owned = target->GetIPlayerOwnedPtr();
        return GetCanAttackTargetStatus(context, *target, parts, surfaceDistance);
    }

    bool IAttacker::IsInRange(const Entity* target, float range) const
    {
        if (target == nullptr || m_owner == nullptr)
        {
            return false;
        }
        const ISpatial* spatial = target->GetISpatialPtr();
        const float radius = spatial != nullptr ? spatial->GetRadius() : 0.0f;
        // Only the target's radius is taken off. With no auto-attack distance and a range of 5000,
        // a target of radius 300 is in range up to a centre distance of 5300.
        const float distance = GetEntityDistanceToPosition(*target, RangeOrigin(*m_owner, m_canMoveToAttack), false) - radius;
        return distance <= GetAutoAttackDistance() + range;
    }

    // Tells whether a target is good enough to stop looking. Each specialist is judged by its own
    // kind of target, and everything else by the armour its attack type ranks first.
    bool IAttacker::IsTargetPreferred(const Entity* target) const
    {
        if (m_owner == nullptr || target == nullptr)
        {
            return false;
        }
        const IBuffContainer* buffs = target->GetIBuffContainerPtr();
        // The chance itself does not matter here: any above 0 means the target is not worth
        // holding on to, though it can still be attacked.
        if (buffs != nullptr && buffs->GetFloatModifierValue(BuffEntityModifierType::ChanceToBeNotOptimallyTargetted) > 0.0f)
        {
            return false;
        }
        const bool threat = IsThreat(target);
        const bool armorMatch = HasArmorMatch(m_owner, target, threat);
        // The three kinds are tested in a fixed order, and the first that fits the unit decides
        // alone.
        if (IsAntiFighterUnit(m_owner))
        {
            // For anti-fighter units being a strike craft is not enough; the armour has to fit as
            // well.
            return IsStrikeCraft(target) && armorMatch;
        }
        if (IsAntiStructureUnit(m_owner))
        {
            return IsStructure(target) && threat;
        }
        if (IsAntiMineUnit(m_owner))
        {
            return IsSpaceMine(target);
        }
        // An armour match already includes being a threat, see HasArmorMatch.
        return armorMatch;
    }

    bool IAttacker::IsDefendingFriendlyPlanet() const
    {
        const IChild* child = m_owner->GetIChildPtr();
        const Entity* planet = child != nullptr ? child->GetPlanet() : nullptr;
        const IPlayer* player = OwnerPlayerOf(m_owner);
        // The planet counts as friendly by its owner, so an ally's planet may be defended too.
        if (planet == nullptr || player == nullptr ||
            !player->IsFriendlyPlayer(IPlayerOwned::GetEntityPlayerOwnerIndex(planet)))
        {
            return false;
        }
        // Specialists keep to their own targets, so the exception for planet bombers in
        // UpdateTargets does not apply to them.
        return !IsAntiFighterUnit(m_owner) && !IsAntiStructureUnit(m_owner);
    }

    Entity* IAttacker::FindTargetInGravityWell(EntityList* candidates) { return FindTargetInGravityWell(candidates, false); }

    Entity* IAttacker::FindTargetInGravityWell(EntityList* candidates, bool reuseScan)
    {
        const Entity* well = GravityWellOf(m_owner);
        const IOrbitBody* body = well != nullptr ? well->GetIOrbitBodyPtr() : nullptr;
        const int playerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(m_owner);
        // Without a well or an owning player there is no list of known entities to search.
        if (body == nullptr || OwnerPlayerOf(m_owner) == nullptr)
        {
            return nullptr;
        }
        const PlayerOrbitBodyInfo* info = body->GetConstPlayerOrbitBodyInfo(playerIndex);
        const EntityList* known = info != nullptr ? info->GetKnownEntities() : nullptr;
        // A unit without weapons needs no target, except a squad, whose weapons are on its
        // fighters.
        if (known == nullptr || known->IsEmpty() ||
            (GetEntityWeaponCount(*m_owner) == 0 && m_owner->GetISquadPtr() == nullptr))
        {
            return nullptr;
        }
        SearchScratch& scratch = Scratch();
        const uint64_t stamp = info->GetKnownEntitiesStamp();
        // A scan is reused only on request and only if it is this unit's, of the same list, with
        // an unchanged stamp; otherwise a new one is made.
        if (!reuseScan || scratch.scanOwner != this || scratch.scanInfo != info || scratch.scanStamp != stamp)
        {
            const int tick = g_TimeSystem.GetGameTimeTick();
            // The make-ups do not depend on the attacker, so all units of one player in the same
            // well share them within a tick.
            if (scratch.knownInfo != info || scratch.knownStamp != stamp || scratch.knownTick != tick)
            {
                scratch.known.clear();
                for (Entity* entity : *known)
                {
                    scratch.known.push_back(MakeUpOf(entity));
                }
                scratch.knownInfo = info;
                scratch.knownStamp = stamp;
                scratch.knownTick = tick;
            }
            ScanForTargets(scratch.known, false);
            // Written after the scan, which sets only the owner itself. These two complete the
            // mark that allows the reuse.
            scratch.scanInfo = info;
            scratch.scanStamp = stamp;
        }
        Entity* target = ChooseScannedTarget(candidates, false);
        // Tests the choice again from scratch and reports a disagreement; the target is returned
        // all the same.
        VerifyText(target == nullptr || CanAttackTarget(target), u"target == NULL || CanAttackTarget(target)");
        return target;
    }

    // The same search over a list from the caller. With ignoreRange both distance and pending
    // damage are left out of account, while the status test still applies.
    Entity* IAttacker::FindBestTarget(const EntityList& entities, EntityList* candidates, bool ignoreRange)
    {
        SearchScratch& scratch = Scratch();
        // A separate vector, so the shared make-ups of the body's list survive this call.
        scratch.given.clear();
        for (Entity* entity : entities)
        {
            scratch.given.push_back(MakeUpOf(entity));
        }
        ScanForTargets(scratch.given, ignoreRange);
        // Not a body's list: no later search may take this scan for one.
        scratch.scanOwner = nullptr;
        return ChooseScannedTarget(candidates, ignoreRange);
    }

    // Turns the entities into records and leaves all random draws to ChooseScannedTarget. Entities
    // that cannot be attacked get no record, nor do those out of reach or doomed unless range is
    // ignored.
    void IAttacker::ScanForTargets(const std::vector<TargetMakeUp>& entities, bool ignoreRange)
    {
        SearchScratch& scratch = Scratch();
        scratch.scanned.clear();
        scratch.scanOwner = this;
        // The tables still hold the previous scan's filing, so the next choice has to file anew.
        scratch.tablesHoldScan = false;
        // The records listed candidates point into are gone.
        scratch.candidatesOwner = nullptr;
        scratch.listsHoldScan = false;
        const bool hasAntiFighterWeapons = HasAntiFighterWeapons(m_owner);
        const bool antiFighter = IsAntiFighterUnit(m_owner);
        const bool antiStructure = IsAntiStructureUnit(m_owner);
        const bool antiMine = IsAntiMineUnit(m_owner);
        const bool hasWeapons = m_owner->GetIWeaponOwnerPtr() != nullptr;
        // Without a weapon part, as for a squad, the attack range is 0: the reach is then the
        // auto-attack distance alone, and no record is marked as in attack range.
        const float attackRange = hasWeapons ? CurrentAttackRange() : 0.0f;
        const float reach = GetAutoAttackDistance() + attackRange;
        const StatusContext context = CurrentStatusContext();
        const int ownAttackType = GetPrimaryAttackType();
        // Worked out once, for it depends only on the owner. Invalid means that no record can be
        // preferred.
        const ArmorType::Enum preferredArmor =
            ownAttackType >= 0 && ownAttackType < AttackType::EnumSize
                ? ConstantsOf(m_owner).GetPreferredArmorType(AttackType::Enum(ownAttackType), 0)
                : ArmorType::Invalid;
        const ISpatial* ownSpatial = m_owner->GetISpatialPtr();
        const float ownRadius = ownSpatial != nullptr ? ownSpatial->GetRadius() : 0.0f;
        const GalaxyPosition ownPosition = ownSpatial != nullptr ? ownSpatial->GetPosition() : GalaxyPosition();
        // As IsInRange: a unit that moves to attack measures from where it stood before.
        const bool fromPlaceBefore = m_canMoveToAttack && !ignoreRange;
        const GalaxyPosition rangeOrigin = RangeOrigin(*m_owner, fromPlaceBefore);
        OwnerResearchMemo owners;
        bool anyIgnoreChance = false;
        for (const TargetMakeUp& makeUp : entities)
        {
            Entity* entity = makeUp.entity;
            // A unit is in its own well's list and must not choose itself.
            if (entity == nullptr || entity == m_owner)
            {
                continue;
            }
            // One centre distance serves the status, the range test and the bands.
            const ISpatial* spatial = makeUp.spatial;
            const float radius = spatial != nullptr ? spatial->GetRadius() : 0.0f;
            const bool hasOffset = spatial != nullptr && ownSpatial != nullptr;
            // The offset from the owner is the exact negation of this one.
            const Vector3 toOwner = hasOffset ? spatial->GetPosition().GetVectorTo(ownPosition) : Vector3();
            const float centreDistance = hasOffset ? toOwner.GetLength() : GetEntityDistance(*m_owner, *entity, false);
            // A centre distance of 900 with radii of 200 and 150 leaves 550 between the surfaces.
            const float distance = centreDistance - radius - ownRadius;
            TargetParts parts;
            parts.damage = makeUp.damage;
            parts.squad = makeUp.squad;
            parts.buffs = makeUp.buffs;
            parts.owned = makeUp.owned;
            // Overlapping bodies give a negative distance; it is raised to 0, because the status
            // test takes a negative one as not given and would measure again.
            if (GetCanAttackTargetStatus(context, *entity, parts, std::max(0.0f, distance)) != 0)
            {
                continue;
            }
            const float rangeDistance =
                fromPlaceBefore ? GetEntityDistanceToPosition(*entity, rangeOrigin, false) : centreDistance;
            // Range is the cheaper test and goes first. The doom test may have to look up
            // research, and is made only for entities within reach.
            if (!ignoreRange &&
                (rangeDistance - radius > reach || IsDoomed(parts.damage, *entity, parts.owned, owners)))
            {
                continue;
            }
            const bool strikeCraft = makeUp.strikeCraft;
            const bool structure = makeUp.structure;
            const bool mine = makeUp.mine;
            const bool threat = IsThreatWithMakeUp(makeUp);
            // Filled in place: the records are many.
            ScannedEntity& record = scratch.scanned.emplace_back();
            record.entity = entity;
            record.distance = distance;
            record.ignoreChance =
                parts.buffs != nullptr
                    ? parts.buffs->GetFloatModifierValue(BuffEntityModifierType::ChanceToBeNotOptimallyTargetted)
                    : 0.0f;
            record.armor = makeUp.armor;
            // Measured from where the owner is now, unlike the reach above, because the banks have
            // to fire from here.
            record.inAttackRange = hasWeapons && distance <= attackRange;
            record.hasOffset = hasOffset;
            record.offset = -toOwner;
            record.offsetLength = centreDistance;
            record.radius = radius;
            record.isSquad = makeUp.squad != nullptr;
            record.statusChecked = false;
            record.goesFirst = mine || (strikeCraft && antiFighter) || (structure && antiStructure);
            record.preferred = threat && preferredArmor != ArmorType::Invalid && record.armor == preferredArmor;
            // Tested before threat, so that strike craft end up in one table. A unit with such
            // guns that is no specialist finds them there late in the choice, after the larger
            // targets.
            if (hasAntiFighterWeapons && strikeCraft)
            {
                record.table = TABLE_S;
            }
            else if (threat)
            {
                // A mine is a threat by kind, so it always gets this far; for a unit that is not
                // anti-mine it goes with the other threats.
                record.table = antiMine && mine ? TABLE_M : antiStructure && structure ? TABLE_T1 : TABLE_T2;
            }
            else
            {
                record.table = antiStructure && structure ? TABLE_N1 : TABLE_N2;
            }
            anyIgnoreChance = anyIgnoreChance || record.ignoreChance > 0.0f;
        }
        scratch.scanHasIgnoreChance = anyIgnoreChance;
    }

    // Makes the choice from the records, draws included, and on request lists the candidates for
    // the banks. It may run twice over one scan: first for the main target, then for the list. The
    // flags decide how much of the first run the second can take over.
    Entity* IAttacker::ChooseScannedTarget(EntityList* candidates, bool ignoreRange)
    {
        SearchScratch& scratch = Scratch();
        // Filing is skipped when the tables already hold just this scan with this range setting
        // and no draw is involved.
        const bool file = !scratch.tablesHoldScan || scratch.scanHasIgnoreChance || scratch.tablesIgnoreRange != ignoreRange;
        if (file)
        {
            for (CandidateTable& table : scratch.tables)
            {
                table.Clear();
            }
        }
        scratch.preferred.clear();
        // The refresh's own list is read only by its bank assignment, which
        // walks the records instead: the list's nodes are not needed.
        const bool inRecordsOnly = candidates != nullptr && m_RefreshContext.active &&
                                   candidates == m_RefreshContext.candidates && candidates->IsEmpty();
        // Without a draw the records alone decide the candidates: a choice
        // with no list keeps them in the walk it takes anyway, and the
        // re-evaluation's second choice over the same scan, which lists into
        // its records only and files nothing, takes them without a walk.
        const bool keepLists =
            candidates == nullptr && !scratch.scanHasIgnoreChance && scratch.candidatesOwner == nullptr;
        const bool listsKept = inRecordsOnly && !file && !scratch.scanHasIgnoreChance && scratch.listsHoldScan &&
                               scratch.listsOwner == this;
        // The kept lists serve one choice; whether this one can use them is settled above.
        scratch.listsHoldScan = false;
        if (candidates != nullptr)
        {
            // Marks the records as this refresh's candidates. A list that already had entries
            // would not match the records, so it gets no mark.
            scratch.candidatesOwner = m_RefreshContext.active && candidates->IsEmpty() ? this : nullptr;
            if (!listsKept)
            {
                scratch.frontCandidates.clear();
                scratch.backCandidates.clear();
            }
            m_RefreshContext.candidatesInRecords = inRecordsOnly;
        }
        if (keepLists)
        {
            // The lists are collected in advance here, in case the same refresh asks for the
            // candidates next.
            scratch.frontCandidates.clear();
            scratch.backCandidates.clear();
            scratch.keptPreferred.clear();
        }
        RandomStream& random = g_Core.GetDeterministicRandomStream();
        if (listsKept)
        {
            // Copied back in order, so the pick among the preferred ones below comes out as if the
            // records had been walked.
            scratch.preferred.assign(scratch.keptPreferred.begin(), scratch.keptPreferred.end());
        }
        // An empty span skips the loop, since neither lists nor tables need filling.
        const std::span<const ScannedEntity> walked =
            listsKept ? std::span<const ScannedEntity>() : std::span<const ScannedEntity>(scratch.scanned);
        for (const ScannedEntity& record : walked)
        {
            // With a chance of 0.3, a draw of 0.25 puts the entity aside and one of 0.6 treats it
            // normally. Nothing is drawn for a chance of 0, which keeps the stream untouched when
            // no such entity is about.
            if (record.ignoreChance > 0.0f && random.RandomFloat(0.0f, 1.0f) < record.ignoreChance)
            {
                scratch.tables[TABLE_I].File(record.entity, record.distance, record.armor);
                // Put aside, it is a last resort and no candidate for the banks. With ignoreRange
                // it stays in the normal tables as well.
                if (!ignoreRange)
                {
                    continue;
                }
            }
            if ((candidates != nullptr || keepLists) && record.inAttackRange)
            {
                if (record.goesFirst)
                {
                    if (candidates != nullptr && !inRecordsOnly)
                    {
                        // Each goes in front of the ones before, so the last one found is offered
                        // to the banks first.
                        candidates->PushFront(record.entity);
                    }
                    // Stored in the order found; AssignBankTargetsFromList walks this part
                    // backwards to match the list.
                    scratch.frontCandidates.push_back(&record);
                }
                else
                {
                    if (candidates != nullptr && !inRecordsOnly)
                    {
                        candidates->PushBack(record.entity);
                    }
                    scratch.backCandidates.push_back(&record);
                    if (record.preferred)
                    {
                        // Only a choice with a list weighs the preferred ones.
                        (keepLists ? scratch.keptPreferred : scratch.preferred).push_back(record.entity);
                    }
                }
            }
            if (file)
            {
                scratch.tables[record.table].File(record.entity, record.distance, record.armor);
            }
        }
        if (keepLists)
        {
            scratch.listsHoldScan = true;
            scratch.listsOwner = this;
        }
        // With a draw involved the filing belongs to this choice only and must not be reused.
        scratch.tablesHoldScan = !scratch.scanHasIgnoreChance;
        scratch.tablesIgnoreRange = ignoreRange;
        const bool antiFighter = IsAntiFighterUnit(m_owner);
        const bool antiStructure = IsAntiStructureUnit(m_owner);
        const bool antiMine = IsAntiMineUnit(m_owner);
        const int attackType = GetPrimaryAttackType();
        const GameplayConstants& constants = ConstantsOf(m_owner);
        const bool focusFire = m_pDefinition != nullptr && m_pDefinition->prefersToFocusFire;
        auto search = [&](TableIndex table, bool nearest, bool focus)
        { return SearchTable(scratch.tables[table], attackType, constants, nearest, focus); };
        // From here on the tables are asked in order of worth, and the first that gives anything
        // ends the search. Each step therefore tests whether something was found.
        Entity* found = nullptr;
        if (antiFighter)
        {
            // Focus fire is left out, so that several units spread over the strike craft.
            found = search(TABLE_S, false, false);
        }
        if (found == nullptr && antiMine)
        {
            // The nearest mine first, for it is the one that can do harm soonest.
            found = search(TABLE_M, true, false);
        }
        if (found == nullptr && antiStructure)
        {
            // Structures that are a threat come before harmless ones, and both before everything
            // else.
            found = search(TABLE_T1, false, focusFire);
            if (found == nullptr)
            {
                found = search(TABLE_N1, false, focusFire);
            }
        }
        // Filled only when a list was asked for. The members are within weapon range, so a
        // well-suited target close by is taken ahead of the general threats.
        if (found == nullptr && !scratch.preferred.empty())
        {
            found = focusFire ? scratch.preferred.front()
                              : scratch.preferred[size_t(random.RandomIndex(int(scratch.preferred.size())))];
        }
        if (found == nullptr)
        {
            found = search(TABLE_T2, false, focusFire);
        }
        if (found == nullptr)
        {
            found = search(TABLE_N2, false, focusFire);
        }
        // Other units turn to strike craft only when nothing larger is left. An anti-fighter unit
        // has searched this table already.
        if (found == nullptr && !antiFighter)
        {
            found = search(TABLE_S, false, false);
        }
        if (found == nullptr)
        {
            // Better an entity that was put aside than no target at all.
            found = search(TABLE_I, false, focusFire);
        }
        return found;
    }

    bool IAttacker::IsBankFull(int bank) const
    {
        const IWeaponOwner* weapons = m_owner->GetIWeaponOwnerPtr();
        const IWeaponOwnerDefinition* def = weapons != nullptr ? weapons->GetWeaponOwnerDefinition() : nullptr;
        if (!VerifyText(weapons != nullptr, u"m_owner->GetIWeaponOwnerPtr() != 0") || def == nullptr)
        {
            // Reported as full, so nobody tries to put a target into a bank that cannot fire.
            return true;
        }
        int allowed = int(def->m_TargetCountPerBank[bank]);
        // The extra targets widen a bank but do not open one: an allowance of 1 with 2 extra
        // becomes 3, while 0 stays 0.
        if (allowed >= 1)
        {
            allowed += weapons->GetExtraTargetsPerBank();
        }
        return m_BankTargets[bank].Size() >= allowed;
    }

    bool IAttacker::DoesBankHaveTarget(const Entity* target, int bank) const
    {
        // The cast is only for the list's interface; the target is compared, not changed.
        return m_BankTargets[bank].Contains(const_cast<Entity*>(target));
    }

    void IAttacker::AddBankTarget(Entity* target, int bank) { AddBankTarget(CurrentStatusContext(), target, bank); }

    void IAttacker::AddBankTarget(const StatusContext& context, Entity* target, int bank)
    {
        // These checks stop the attachment: banks hold single damageable entities, each at most
        // once, and no more than allowed. The order matters, as the later ones read the target
        // that the first has found non-null.
        if (!VerifyText(target != nullptr && target != m_owner, u"(target != NULL) && (target != m_owner)") ||
            !VerifyText(target->GetIDamagePtr() != nullptr, u"target->GetIDamagePtr() != NULL") ||
            !VerifyText(target->GetISquadPtr() == nullptr, u"target->GetISquadPtr() == NULL") ||
            !VerifyText(!IsBankFull(bank), u"!IsBankFull(iBank)") ||
            !VerifyText(!DoesBankHaveTarget(target, bank),
                        u"!DoesBankHaveTarget(target, static_cast< WeaponBank::Enum >(iBank))"))
        {
            return;
        }
        VerifyText(m_owner->GetIWeaponOwnerPtr()->BankHasWeapons(bank),
                   u"m_owner->GetIWeaponOwnerPtr()->BankHasWeapons(static_cast< WeaponBank::Enum >(iBank))");
        VerifyText(!target->GetIDamagePtr()->IsDead(), u"!target->GetIDamagePtr()->IsDead()");
        // This and the two checks before it only report; the target is still attached if the last
        // check allows it.
        VerifyText(GetCanAttackTargetStatus(context, target) == 0, u"CanAttackTarget(target)");
        if (VerifyText(IsSafeToAttachTarget(target), u"IsSafeToAttachTarget(target)"))
        {
            m_BankTargets[bank].PushBack(target);
            NoteTarget(target);
        }
    }

    void IAttacker::AttachBankTarget(Entity* target, int bank)
    {
        // The caller's checks stand for the rest of AddBankTarget's.
        if (VerifyText(target != nullptr && target != m_owner, u"(target != NULL) && (target != m_owner)") &&
            VerifyText(IsSafeToAttachTarget(target), u"IsSafeToAttachTarget(target)"))
        {
            // Room and duplicates are not tested here, so the caller must have done so.
            m_BankTargets[bank].PushBack(target);
            NoteTarget(target);
        }
    }

    void IAttacker::AddMainTargetToBanks(Entity* target)
    {
        // Banks hold fighters, never their squad.
        if (target != nullptr && target->GetISquadPtr() != nullptr)
        {
            // The owner's ID picks the fighter, so that different attackers spread over the squad
            // while each keeps to the same one as long as the squad does not change.
            target = GetSquadFighter(target, m_owner->GetEntityID());
        }
        // The refresh may have taken this very status test already.
        const bool known = target != nullptr && m_RefreshContext.active && target == m_RefreshContext.attackable;
        // Picking a fighter from a squad changes the target, so the remembered answer then no
        // longer applies and the test is made.
        if (target == nullptr || (!known && GetCanAttackTargetStatus(CurrentStatusContext(), target) != 0))
        {
            return;
        }
        const IWeaponOwner* weapons = m_owner->GetIWeaponOwnerPtr();
        const ISpatial* spatial = m_owner->GetISpatialPtr();
        if (weapons == nullptr || spatial == nullptr)
        {
            return;
        }
        const Vector3 direction = GetEntityOffset(*target, *m_owner).GetNormalized();
        // IsInFiringArc for every bank from one length.
        float cosines[WeaponBank::EnumSize];
        GetFiringArcCosines(spatial->GetOrientation(), direction, cosines);
        for (int bank = 0; bank < WeaponBank::EnumSize; ++bank)
        {
            // A main target near the edge of two arcs may go to more than one bank.
            if (CurrentBankHasWeapons(*weapons, bank) && cosines[bank] >= FIRING_ARC_HALF_ANGLE_COSINE)
            {
                // The main target has first claim: whatever the bank holds is dropped to make
                // room. A bank that allows no targets stays empty.
                m_BankTargets[bank].Clear();
                if (!IsBankFull(bank))
                {
                    AttachBankTarget(target, bank);
                }
            }
        }
    }

    // Banks without weapons do not count as room, however many targets they would allow.
    bool IAttacker::HasRoomForBankTargets() const
    {
        const IWeaponOwner* weapons = m_owner->GetIWeaponOwnerPtr();
        for (int bank = 0; bank < WeaponBank::EnumSize && weapons != nullptr; ++bank)
        {
            if (weapons->BankHasWeapons(bank) && !IsBankFull(bank))
            {
                return true;
            }
        }
        return false;
    }

    // Shares the candidates out among the banks: each goes to the open bank whose arc it lies in
    // most centrally, until no bank is open. The order of the list is thus the order of
    // importance.
    void IAttacker::AssignBankTargetsFromList(const EntityList& candidates)
    {
        const IWeaponOwner* weapons = m_owner->GetIWeaponOwnerPtr();
        const ISpatial* spatial = m_owner->GetISpatialPtr();
        if (GravityWellOf(m_owner) == nullptr || OwnerPlayerOf(m_owner) == nullptr || weapons == nullptr || spatial == nullptr)
        {
            return;
        }
        const StatusContext context = CurrentStatusContext();
        // IsBankFull and HasRoomForBankTargets over figures that cannot
        // change while the banks fill.
        const IWeaponOwnerDefinition* def = weapons->GetWeaponOwnerDefinition();
        bool hasWeapons[WeaponBank::EnumSize];
        int allowed[WeaponBank::EnumSize];
        for (int bank = 0; bank < WeaponBank::EnumSize; ++bank)
        {
            hasWeapons[bank] = CurrentBankHasWeapons(*weapons, bank);
            // Stands for no room at all: without a definition no size is below it, so the bank
            // never opens, as IsBankFull would have it.
            allowed[bank] = std::numeric_limits<int>::min();
            if (def != nullptr)
            {
                allowed[bank] = int(def->m_TargetCountPerBank[bank]);
                if (allowed[bank] >= 1)
                {
                    allowed[bank] += weapons->GetExtraTargetsPerBank();
                }
            }
        }
        // The banks with weapons and room; they change only when a target is attached.
        bool open[WeaponBank::EnumSize];
        int openCount = 0;
        auto updateOpen = [&]
        {
            openCount = 0;
            for (int bank = 0; bank < WeaponBank::EnumSize; ++bank)
            {
                // Open banks are the only ones that need testing, and the count tells the loops
                // below when to stop.
                open[bank] = hasWeapons[bank] && m_BankTargets[bank].Size() < allowed[bank];
                openCount += open[bank] ? 1 : 0;
            }
        };
        updateOpen();
        const Matrix33& orientation = spatial->GetOrientation();
        const GalaxyPosition ownPosition = spatial->GetPosition();
        const float ownRadius = spatial->GetRadius();
        // Within the refresh whose search listed the candidates nothing has
        // moved: the search's offsets serve, entry by entry while the list
        // still matches its records.
        const SearchScratch& scratch = Scratch();
        // The sizes must agree, because records are matched to the list by position; consider()
        // checks each pair again.
        const bool useRecords = m_RefreshContext.active && scratch.candidatesOwner == this &&
                                candidates.Size() == int(scratch.frontCandidates.size() + scratch.backCandidates.size());
        size_t recordIndex = 0;
        auto nextRecord = [&]() -> const ScannedEntity*
        {
            const size_t frontCount = scratch.frontCandidates.size();
            const size_t index = recordIndex++;
            if (index < frontCount)
            {
                // Front entries were pushed one before the other, so the list reads backwards: of
                // three records, position 0 is record 2 and position 2 is record 0.
                return scratch.frontCandidates[frontCount - 1 - index];
            }
            return index - frontCount < scratch.backCandidates.size() ? scratch.backCandidates[index - frontCount]
                                                                      : nullptr;
        };
        // One candidate with its record, when it has one.
        auto consider = [&](Entity* candidate, const ScannedEntity* record)
        {
            if (candidate == nullptr)
            {
                return;
            }
            // Banks hold fighters, never their squad: each bank takes the
            // squad's fighter of its own index, worked out per bank below.
            const bool hasRecord = record != nullptr && record->entity == candidate;
            const bool isSquad = hasRecord ? record->isSquad : candidate->GetISquadPtr() != nullptr;
            float cosines[WeaponBank::EnumSize] = {};
            // A squad's record holds the offset of the squad and not of the fighter that is aimed
            // at, so it is of no use here.
            const bool hasRecordOffset = !isSquad && hasRecord && record->hasOffset;
            const ISpatial* candidateSpatial = hasRecordOffset || isSquad ? nullptr : candidate->GetISpatialPtr();
            if (hasRecordOffset || candidateSpatial != nullptr)
            {
                // GetEntityOffset with the owner's position read once.
                const Vector3 direction =
                    hasRecordOffset ? record->offset : ownPosition.GetVectorTo(candidateSpatial->GetPosition());
                const float length = hasRecordOffset ? record->offsetLength : direction.GetLength();
                // A rough test first: it spares the exact cosines for the many candidates that no
                // open bank can reach.
                if (!MayBeInOpenArc(orientation, direction, length, open))
                {
                    return;
                }
                GetFiringArcCosines(orientation, direction, length, cosines);
            }
            else if (!isSquad)
            {
                // The candidate has no place of its own to read, so the general offset function is
                // asked.
                GetFiringArcCosines(orientation, GetEntityOffset(*candidate, *m_owner), cosines);
            }
            // The smallest angle is the greatest cosine; the lower bank wins a tie.
            int best = -1;
            Entity* bestTarget = nullptr;
            float bestCosine = 0.0f;
            for (int bank = 0; bank < WeaponBank::EnumSize; ++bank)
            {
                if (!open[bank])
                {
                    continue;
                }
                // A ship's cosine is known already: only a bank it would win
                // is searched for the target (the tests have no effects, so
                // their order changes nothing).
                if (!isSquad &&
                    !(cosines[bank] >= FIRING_ARC_HALF_ANGLE_COSINE && (best == -1 || cosines[bank] > bestCosine)))
                {
                    continue;
                }
                // The bank number picks the fighter, so the banks of one ship aim at different
                // members of a squad, as far as it has enough of them.
                Entity* target = isSquad ? GetSquadFighter(candidate, bank) : candidate;
                if (target == nullptr || m_BankTargets[bank].Contains(target))
                {
                    continue;
                }
                // Each bank looks at another fighter, so the angle has to be worked out per bank
                // for a squad.
                const float cosine =
                    isSquad ? GetFiringArcCosine(orientation, bank, GetEntityOffset(*target, *m_owner)) : cosines[bank];
                // Strictly greater, so an equal cosine leaves the lower bank in place.
                if (cosine >= FIRING_ARC_HALF_ANGLE_COSINE && (best == -1 || cosine > bestCosine))
                {
                    best = bank;
                    bestTarget = target;
                    bestCosine = cosine;
                }
            }
            // The status is the dearer test: only a candidate some bank would
            // take needs it, and a record may already know it. A squad's
            // record is the squad's, not the fighter's.
            bool attackable = false;
            if (best != -1)
            {
                if (!isSquad && hasRecord && record->statusChecked)
                {
                    attackable = true;
                }
                else if (!isSquad && hasRecord && record->hasOffset)
                {
                    // The scan made every other status test; this one repeats the range alone,
                    // without going back to the entity.
                    attackable = PassesRangeTestAgain(*record, context.mobile, context.weaponRange, ownRadius);
                }
                else
                {
                    // Squad fighters, and candidates without a usable record, take the whole test.
                    attackable = GetCanAttackTargetStatus(context, bestTarget) == 0;
                }
            }
            if (attackable)
            {
                AttachBankTarget(bestTarget, best);
                // The bank may be full now; without this the next candidate could be attached
                // beyond the allowance.
                updateOpen();
            }
        };
        if (m_RefreshContext.active && m_RefreshContext.candidatesInRecords && &candidates == m_RefreshContext.candidates &&
            scratch.candidatesOwner == this)
        {
            // The refresh's search kept its candidates in its records alone.
            recordIndex = 0;
            const size_t count = scratch.frontCandidates.size() + scratch.backCandidates.size();
            // The count is fixed beforehand and nextRecord covers just as many entries, so no null
            // record comes back here.
            for (size_t i = 0; i < count && openCount != 0; ++i)
            {
                const ScannedEntity* record = nextRecord();
                // Most candidates lie outside every open bank's arc: the
                // cheap test turns them away before the full look.
                if (record->entity != nullptr && !record->isSquad && record->hasOffset &&
                    !MayBeInOpenArc(orientation, record->offset, record->offsetLength, open))
                {
                    continue;
                }
                consider(record->entity, record);
            }
            // The list itself is empty in this case; the loop below would find nothing in it.
            return;
        }
        for (Entity* candidate : candidates)
        {
            // Taken before the loop can stop, and once per list entry, to keep records and entries
            // in step.
            const ScannedEntity* record = useRecords ? nextRecord() : nullptr;
            if (openCount == 0)
            {
                break;
            }
            consider(candidate, record);
        }
    }

    // Empties the banks, gives the main target the first places, fills the rest from the
    // candidates and fires. The banks are built anew on each refresh, so UpdateTargets must have
    // read the old ones before this.
    void IAttacker::AssignTargets(const EntityList& candidates)
    {
        IWeaponOwner* weapons = m_owner->GetIWeaponOwnerPtr();
        // While firing is stopped the banks keep what they held, since this leaves before they are
        // cleared.
        if (AttackDebugSwitches::IsFiringStopped(m_owner) || weapons == nullptr || IDamage::IsEntityDead(m_owner))
        {
            return;
        }
        for (BankTargetList& bank : m_BankTargets)
        {
            bank.Clear();
        }
        Entity* mainTarget = GetMainTarget();
        if (mainTarget != nullptr)
        {
            AddMainTargetToBanks(mainTarget);
        }
        if (UsesBankTargetSearch())
        {
            AssignBankTargetsFromList(candidates);
        }
        // What the salvo sets off may change the owner's figures.
        m_RefreshContext.Stop();
        // Without a main target nothing is fired, even when the search has filled some banks.
        if (mainTarget != nullptr)
        {
            weapons->FireWeapons(m_BankTargets);
        }
    }

    // One function for both directions, so that keys and order cannot drift apart. The order of
    // the calls is the layout of the saved state; moving or inserting one changes it.
    template <class IO>
    void IAttacker::Transfer(IO& io)
    {
        for (int bank = 0; bank < WeaponBank::EnumSize; ++bank)
        {
            FixedString<32> label;
            String::Format(label, u"BankTargets:%d", bank);
            if constexpr (IO::IS_READING)
            {
                // Loading replaces the bank's contents instead of adding to what is there.
                m_BankTargets[bank].Clear();
            }
            TransferEntityPtrList(io, label.Get(), m_BankTargets[bank]);
        }
        {
            Entity* user = m_UserTarget;
            if constexpr (IO::IS_READING)
            {
                // The member's own address is handed over, not a local's, because the pointer is
                // filled in only later, when all entities have been read.
                ArchivableEntityPtr pointer(u"entityID", &m_UserTarget);
                io.Object(u"m_UserTarget", pointer);
            }
            else
            {
                // When writing, the pointer is only read, so a const view of a local copy is
                // enough.
                ArchivableEntityPtr pointer(u"entityID", &std::as_const(user));
                io.Object(u"m_UserTarget", pointer);
            }
        }
        io.Object(u"EvalTargetsTimer", m_EvalTargetsTimer);
        {
            Entity* ai = m_aiTarget;
            if constexpr (IO::IS_READING)
            {
                ArchivableEntityPtr pointer(u"entityID", &m_aiTarget);
                io.Object(u"m_aiTarget", pointer);
            }
            else
            {
                ArchivableEntityPtr pointer(u"entityID", &std::as_const(ai));
                io.Object(u"m_aiTarget", pointer);
            }
        }
        TransferEntityPtr(io, u"tauntTarget", m_tauntTarget);
        io.Bool(u"autoAttackEnabled", m_autoAttackEnabled);
        io.Enum(u"m_autoAttackRange", m_autoAttackRange);
        io.Bool(u"m_canMoveToAttack", m_canMoveToAttack);
    }

    void IAttacker::Save(Archive& archive) const
    {
        ArchiveWriter io{archive};
        // Transfer cannot be const because it also reads; with a writer it leaves the members
        // unchanged.
        const_cast<IAttacker*>(this)->Transfer(io);
    }

    void IAttacker::Load(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    // Adds up the state that steers the choice of targets, so that two runs of the same game can
    // be compared. The banks are not part of it.
    uint32_t IAttacker::GetCheckSum() const
    {
        auto idOf = [](const Entity* entity) { return entity != nullptr ? uint32_t(entity->GetEntityID()) : 0u; };
        // A null target counts as 0, and so does a timer that is not valid, whose elapsed time is
        // not asked for.
        return idOf(m_UserTarget) + CalculateCheckSum(m_EvalTargetsTimer.IsValid() ? m_EvalTargetsTimer.GetElapsedTime() : 0.0f) +
               idOf(m_aiTarget) + (m_autoAttackEnabled ? 1u : 0u) + (m_canMoveToAttack ? 1u : 0u) +
               uint32_t(int(m_autoAttackRange)) + idOf(m_tauntTarget);
    }

    void IAttacker::RenderDebugTargetLines() const
    {
        const ISpatial* own = m_owner != nullptr ? m_owner->GetISpatialPtr() : nullptr;
        if (own == nullptr)
        {
            return;
        }
        const auto lineTo = [own](const Entity* target, int color) {
            const ISpatial* spatial = target != nullptr ? target->GetISpatialPtr() : nullptr;
            // Null targets and those without a place get no line, so callers can pass whatever
            // they hold.
            if (spatial != nullptr)
            {
                GalaxyDebugDraw::Line(own->GetPosition(), spatial->GetPosition(), Color::GetNamedColor(color));
            }
        };
        for (const BankTargetList& bank : m_BankTargets)
        {
            for (const Entity* target : bank)
            {
                lineTo(target, 137);
            }
        }
        // Drawn after the bank lines, in another colour, so the main target stands out even when a
        // bank also holds it.
        lineTo(GetMainTarget(), 112);
    }

    void IAttacker::RenderDebugPreAutoAttackPosition() const
    {
        const ISpatial* own = m_owner != nullptr ? m_owner->GetISpatialPtr() : nullptr;
        const IOrder* order = m_owner != nullptr ? m_owner->GetIOrderPtr() : nullptr;
        if (own == nullptr || order == nullptr)
        {
            return;
        }
        // The place RangeOrigin measures from for a unit that moves to attack; the line shows how
        // far the unit has been drawn away.
        const GalaxyPosition home = order->GetPreAutoActionPosition();
        const Color green = Color::GetNamedColor(50);
        GalaxyDebugDraw::Line(own->GetPosition(), home, green);
        // The owner's own radius shows the room it would take up there.
        GalaxyDebugDraw::Sphere(home, own->GetRadius(), green);
    }
}
