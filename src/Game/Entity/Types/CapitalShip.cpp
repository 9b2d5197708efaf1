/*
 * Supplies what sets a capital ship apart from the shared ship code: values that grow with
 * experience, ability levels, loss messages, saved state and checksum. Combat values are looked up
 * in the definition's tables at the current level on each call, so a level gain needs no refresh
 * here. A new ship is completed by FinishNewShip after construction, whereas a loaded one gets its
 * state back through Transfer. Death runs through OnDeath, which credits the killer and tells the
 * local player before the ship leaves its groups. One list of checksum terms keeps the set and
 * order of the summed parts in a single place.
 */
#include "Game/Entity/Types/CapitalShip.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Math/Math.h"
#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Engine/Window/PaintItems.h"
#include "Game/Core/GalaxyGame.h"
#include "Game/Core/GalaxyGameOptions.h"
#include "Game/Core/GameEvent.h"
#include "Game/Core/GameEventSystem.h"
#include "Game/Core/GameplayConstants.h"
#include "Game/Entity/EntityClassFactory.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/Interfaces/ChildAncestorType.h"
#include "Game/Entity/Interfaces/IAbility.h"
#include "Game/Entity/Interfaces/IAbilityDef.h"
#include "Game/Entity/Support/ShipEntityRules.h"
#include "Game/Entity/Support/SyncCheckSum.h"
#include "Game/Entity/Types/CapitalShipDef.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/HUD/MainViewInterface.h"
#include "Game/HUD/MainViewOverlaySystemDef.h"
#include "Game/Network/CheckSumSystem.h"
#include "Game/Player/IPlayer.h"
#include "Game/Window/HUDColor.h"

#include <algorithm>
#include <cmath>

namespace Kvar
{
    // m_Parts is the last member, so the bases, m_pDef and m_Basis are already built when it
    // receives the ship, and it is destroyed before them.
    CapitalShip::CapitalShip(CapitalShipDef& def)
        : Entity(&def)
        , IAbilityContainer(&def.abilityContainerDef, this)
        , IAntiMatterPool(this)
        , IAttacker(this, &def.attackerDef, true)
        , IBombPlanet(this, &def.bombPlanetDef)
        , IBuffContainer(this)
        , ICapitalShip(this, &def.capitalShipDef)
        , IChangeMesh<10>(&def.changeMeshDef)
        , IChild(this)
        , ICollidable(this)
        , ICultureRepel(this)
        , KVAR_SHIP_ENTITY_COMMON_BASES(def)
        , IMove(this)
        , IMovingSound(this)
        , IName(this)
        , KVAR_SHIP_ENTITY_BODY_BASES(def)
        , IWeaponOwner(this, &def.weaponOwnerDef)
        , m_pDef(&def)
        , m_Parts(*this, def)
    {
    }

    KVAR_SHIP_ENTITY_SLOT_BODIES(CapitalShip, capitalShipDef);

    float CapitalShip::GetLevelValue(const ExperienceLevelFloatTable& table) const
    {
        // The level counts from 0, so a new ship at level 0 reads the table's first entry, though
        // messages call it level 1.
        return table.GetValueAtLevel(GetExperienceLevel());
    }

    // Antimatter, damage and culture: the definition's tables at the ship's level.

    float CapitalShip::GetBaseMaxAntiMatter() const { return GetLevelValue(m_pDef->capitalShipDef.MaxAntiMatter); }

    float CapitalShip::GetBaseAntiMatterRestoreRate() const
    {
        return GetLevelValue(m_pDef->capitalShipDef.AntiMatterRestoreRate);
    }

    float CapitalShip::GetBaseArmorPoints() const
    {
        return GetLevelValue(m_pDef->capitalShipDef.ArmorPointsFromExperience);
    }

    float CapitalShip::GetExperienceForDestroying() const
    {
        const Galaxy* galaxy = GalaxyOf(this);
        const GameplayConstants* constants =
            galaxy != nullptr ? galaxy->GetGameOptions().GetGameplayConstants() : nullptr;
        // The reward follows this ship's own level, not the killer's, and comes from the gameplay
        // constants instead of the ship's definition. Without a galaxy or constants it is 0.
        return constants != nullptr ? constants->GetCapitalShipLevelData(GetExperienceLevel()).experienceGainedForDestroying
                                    : 0.0f;
    }

    float CapitalShip::GetBaseCultureRepelRate() const { return GetLevelValue(m_pDef->capitalShipDef.CultureProtectRate); }

    // Death.

