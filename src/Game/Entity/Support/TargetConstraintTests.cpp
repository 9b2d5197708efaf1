/*
 * Decides whether a target meets one constraint and can post a game message when it does not.
 * IsTargetConstraintMet uses the constraint's value as an index into ROWS, runs that row's test on
 * the query and posts the row's message for a plain Unmet. A test answers UnmetQuietly when no row
 * message may follow; IsColonizable does so because it picks its own through
 * PostColonizeStatusMessage. Tests that need an interface part take its absence as an ordinary
 * answer, not an error. The table has to follow the order of the enum, which is checked at compile
 * time.
 */
#include "Game/Entity/Support/TargetConstraintTests.h"

#include "Engine/Debug/Verify.h"
#include "Engine/String/StringSystem.h"
#include "Game/Core/GameMessage.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityDef.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/Interfaces/ChildAncestorType.h"
#include "Game/Entity/Interfaces/IAbility.h"
#include "Game/Entity/Interfaces/IAbilityContainer.h"
#include "Game/Entity/Interfaces/IAbilityDef.h"
#include "Game/Entity/Interfaces/IAntiMatterPool.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Entity/Interfaces/IBuildOverTime.h"
#include "Game/Entity/Interfaces/ICargoShip.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Entity/Interfaces/IMove.h"
#include "Game/Entity/Interfaces/IName.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IPlanet.h"
#include "Game/Entity/Interfaces/IPlanetModule.h"
#include "Game/Entity/Interfaces/IPlanetModuleDefinition.h"
#include "Game/Entity/Interfaces/IPlayerDef.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/IResearchSubject.h"
#include "Game/Entity/Interfaces/IResearchSubjectDefinition.h"
#include "Game/Entity/Interfaces/IScuttle.h"
#include "Game/Entity/Interfaces/IFighter.h"
#include "Game/Entity/Interfaces/ISquad.h"
#include "Game/Entity/Interfaces/ISquadOwner.h"
#include "Game/Entity/Interfaces/IWeaponOwner.h"
#include "Game/Entity/Interfaces/IWeaponOwnerDefinition.h"
#include "Game/Entity/Support/AllPlayerOrbitBodyInfo.h"
#include "Game/Player/IPlayer.h"
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"

namespace Kvar
{
    namespace
    {
        using Bool = BuffEntityBoolModifierType;
        using Event = GameEventType;

        // What a row's test found: met, unmet (the row's message), or unmet
        // with the message already posted or none to post.
        enum class Outcome
        {
            Met,
            Unmet,
            // Used by CanBeJumpBlocked and IsColonizable, and by IsExplored when there is no
            // knowledge to look in.
            UnmetQuietly,
        };
        using Test = Outcome (*)(const TargetConstraintQuery& query);

        // For tests that want the row's message on failure. A test that must stay silent returns
        // UnmetQuietly itself.
        Outcome Met(bool met) { return met ? Outcome::Met : Outcome::Unmet; }

        // An entity without a buff container has every modifier off. That fails the tests that
        // need a modifier and passes those that need one to be off.
        bool IsModifierOn(const Entity& target, Bool::Enum type)
        {
            const IBuffContainer* buffs = target.GetIBuffContainerPtr();
            return buffs != nullptr && buffs->IsBoolModifierOn(type);
        }

        // -1 stands for no player: a null entity or one without a player part. Callers that index
        // with the result have to test for it first.
        int PlayerIndexOf(const Entity* playerEntity)
        {
            const IPlayer* player = playerEntity != nullptr ? playerEntity->GetIPlayerPtr() : nullptr;
            return player != nullptr ? player->GetPlayerIndex() : -1;
        }

        // Identity is by address. With a null targetter any target passes, as there is no self to
        // exclude.
        Outcome NotSelf(const TargetConstraintQuery& query) { return Met(&query.target != query.targetter); }

        Outcome CanBeCaptured(const TargetConstraintQuery& query)
        {
            return Met(IsModifierOn(query.target, Bool::CanBeCaptured));
        }

        Outcome CanBeJumpBlocked(const TargetConstraintQuery& query)
        {
            // Two conditions: the target has a hyperspace part, and no modifier makes it immune.
            // The buff check alone would pass things that cannot jump at all.
            const bool met =
                query.target.GetIHyperspacePtr() != nullptr && !IsModifierOn(query.target, Bool::JumpBlockerImmune);
            return met ? Outcome::Met : Outcome::UnmetQuietly;
        }