    void CapitalShip::OnDeath(Entity* killer)
    {
        CreditKill(killer, UnitStatType::NumCapitalShipsKilled);
        if (ShouldPlayDeathEffects())
        {
            m_Parts.GetExplosion().Start();
        }
        // The messages read the ship's name, level, owner and orbit body, so they are posted
        // before the steps below detach it from anything.
        PostLossEvents();
        OnOwnerDeath(killer);
        // The price passed on is the definition's base price, so salvage takes no account of the
        // ship's level.
        GiveSalvage(1.0f, m_pDef->capitalShipDef.basePrice);
        LeaveGroupsOnDeath(*this);
    }

    void CapitalShip::PostLossEvents()
    {
        // Tells the local player about the loss in one of two ways: a title with details for an
        // own ship, or a single text followed by a taunt for a visible ally's ship. Other losses
        // are silent, as is a game with no event system or no local player.
        Galaxy* galaxy = GalaxyOf(this);
        GameEventSystem* events = galaxy != nullptr ? galaxy->GetGameEventSystem() : nullptr;
        const int localIndex = galaxy != nullptr ? galaxy->GetGame().GetLocalPlayerIndex() : -1;
        // An index other than -1 can only have come from an existing galaxy, so the pointer needs
        // no test of its own here.
        const IPlayer* local = localIndex != -1 ? PlayerOf(galaxy->GetPlayer(localIndex)) : nullptr;
        if (events == nullptr || local == nullptr)
        {
            return;
        }
        const MainViewInterface& names = MainViewInterface::Get();
        const MainViewInterface::DisplayName shipName = names.GetEntityDisplayName(*this);
        // A ship outside any orbit body, such as one between planets, gives a null here: the place
        // name stays empty and the event carries no entity.
        Entity* orbitBody = FindAncestorOfType(ChildAncestorType::OrbitBody, false);
        const MainViewInterface::DisplayName placeName =
            orbitBody != nullptr ? names.GetEntityDisplayName(*orbitBody) : MainViewInterface::DisplayName();
        const char16_t* className = g_StringSystem.GetString(m_pDef->capitalShipDef.NameStringID.Get());
        // Players see levels counted from 1, so a stored level of 0 is shown as 1.
        const int level = GetExperienceLevel() + 1;
        const int ownerIndex = GetPlayerIndex();
        if (ownerIndex == localIndex)
        {
            FixedString<256> title;
            String::Format(title, g_StringSystem.GetString(u"IDS_GAMEMESSAGE_PLAYERCAPITALSHIPLOST"), shipName.Get());
            GameEvent event(GameEventType::PlayerCapitalShipLost, title.Get(), orbitBody);
            // The arguments must match the placeholders of the localized string in number, type
            // and order: level, class, place. The ally text below takes name, level, class
            // instead.
            String::Format(event.detailsString, g_StringSystem.GetString(u"IDS_GAMEMESSAGE_PLAYERCAPITALSHIPLOSTDETAILS"),
                           level, className, placeName.Get());
            events->AddGameEvent(event);
            return;
        }
        // The -1 test comes first so that an unowned ship never reaches the alliance query. Both
        // remaining tests must pass: the ship is visible as an ally's and its owner has a peace
        // treaty with the local player.
        if (ownerIndex == -1 || !events->IsVisibleAllyEntity(*this) ||
            !local->IsAllied(ownerIndex, AllianceType::PeaceTreaty, UISimulationContext::Simulation))
        {
            return;
        }
        FixedString<256> text;
        String::Format(text, g_StringSystem.GetString(u"IDS_GAMEMESSAGE_ALLYCAPITALSHIPLOST"), shipName.Get(), level,
                       className);
        events->AddGameEvent(GameEvent(GameEventType::AllyCapitalShipLost, text.Get(), orbitBody));
        // The taunt comes from the lost ship's owner, not from the local player, and follows only
        // when the ally message was posted.
        if (IPlayer* owner = OwnerPlayerOf(this))
        {
            owner->TauntFromPlayer(TauntType::AllyCapitalShipLost);
        }
    }

    // The level mesh.

    bool CapitalShip::IsMeshVisible(CameraID::Enum cameraID) const
    {
        return IsShipMeshVisible(*this, cameraID, &GameplayConstants::GetCapitalShipRadiusMultiplier);
    }

    void CapitalShip::FinishNewShip()
    {
        // The constructor performs none of these steps, so a new ship needs this call before it
        // can fight. Loading does not come through here; abilities, mesh index and weapons are
        // restored from the archive by Transfer.
        CreateAbilities(false);
        SetUpAttackMobility(IsEntityMobile(*this), GetAutoAttackRange());
        UpdateMesh(*this);
        CreateWeapons();
    }