        Outcome CanPhaseDodge(const TargetConstraintQuery& query)
        {
            return Met(IsModifierOn(query.target, Bool::PhaseDodge));
        }

        Outcome CanHaveFighters(const TargetConstraintQuery& query)
        {
            return Met(ISquadOwner::EntityHasSquads(&query.target));
        }

        // A fighter of one of the targetter's own squads.
        Outcome LinkedSquad(const TargetConstraintQuery& query)
        {
            // Goes from the fighter to its squad entity, then to the squad part, which knows the
            // owner. Each link may be null, and a break anywhere means unmet.
            const IFighter* fighter = query.target.GetIFighterPtr();
            const Entity* squad = fighter != nullptr ? fighter->GetSquad() : nullptr;
            const ISquad* part = squad != nullptr ? squad->GetISquadPtr() : nullptr;
            // The targetter is tested for null because a squad without an owner would otherwise
            // equal a missing targetter and count as linked.
            return Met(part != nullptr && query.targetter != nullptr && part->GetOwner() == query.targetter);
        }

        // A cargo ship bound for the targetter (its drop-off module).
        Outcome LinkedCargoShip(const TargetConstraintQuery& query)
        {
            const ICargoShip* cargo = query.target.GetICargoShipPtr();
            // The null test on the targetter keeps a cargo ship without a drop-off module from
            // matching a query without a targetter.
            return Met(cargo != nullptr && query.targetter != nullptr && cargo->GetDropoffModule() == query.targetter);
        }

        Outcome HasPopulation(const TargetConstraintQuery& query)
        {
            const IPlanet* planet = query.target.GetIPlanetPtr();
            // A planet with a population of 0 is unmet, the same as something that is no planet.
            return Met(planet != nullptr && planet->GetPopulation() > 0.0f);
        }

        // A planet that is its owner's homeworld (an unowned planet is none).
        Outcome IsHomeworld(const TargetConstraintQuery& query)
        {
            // Checked before the owner is looked up, as only a planet can be a homeworld.
            if (query.target.GetIPlanetPtr() == nullptr)
            {
                return Outcome::Unmet;
            }
            const IPlayer* owner = PlayerOf(IPlayerOwned::GetEntityPlayerOwner(&query.target));
            // The home planet is compared with the target itself, so another planet of the same
            // owner fails.
            return Met(owner != nullptr && owner->GetHomePlanet() == &query.target);
        }

        Outcome CanSpreadWeaponDamage(const TargetConstraintQuery& query)
        {
            const IBuffContainer* buffs = query.target.GetIBuffContainerPtr();
            // The modifier's value is a strength, not a switch: any amount above 0 is enough.
            return Met(buffs != nullptr &&
                       buffs->GetFloatModifierValue(BuffEntityModifierType::PropagateWeaponDamagePerc) > 0.0f);
        }

        Outcome CanHaveShields(const TargetConstraintQuery& query)
        {
            const IDamage* damage = query.target.GetIDamagePtr();
            // Asks for the maximum, not the current points, so a target whose shields are shot
            // down to 0 still passes.
            return Met(damage != nullptr && damage->GetMaxShieldPoints(query.target.GetGalaxy()) > 0.0f);
        }

        // A structure still being built counts as damaged only below the
        // share of its maximum that it has been built to.
        Outcome HasPointDamage(const TargetConstraintQuery& query, bool shields)
        {
            // Serves both hull and shields; the flag picks which pair of maximum and current
            // points is compared.
            const IDamage* damage = query.target.GetIDamagePtr();
            if (damage == nullptr)
            {
                return Outcome::Unmet;
            }
            const Galaxy* galaxy = query.target.GetGalaxy();
            const float maximum = shields ? damage->GetMaxShieldPoints(galaxy) : damage->GetMaxHullPoints(galaxy);
            const float current = shields ? damage->GetCurrentShieldPoints() : damage->GetCurrentHullPoints();
            // With a maximum of 1000 and a fraction of 0.4 the target should have 400 points. At
            // 380 it lacks 20 and counts as damaged; at 399.5 it lacks 0.5 and does not. The
            // margin of one point keeps tiny remainders from counting.
            return Met(maximum * IScuttle::GetScuttleRefundFraction(&query.target) - current > 1.0f);
        }

        Outcome HasAbilityWithCooldown(const TargetConstraintQuery& query)
        {
            const IAbilityContainer* container = query.target.GetIAbilityContainerPtr();
            // The container is tested in the loop condition, so a target without abilities skips
            // the loop and ends as unmet.
            for (int i = 0; container != nullptr && i < IAbilityContainer::SLOT_COUNT; ++i)
            {
                const Entity* entity = container->GetAbility(i);
                const IAbility* ability = entity != nullptr ? entity->GetIAbilityPtr() : nullptr;
                // A slot counts only if its ability exists, has a cooldown, is at level 0 or above
                // and has a duration above 0. Levels start at 0, so a level of 0 is accepted. The
                // first such slot settles the answer.
                if (ability != nullptr && ability->HasCooldown() &&
                    ability->GetLevel(UISimulationContext::Simulation) >= 0 && ability->GetCooldownDuration() > 0.0f)
                {
                    return Outcome::Met;
                }
            }
            return Outcome::Unmet;
        }

        Outcome HasAntiMatterPool(const TargetConstraintQuery& query)
        {
            return Met(EntityHasAntiMatterPool(&query.target));
        }

        Outcome HasAntiMatterShortage(const TargetConstraintQuery& query)
        {
            // Having no pool is unmet rather than a shortage.
            const IAntiMatterPool* pool = query.target.GetIAntiMatterPoolPtr();
            if (pool == nullptr)
            {
                return Outcome::Unmet;
            }
            const float maximum = pool->GetMaxAntiMatter(query.target.GetGalaxy());
            // The same measure as for hull and shields: with a maximum of 200 and a fraction of 1,
            // 198.5 points leave a gap of 1.5 and pass, while 199 leave exactly 1 and do not.
            return Met(maximum * IScuttle::GetScuttleRefundFraction(&query.target) - pool->GetAntiMatter() > 1.0f);
        }

        // These two fix the shields flag, since a row can hold only a function that takes the
        // query alone.
        Outcome HasHullDamage(const TargetConstraintQuery& query) { return HasPointDamage(query, false); }
        Outcome HasShieldDamage(const TargetConstraintQuery& query) { return HasPointDamage(query, true); }

        // Null for a null entity, for one without a child part, and when no orbit body is found
        // among its ancestors. Callers must not treat two nulls as the same well.
        Entity* GravityWellOf(const Entity* entity)
        {
            const IChild* child = entity != nullptr ? entity->GetIChildPtr() : nullptr;
            return child != nullptr ? child->FindAncestorOfType(ChildAncestorType::OrbitBody, true) : nullptr;
        }

        Outcome IsMovingToLocalOrbitBody(const TargetConstraintQuery& query)
        {
            const IMove* move = query.target.GetIMovePtr();
            const Entity* well = GravityWellOf(&query.target);
            // Target and targetter must share a well, and the target must be moving to that very
            // orbit body, not to another one. The null test comes before the comparison because
            // two entities outside any well would otherwise seem to share one.
            return Met(move != nullptr && well != nullptr && well == GravityWellOf(query.targetter) &&
                       move->IsMovingToOrbitBody(well));
        }

        Outcome ModuleUnderConstruction(const TargetConstraintQuery& query)
        {
            const IBuildOverTime* build = query.target.GetIBuildOverTimePtr();
            // Unfinished is not enough: a module that waits without being built at the moment
            // fails. The state comes from the build part, whereas IsActivelyBeingConstructed reads
            // a buff modifier.
            return Met(query.target.GetIPlanetModulePtr() != nullptr && build != nullptr &&
                       !build->IsConstructionFinished() && build->IsBeingConstructed());
        }

        Outcome HasWeapons(const TargetConstraintQuery& query)
        {
            const IWeaponOwner* owner = query.target.GetIWeaponOwnerPtr();
            // Counts the weapons of the owner itself and does not look at the definition.
            return Met(owner != nullptr && owner->GetWeaponCount() > 0);
        }