    ICapitalShip::AbilityLevels CapitalShip::GetAbilityLevels(int abilityIndex, UISimulationContext::Enum context) const
    {
        AbilityLevels levels;
        const Entity* entity = GetAbility(abilityIndex);
        const IAbility* ability = entity != nullptr ? entity->GetIAbilityPtr() : nullptr;
        const IAbilityDef* def = ability != nullptr ? ability->GetAbilityDef() : nullptr;
        // Covers an empty slot, an entity that is not an ability and an ability without a
        // definition alike: the caller gets the default result, in which exists has not been set.
        if (def == nullptr)
        {
            return levels;
        }
        levels.exists = true;
        levels.level = ability->GetLevel(context);
        // A definition may ask for more levels than the code supports, so the count is capped:
        // with a limit of 4, a definition with 6 reports 4 and one with 3 reports 3.
        levels.levelCount = std::min(int(def->m_maxNumLevels), IAbilityDef::MAX_LEVELS);
        levels.requiredExperienceLevel = int(ability->GetMinExperienceLevelForNextLevel(context));
        // The same slot index picks the live ability and its entry in the definition's list, so
        // both must keep the same order. Resolve comes before GetCachedIndex because the index is
        // cached by resolving the name.
        const EntityDefName& name = m_pDef->abilityContainerDef.abilities[abilityIndex];
        name.Resolve();
        levels.definitionIndex = name.GetCachedIndex();
        levels.displayNameID = def->m_nameStringID.Get();
        return levels;
    }

    void CapitalShip::RaiseAbilityLevel(int abilityIndex)
    {
        Entity* entity = GetAbility(abilityIndex);
        // An empty slot is ignored. Neither the experience requirement nor the level limit is
        // tested here.
        if (IAbility* ability = entity != nullptr ? entity->GetIAbilityPtr() : nullptr)
        {
            ability->IncreaseLevel();
        }
    }

    // Icons.

    bool CapitalShip::IsIconVisible(CameraID::Enum cameraID)
    {
        // The icon is suppressed while the death explosion hides the ship, so it does not hang
        // over an empty spot.
        return IsIconVisibleByRule(*this, cameraID, !m_Parts.IsHiddenByExplosion(), false);
    }

    void CapitalShip::DrawIcon(CameraID::Enum cameraID, const Point& screenCenter, float alpha)
    {
        DrawIconByRule(*this, cameraID, screenCenter, alpha, MainViewOverlaySystemDef::Get().iconSizes.capitalShip, true);
    }

    void CapitalShip::AddLayeredItems(LayeredItem& list, CameraID::Enum cameraID, int kind, float alpha)
    {
        AddShipIconLayers(*this, list, cameraID, kind, alpha, {m_pDef->capitalShipDef.mainViewIcon, 12},
                          {MainViewOverlaySystemDef::Get().solarSystemIconCapitalShip, 19});
    }

    // Ownership, release and the rest.

    std::u16string CapitalShip::GetScuttleDisplayName() const { return GetName().Get(); }

    int CapitalShip::GetMaxNumSquads() const
    {
        // Each part is rounded down before adding, so fractions never combine: a bonus of 0.6 and
        // a table value of 2.6 give 0 + 2 = 2, not 3. A negative bonus rounds away from zero, so
        // -0.5 costs a whole squad.
        return int(std::floor(GetFloatModifierValue(BuffEntityModifierType::BonusMaxSquads))) +
               int(std::floor(GetLevelValue(m_pDef->commandPoints)));
    }

    float CapitalShip::GetCooldownMultiplier() const
    {
        // The table holds a decrease as a positive number, so it is negated: 0.2 goes in as -0.2.
        // The damage table below holds an increase and keeps its sign.
        return MultiplierFromAdjustment(-GetLevelValue(m_pDef->weaponCooldownDecreasePerc));
    }

    float CapitalShip::GetDamageMultiplier() const
    {
        return MultiplierFromAdjustment(GetLevelValue(m_pDef->weaponDamageIncreasePerc));
    }

    int CapitalShip::GetExtraTargetsPerBank() const
    {
        const IPlayer* owner = OwnerPlayerOf(this);
        if (owner == nullptr)
        {
            return 0;
        }
        // Both research bonuses are rounded down on their own, so 0.5 from each adds no target,
        // while 1.5 and 1.0 add two.
        return int(std::floor(owner->GetResearchFloatModifier(ResearchFloatModifierType::CapitalShipWeaponTargetPerBankAdjustment))) +
               int(std::floor(owner->GetResearchFloatModifier(
                   ResearchFloatModifierType::WeaponTargetsPerBankAdjustmentCapitalShipsOrStarbases)));
    }