        // Whether a weapon of the target's guns passes the test.
        template <class Test>
        Outcome HasWeaponWhere(const TargetConstraintQuery& query, Test test)
        {
            // The weapon list belongs to the definition, so the answer is about the target's kind
            // and not about the state of its guns. One match is enough. The template parameter
            // hides the function pointer alias Test, which is what lets callers pass a lambda.
            const IWeaponOwner* owner = query.target.GetIWeaponOwnerPtr();
            const IWeaponOwnerDefinition* def = owner != nullptr ? owner->GetWeaponOwnerDefinition() : nullptr;
            if (def != nullptr)
            {
                for (const IWeaponDefinition& weapon : def->m_weaponDefs)
                {
                    if (test(weapon))
                    {
                        return Outcome::Met;
                    }
                }
            }
            return Outcome::Unmet;
        }

        Outcome HasPhaseMissiles(const TargetConstraintQuery& query)
        {
            // Phase missiles are told by the weapon's class, energy weapons below by its damage
            // type. The two are separate fields, so one weapon can be judged by both.
            return HasWeaponWhere(query, [](const IWeaponDefinition& weapon)
                                  { return weapon.m_DamageEnums.m_WeaponClassType == WeaponClassType::PHASEMISSILE; });
        }

        Outcome HasEnergyWeapons(const TargetConstraintQuery& query)
        {
            return HasWeaponWhere(query, [](const IWeaponDefinition& weapon)
                                  { return weapon.m_DamageEnums.m_DamageType == DamageType::ENERGY; });
        }

        Outcome IsCargoShip(const TargetConstraintQuery& query)
        {
            return Met(query.target.GetICargoShipPtr() != nullptr);
        }

        Outcome IsColonizable(const TargetConstraintQuery& query)
        {
            const IPlanet* planet = query.target.GetIPlanetPtr();
            if (planet == nullptr)
            {
                // Something that is no planet has no colonize status, so there is no message to
                // choose even when messages are wanted.
                return Outcome::UnmetQuietly;
            }
            // The user interface answers from what the player knows of the
            // planet; the simulation from the planet itself.
            const bool useKnowledge = query.colonizeContext == UISimulationContext::UserInterface;
            // 0 means the planet can be colonized; other values say why not and select the
            // message. Without a player owner the index passed is -1.
            const int status = planet->CanColonize(PlayerIndexOf(query.targetterPlayerOwner), useKnowledge);
            if (status == 0)
            {
                return Outcome::Met;
            }
            if (query.postMessages)
            {
                // Posted here because the text depends on the status, which the single message of
                // a row cannot express.
                PostColonizeStatusMessage(status, query.target, PlayerIndexOf(query.targetterPlayerOwner));
            }
            return Outcome::UnmetQuietly;
        }

        Outcome IsExplored(const TargetConstraintQuery& query)
        {
            const IOrbitBody* body = query.target.GetIOrbitBodyPtr();
            const int playerIndex = PlayerIndexOf(query.targetterPlayerOwner);
            const AllPlayerOrbitBodyInfo* all = body != nullptr ? body->GetAllPlayerOrbitBodyInfo() : nullptr;
            // Exploration is recorded per player, so without an owner, a record or an index inside
            // the record there is nothing to look up. That case stays silent; only a body known to
            // be unexplored by this player leads to the message.
            if (query.targetterPlayerOwner == nullptr || all == nullptr || playerIndex < 0 || playerIndex >= all->Size())
            {
                return Outcome::UnmetQuietly;
            }
            return Met(all->Get(playerIndex).IsExplored());
        }

        Outcome IsResourceExtractor(const TargetConstraintQuery& query)
        {
            const IPlanetModule* module = query.target.GetIPlanetModulePtr();
            const IPlanetModuleDefinition* def = module != nullptr ? module->GetPlanetModuleDefinition() : nullptr;
            // A module counts when its definition names a resource. Modules that extract nothing
            // have Invalid here.
            return Met(def != nullptr && def->resourceExtractionType != Resource::Invalid);
        }

        Outcome IsPsi(const TargetConstraintQuery& query)
        {
            // The answer depends on the owner's player definition, not on the target's own, so an
            // unowned target is unmet.
            const Entity* owner = IPlayerOwned::GetEntityPlayerOwner(&query.target);
            const IPlayer* player = owner != nullptr ? owner->GetIPlayerPtr() : nullptr;
            const IPlayerDef* def = player != nullptr ? player->GetDefinition() : nullptr;
            // The player may have no definition of the first kind; the second getter is then asked
            // before giving up.
            if (def == nullptr && player != nullptr)
            {
                def = player->GetPlayerDef();
            }
            return Met(def != nullptr && def->isPsi);
        }

        const Entity* StarOf(const Entity* entity)
        {
            const IChild* child = entity != nullptr ? entity->GetIChildPtr() : nullptr;
            return child != nullptr ? child->GetStar() : nullptr;
        }

        Outcome WithinCurrentSolarSystem(const TargetConstraintQuery& query)
        {
            // Stars are compared as pointers, and null equals null: if neither entity has a star,
            // the constraint is met. If only one has a star, it is not.
            return Met(StarOf(query.targetter) == StarOf(&query.target));
        }

        Outcome IsActivelyBeingConstructed(const TargetConstraintQuery& query)
        {
            return Met(IsModifierOn(query.target, Bool::ActivelyBeingConstructed));
        }

        Outcome NotActivelyBeingConstructed(const TargetConstraintQuery& query)
        {
            // The exact opposite of the test above, so one of the two holds for any target. A
            // target without a buff container counts as not being constructed.
            return Met(!IsModifierOn(query.target, Bool::ActivelyBeingConstructed));
        }

        Outcome NotInvulnerable(const TargetConstraintQuery& query)
        {
            const IBuffContainer* buffs = query.target.GetIBuffContainerPtr();
            // Nothing can make a target without a buff container invulnerable here, so it passes.
            return Met(buffs == nullptr || !buffs->IsCannotBeDamagedOn());
        }