    // Saved state.

    template <class IO>
    void CapitalShip::Transfer(IO& io)
    {
        // Load and save share this one body, so their order cannot drift apart. The sequence is
        // part of the saved format: moving, adding or dropping a step changes what existing saves
        // must contain.
        Archive& archive = io.GetArchive();
        io.Object(u"Basis", m_Basis);
        // The branch is settled at compile time, so each instantiation contains only its own call.
        if constexpr (IO::IS_READING)
        {
            IAbilityContainer::Load(archive);
        }
        else
        {
            IAbilityContainer::Save(archive);
        }
        TransferAntiMatter(io);
        ShipStateIO<IO>::Transfer(io, static_cast<IAttacker&>(*this));
        ShipStateIO<IO>::Transfer(io, static_cast<IBombPlanet&>(*this));
        ShipStateIO<IO>::Transfer(io, static_cast<IBuffContainer&>(*this));
        ShipStateIO<IO>::Transfer(io, static_cast<ICapitalShip&>(*this));
        TransferMeshIndex(io, *this, m_Parts);
        // Covers the child link through the move queue. The name is saved between this group and
        // the motion group, which is why the two are separate calls.
        TransferShipMembership(io, *this);
        TransferName(io, *this);
        TransferShipMotion(io, *this);
        ShipStateIO<IO>::Transfer(io, static_cast<IStats&>(*this));
        ShipStateIO<IO>::Transfer(io, static_cast<ISquadOwner&>(*this));
        ShipStateIO<IO>::Transfer(io, static_cast<IWeaponOwner&>(*this));
        ShipStateIO<IO>::Transfer(io, m_Parts.GetExplosion());
    }

    template <class Terms>
    void CapitalShip::ListCheckSumTerms(Terms& terms) const
    {
        // Gathers the sums of the parts common to ships in one go; only the capital-ship state,
        // the name and the mesh index are added from this class. A new piece of synced state needs
        // a term here, or a difference in it goes unnoticed by the checksum.
        const ShipCheckSums sums = ShipCheckSums::Of(*this);
        terms.Term(u"Ba=", sums.basis);
        terms.Term(u" , AC=", sums.abilities);
        terms.Term(u", AM=", sums.antiMatter);
        terms.Term(u" , AT=", sums.attacker);
        terms.Term(u" , BO=", sums.bombing);
        terms.Term(u" , BU=", sums.buffs);
        terms.Term(u" , CA=", ICapitalShip::GetCheckSum());
        terms.Term(u" , DA=", sums.damage);
        terms.Term(u" , IF=", sums.fleetMember);
        terms.Term(u" , F=", sums.formationMember);
        terms.Term(u" , HY=", sums.hyperspace);
        terms.Term(u" , MR=", sums.missionRoster);
        terms.Term(u" , MO=", sums.move);
        terms.Term(u" , NA=", IName::GetCheckSum(GetName()));
        terms.Term(u" , OR=", sums.orbitVelocity);
        terms.Term(u" , OD=", sums.orders);
        terms.Term(u" , PL=", sums.playerIndex);
        terms.Term(u" , IR=", sums.rigidBody);
        terms.Term(u" , SPh=", sums.shipPhysics);
        terms.Term(u" , SPa=", sums.spatial);
        terms.Term(u", SC=", sums.scuttle);
        terms.Term(u" , SU=", sums.squads);
        terms.Term(u" , WO=", sums.weaponCount);
        // Summed but never shown in the line.
        terms.Unlabelled(uint32_t(GetSavedMeshIndex()));
        // When two machines log equal labelled terms but their totals differ, the cause lies in
        // one of these unlabelled values or the mesh index above.
        terms.Unlabelled(sums.parentLink);
        terms.Unlabelled(sums.children);
        terms.Unlabelled(sums.stats);
        terms.Unlabelled(sums.explosion);
    }

    uint32_t CapitalShip::GetCheckSum() const { return SumCheckSumTerms(*this); }

    void CapitalShip::WriteCheckSumText() const
    {
        // The shared ship lines are written first and the capital-ship state's own line last, so
        // logs compared line by line need this order kept.
        WriteShipSyncLines(*this);
        ICapitalShip::WriteCheckSumText();
    }
}

KVAR_ENTITY_CLASS_FACTORY(CapitalShip, CapitalShip, CapitalShipDef)