        // One constraint with its test and the message for a plain Unmet. A null textKey means the
        // row has no message, and its event is then Invalid.
        struct Row
        {
            TargetConstraint::Enum constraint;
            Test test;
            GameEventType::Enum event;
            const char16_t* textKey;
        };

// Fills the last two members of a row. The adjacent literals join at compile time, so NOTSELF ends
// up as the tail of one string ID. Name and key are passed apart from the constraint because they
// can differ from it: HasAntiMatterPool uses HasAntimatter, and IsHomeworld uses IsNotHomeworld.
#define KVAR_MESSAGE(Name, KEY) Event::UseAbilityUnmetConstraint##Name, u"IDS_GAMEMESSAGE_USEABILITYUNMETCONSTRAINT" KEY
        // Looked up by position, never searched, so a row in the wrong place would run another
        // constraint's test.
        constexpr Row ROWS[] = {
            {TargetConstraint::NotSelf, &NotSelf, KVAR_MESSAGE(NotSelf, u"NOTSELF")},
            // Squads and cargo ships with their drop-off modules.
            {TargetConstraint::LinkedSquad, &LinkedSquad, KVAR_MESSAGE(LinkedSquad, u"LINKEDSQUAD")},
            {TargetConstraint::LinkedCargoShip, &LinkedCargoShip, KVAR_MESSAGE(LinkedCargoShip, u"LINKEDCARGOSHIP")},
            {TargetConstraint::CanBeCaptured, &CanBeCaptured, KVAR_MESSAGE(CanBeCaptured, u"CANBECAPTURED")},
            {TargetConstraint::CanBeJumpBlocked, &CanBeJumpBlocked, Event::Invalid, nullptr},
            {TargetConstraint::CanPhaseDodge, &CanPhaseDodge, KVAR_MESSAGE(CanPhaseDodge, u"CANPHASEDODGE")},
            {TargetConstraint::CanHaveFighters, &CanHaveFighters, KVAR_MESSAGE(CanHaveFighters, u"CANHAVEFIGHTERS")},
            // Shield points.
            {TargetConstraint::CanHaveShields, &CanHaveShields, KVAR_MESSAGE(CanHaveShields, u"CANHAVESHIELDS")},
            {TargetConstraint::CanSpreadWeaponDamage, &CanSpreadWeaponDamage,
             KVAR_MESSAGE(CanSpreadWeaponDamage, u"CANSPREADWEAPONDAMAGE")},
            {TargetConstraint::HasAbilityWithCooldown, &HasAbilityWithCooldown,
             KVAR_MESSAGE(HasAbilityWithCooldown, u"HASABILITYWITHCOOLDOWN")},
            {TargetConstraint::HasAntiMatterPool, &HasAntiMatterPool, KVAR_MESSAGE(HasAntimatter, u"HASANTIMATTER")},
            // Weapons by class and damage type.
            {TargetConstraint::HasPhaseMissiles, &HasPhaseMissiles, KVAR_MESSAGE(HasPhaseMissiles, u"HASPHASEMISSILES")},
            // The planet's population.
            {TargetConstraint::HasPopulation, &HasPopulation, KVAR_MESSAGE(HasPopulation, u"HASPOPULATION")},
            {TargetConstraint::HasEnergyWeapons, &HasEnergyWeapons, KVAR_MESSAGE(HasEnergyWeapons, u"HASENERGYWEAPONS")},
            // Hull and shield points with the construction fraction.
            {TargetConstraint::HasHullDamage, &HasHullDamage, KVAR_MESSAGE(HasHullDamage, u"HASHULLDAMAGE")},
            {TargetConstraint::HasShieldDamage, &HasShieldDamage, KVAR_MESSAGE(HasShieldDamage, u"HASSHIELDDAMAGE")},
            {TargetConstraint::HasAntiMatterShortage, &HasAntiMatterShortage,
             KVAR_MESSAGE(HasAntiMatterShortage, u"HASANTIMATTERSHORTAGE")},
            {TargetConstraint::HasWeapons, &HasWeapons, KVAR_MESSAGE(HasWeapons, u"HASWEAPONS")},
            {TargetConstraint::IsCargoShip, &IsCargoShip, KVAR_MESSAGE(IsCargoShip, u"ISCARGOSHIP")},
            {TargetConstraint::IsColonizable, &IsColonizable, Event::Invalid, nullptr},
            {TargetConstraint::IsExplored, &IsExplored, KVAR_MESSAGE(IsExplored, u"ISEXPLORED")},
            {TargetConstraint::IsResourceExtractor, &IsResourceExtractor,
             KVAR_MESSAGE(IsResourceExtractor, u"ISRESOURCEEXTRACTOR")},
            // The move queue's segments.
            {TargetConstraint::IsMovingToLocalOrbitBody, &IsMovingToLocalOrbitBody,
             KVAR_MESSAGE(IsMovingToLocalOrbitBody, u"ISMOVINGTOLOCALORBITBODY")},
            {TargetConstraint::IsPsi, &IsPsi, KVAR_MESSAGE(IsPsi, u"ISPSI")},
            {TargetConstraint::WithinCurrentSolarSystem, &WithinCurrentSolarSystem,
             KVAR_MESSAGE(WithinSolarSystem, u"WITHINSOLARSYSTEM")},
            // Construction progress.
            {TargetConstraint::ModuleUnderConstruction, &ModuleUnderConstruction,
             KVAR_MESSAGE(ModuleUnderConstruction, u"MODULEUNDERCONSTRUCTION")},
            {TargetConstraint::IsActivelyBeingConstructed, &IsActivelyBeingConstructed,
             KVAR_MESSAGE(ModuleIsActivelyBeingConstructed, u"MODULEISACTIVELYBEINGCONSTRUCTED")},
            {TargetConstraint::NotActivelyBeingConstructed, &NotActivelyBeingConstructed,
             KVAR_MESSAGE(ModuleNotActivelyBeingConstructed, u"MODULENOTACTIVELYBEINGCONSTRUCTED")},
            // The owner's homeworld.
            {TargetConstraint::IsHomeworld, &IsHomeworld, KVAR_MESSAGE(IsNotHomeworld, u"ISNOTHOMEWORLD")},
            {TargetConstraint::NotInvulnerable, &NotInvulnerable, KVAR_MESSAGE(NotInvulnerable, u"NOTINVULNERABLE")},
        };
#undef KVAR_MESSAGE

        // The loop finds rows that are swapped or out of place, and the size comparison finds rows
        // missing from the end, which the loop alone would not notice. It can run at compile time
        // because ROWS is constexpr.
        constexpr bool RowsInOrder()
        {
            for (int i = 0; i < int(sizeof(ROWS) / sizeof(ROWS[0])); ++i)
            {
                if (ROWS[i].constraint != i)
                {
                    return false;
                }
            }
            return sizeof(ROWS) / sizeof(ROWS[0]) == TargetConstraint::EnumSize;
        }
        // Adding a constraint to the enum without its row stops the build here.
        static_assert(RowsInOrder(), "one row per constraint, in value order");

        struct ColonizeMessage
        {
            GameEventType::Enum event;
            const char16_t* textKey;
        };
        // Ordered by colonize status, starting at 1 since 0 means success. Status 1 is the first
        // entry and status 7 the last, so the order must follow the values CanColonize returns.
        constexpr ColonizeMessage COLONIZE_MESSAGES[] = {
            {Event::ColonizePlanetNotColonizable, u"IDS_GAMEMESSAGE_COLONIZEPLANETNOTCOLONIZABLE"},
            {Event::ColonizePlanetAlreadyOwned, u"IDS_GAMEMESSAGE_COLONIZEPLANETALREADYOWNED"},
            {Event::ColonizePlanetAlreadyBeingColonized, u"IDS_GAMEMESSAGE_COLONIZEPLANETALREADYBEINGCOLONIZED"},
            {Event::ColonizeNeedPrerequisiteResearch, u"IDS_GAMEMESSAGE_COLONIZENEEDPREREQUISITERESEARCH"},
            {Event::ColonizePlanetHasTakeoverCulture, u"IDS_GAMEMESSAGE_COLONIZEPLANETHASTAKEOVERCULTURE"},
            {Event::ColonizePlanetHasDebuff, u"IDS_GAMEMESSAGE_COLONIZEPLANETHASDEBUFF"},
            {Event::ColonizePlanetBlockedByEnemyStarBase, u"IDS_GAMEMESSAGE_COLONIZEPLANETBLOCKEDBYENEMYSTARBASE"},
        };
        // The status of ColonizeNeedPrerequisiteResearch, the fourth entry above. If the entries
        // are reordered, this number has to move with them.
        constexpr int NEED_RESEARCH_STATUS = 4;

        // Prefers the entity's own name, falls back to the name in its definition, and gives an
        // empty text when it has neither part. The result is never null through the last fallback.
        const char16_t* DisplayNameOf(const Entity& entity)
        {
            if (const IName* name = entity.GetINamePtr())
            {
                return name->GetName().Get();
            }
            return entity.GetDef() != nullptr ? entity.GetDef()->name.GetText() : u"";
        }
    }

    bool IsTargetConstraintMet(TargetConstraint::Enum constraint, const TargetConstraintQuery& query)
    {
        // A value outside the enum is reported and treated as met, so a bad constraint does not
        // block the action. The return also keeps it from being used as an index below.
        if (!VerifyText(constraint >= 0 && constraint < TargetConstraint::EnumSize, u"false"))
        {
            return true;
        }
        const Row& row = ROWS[constraint];
        const Outcome outcome = row.test(query);
        // All three must hold: the test left the message to the row, the caller wants messages,
        // and the row has one. The messages do not affect the result, so a query gives the same
        // answer with them on or off.
        if (outcome == Outcome::Unmet && query.postMessages && row.textKey != nullptr)
        {
            PostGameMessage(row.event, row.textKey);
        }
        return outcome == Outcome::Met;
    }

    void PostColonizeStatusMessage(int status, const Entity& planet, int playerIndex)
    {
        // Status 0 has nothing to report, and a status above 7 has no entry. Both are ignored
        // without a message.
        if (status < 1 || status > int(sizeof(COLONIZE_MESSAGES) / sizeof(COLONIZE_MESSAGES[0])))
        {
            return;
        }
        // Statuses count from 1 and entries from 0: status 3 takes entry 2,
        // ColonizePlanetAlreadyBeingColonized.
        const ColonizeMessage& message = COLONIZE_MESSAGES[status - 1];
        if (status != NEED_RESEARCH_STATUS)
        {
            PostGameMessageWithText(message.event, message.textKey, DisplayNameOf(planet));
            return;
        }
        // This one names the research the player lacks rather than the planet.
        const IPlanet* planetPart = planet.GetIPlanetPtr();
        // The research is looked up for the given player, so this must be the same index that the
        // status was computed for.
        const Entity* subject = planetPart != nullptr ? planetPart->GetRequiredColonizeResearch(playerIndex) : nullptr;
        const IResearchSubject* research = subject != nullptr ? subject->GetIResearchSubjectPtr() : nullptr;
        const IResearchSubjectDefinition* def = research != nullptr ? research->GetResearchSubjectDef() : nullptr;
        // A null anywhere along the chain ends up as a null def. It is reported, and no message is
        // posted, as there would be no name to put in it.
        if (VerifyText(def != nullptr, u"researchSubject != NULL"))
        {
            // The definition holds a string ID, so it is turned into display text first; the
            // planet names above are passed as they are.
            PostGameMessageWithText(message.event, message.textKey, g_StringSystem.GetString(def->nameStringID.Get()));
        }
    }
}
