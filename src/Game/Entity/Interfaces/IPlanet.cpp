/*
 * Runs the simulation of one planet: colonising, health, allegiance, bombing, envoy bonuses and
 * changes of owner, while population, modules, artifacts and upgrades are left to member parts.
 * Update drives it: a due colonisation is finished, allegiance moves and may lose the planet, then
 * the planet is lost to bombing or grows, and the modules go last. The owner is not stored here
 * but read from IPlayerOwned, so an index read before SetPlayerIndex is the old one.
 * OnPlayerOwnerChanged brings the parts in line with a new owner. Random numbers come from the
 * deterministic stream, so the order of draws matters.
 */
#include "Game/Entity/Interfaces/IPlanet.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveCountedField.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/DataStructures/PrefetchAheadRange.h"
#include "Engine/Debug/Verify.h"
#include "Engine/File/DataFileName.h"
#include "Engine/Math/Math.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Math/Ray.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Render/Mesh/Mesh.h"
#include "Engine/Render/Texture/TextureSystem.h"
#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Core/GalaxyGame.h"
#include "Game/Core/GalaxyGameOptions.h"
#include "Game/Core/GameEvent.h"
#include "Game/Core/GameEventSystem.h"
#include "Game/Core/GameplayConstants.h"
#include "Game/Debug/GalaxyDebugSwitches.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/Interfaces/IAttacker.h"
#include "Game/Entity/Interfaces/IBuffContainer.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IDamage.h"
#include "Game/Entity/Interfaces/IMesh.h"
#include "Game/Entity/Interfaces/IName.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IParent.h"
#include "Game/Entity/Interfaces/IPlanetDefinition.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Interfaces/IResearchSubject.h"
#include "Game/Entity/Interfaces/IResourceAsteroid.h"
#include "Game/Entity/Interfaces/IResearchSubjectDefinition.h"
#include "Game/Entity/Interfaces/IShield.h"
#include "Game/Entity/Interfaces/IShipBuilder.h"
#include "Game/Entity/Interfaces/ISpatial.h"
#include "Game/Entity/Interfaces/IStarBase.h"
#include "Game/Entity/Interfaces/IUserInterface.h"
#include "Game/Entity/Support/ArchivableEntityPtrList.h"
#include "Game/Entity/Support/PlanetModuleRoleType.h"
#include "Game/Entity/Support/TaxIncomeFactors.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Galaxy/PathFinderParams.h"
#include "Game/HUD/GalaxyChatMessages.h"
#include "Game/HUD/GalaxyHudNotices.h"
#include "Game/HUD/MainViewInterface.h"
#include "Game/Entity/Support/AllPlayerOrbitBodyInfo.h"
#include "Game/Player/IPlayer.h"
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Game/Player/PlayerSetup.h"
#include "Game/Player/PlayerSetupSlot.h"
#include "Game/Player/PlayerSystem.h"
#include "Game/Render/GalaxyViewData.h"
#include "Game/Render/PlanetLayers.h"
#include "Game/Tutorial/GalaxyTutorialEventType.h"
#include "Game/Tutorial/GalaxyTutorialNotices.h"

#include <algorithm>

namespace Kvar
{
    namespace
    {
        constexpr int NORMAL_PLAYER_COUNT = 10;
        // Misc statistics of the players.
        constexpr int STAT_PLANETS_ACQUIRED = 6;
        constexpr int STAT_PLANETS_LOST = 8;
        constexpr int STAT_PLANETS_DESTROYED = 9;
        constexpr int STAT_BOMBING_DAMAGE_DONE = PlayerStats::MISC_PLANET_BOMBING_DAMAGE_DONE;
        constexpr int STAT_BOMBING_DAMAGE_TAKEN = 14;
        // What the diplomacy weighs and applies when a planet is bombed away.
        constexpr int ACTION_PLANET_DESTROYED_WEIGHT = 3;
        constexpr int ACTION_PLANET_DESTROYED = 2;
        constexpr FileTexture::LoadParams CLOUD_TEXTURE_PARAMS{true, -1, 3};

        float Now() { return float(g_TimeSystem.GetGameSeconds()); }

        const EntityList& EmptyList()
        {
            // Built on first use: a global list would reserve the node pool at start-up.
            static const EntityList empty;
            return empty;
        }

        // Without a galaxy or its constants the default-built rules answer, so callers can use the
        // reference without a test. Both results outlive the call.
        const PlanetRuleConstants& RulesOf(const Galaxy* galaxy)
        {
            static constexpr PlanetRuleConstants neutral{};
            const GameplayConstants* constants =
                galaxy != nullptr ? galaxy->GetGameOptions().GetGameplayConstants() : nullptr;
            return constants != nullptr ? constants->GetPlanetRuleConstants() : neutral;
        }

        // An index of -1 stands for nobody and gives NULL, which lets callers pass the owner of an
        // unowned planet straight in.
        IPlayer* PlayerAt(const Galaxy* galaxy, int playerIndex)
        {
            return galaxy != nullptr && playerIndex != -1 ? PlayerOf(galaxy->GetPlayer(playerIndex)) : nullptr;
        }

        void PostEvent(const Galaxy* galaxy, GameEventType::Enum type, const char16_t* text, Entity* about)
        {
            // Without a galaxy or an event system the event is dropped silently.
            if (GameEventSystem* events = galaxy != nullptr ? galaxy->GetGameEventSystem() : nullptr)
            {
                events->AddGameEvent(GameEvent(type, text, about));
            }
        }

        // A game message formatted with one text.
        void PostMessage(const Galaxy* galaxy, GameEventType::Enum type, const char16_t* textKey,
                         const char16_t* argument, Entity* about)
        {
            FixedString<256> text;
            String::Format(text, g_StringSystem.GetString(textKey), argument);
            PostEvent(galaxy, type, text.Get(), about);
        }

        const char16_t* NameOf(const Entity* entity)
        {
            const IName* name = entity != nullptr ? entity->GetINamePtr() : nullptr;
            // An entity without a name part gives an empty text and never NULL, so the result can
            // go straight into a format.
            return name != nullptr ? name->GetName().Get() : u"";
        }

        MainViewInterface::DisplayName DisplayNameOf(const Entity& entity)
        {
            return MainViewInterface::Get().GetEntityDisplayName(entity);
        }

        float FactorOf(float modifier) { return GameplayConstants::ModifierAsMultiplier(modifier); }

        float ResearchOf(const IPlayer* player, ResearchFloatModifierType::Enum type)
        {
            // 0 means no adjustment, so formulas built on this value stay unchanged for an unowned
            // planet.
            return player != nullptr ? player->GetResearchFloatModifier(type) : 0.0f;
        }

        bool IsLocal(const Galaxy* galaxy, int playerIndex)
        {
            // The test for -1 keeps an unowned planet from counting as the local player's when
            // there is no local player either.
            return galaxy != nullptr && playerIndex != -1 && playerIndex == galaxy->GetGame().GetLocalPlayerIndex();
        }

        // The owner's star bases in the orbit body (its per-player list).
        const EntityList& OwnedStarBasesAt(const Entity* planet, int playerIndex)
        {
            const IOrbitBody* body = planet != nullptr ? planet->GetIOrbitBodyPtr() : nullptr;
            const AllPlayerOrbitBodyInfo* infos = body != nullptr ? body->GetAllPlayerOrbitBodyInfo() : nullptr;
            // An unowned planet passes -1 and ends here, so callers can loop over the result
            // without asking for an owner first.
            if (infos == nullptr || playerIndex < 0 || playerIndex >= infos->Size())
            {
                return EmptyList();
            }
            return infos->Get(playerIndex).GetOwnedStarBases();
        }

        // The incoming entry vehicles as an object holding the counted list.
        class EntryVehicleList final : public Archivable
        {
        public:
            // Only wraps the planet's own list for the length of one transfer; it holds a
            // reference and must not outlive the planet.
            explicit EntryVehicleList(EntityList& list) : m_List(list) {}
            void Read(Archive& archive) override
            {
                // Emptied first, so that loading replaces the vehicles the planet already lists
                // instead of adding to them.
                m_List.Clear();
                ArchivableEntityPtrList(u"numEntities", &m_List).Read(archive);
            }
            void Write(Archive& archive) override
            {
                ArchivableEntityPtrList(u"numEntities", &std::as_const(m_List)).Write(archive);
            }

        private:
            EntityList& m_List;
        };
    }

    void IPlanet::PlanetaryEnvoyBonusInfo::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void IPlanet::PlanetaryEnvoyBonusInfo::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    // One list of keys for both directions, so reading and writing keep the same order.
    template <class IO>
    void IPlanet::PlanetaryEnvoyBonusInfo::Transfer(IO& io)
    {
        io.Float(u"bonus", bonus);
        io.Float(u"lastDecayTime", lastDecayTime);
        io.Float(u"lastUpdateTime", lastUpdateTime);
        io.Int(u"playerIndex", playerIndex);
    }

    // The parts get the planet's entity and not this object. The definition may be NULL; the
    // upgrade part then gets NULL too, and the methods here that need the definition test for it.
    IPlanet::IPlanet(Entity* planet, const IPlanetDefinition* definition)
        : m_pPlanet(planet)
        , m_pDefinition(definition)
        , m_PlanetAI(planet)
        , ruin(planet)
        , resources(planet)
        , modules(planet)
        , bonuses(planet)
        , artifacts(planet)
        , planetUpgrade(planet, definition != nullptr ? &definition->planetUpgradeDef : nullptr)
    {
        // The timers run from construction, so a small elapsed time alone does not mean that
        // something happened. That is why m_HasBeenBombed is tested along with its timer, and
        // m_ColonizingPlayerIndex along with the colonising one.
        m_HasBeenBombedTimer.Start();
        m_BeingColonizedTimer.Start();
        m_ColonizedEffectTimer.Start();
        if (m_pDefinition != nullptr && !m_pDefinition->cloudLayerTextureName.IsEmpty())
        {
            // The name comes from a data file: only a plain name is looked up.
            FixedString<260> name;
            if (DataFileName::Clean(m_pDefinition->cloudLayerTextureName.Get(), name, u"planet definition",
                                    u"cloudLayerTextureName") &&
                !name.IsEmpty())
            {
                m_pCloudLayerTexture = g_TextureSystem.GetFileTexture(name.Get(), CLOUD_TEXTURE_PARAMS);
            }
        }
    }

    IPlanet::~IPlanet()
    {
        // Gives back the texture the constructor took. It is NULL when the definition names none
        // or the name was refused.
        if (m_pCloudLayerTexture != nullptr)
        {
            g_TextureSystem.ReleaseTexture(m_pCloudLayerTexture);
        }
    }

    // The layers are built at the first call and kept, so planets that never ask for them cost
    // nothing.
    PlanetLayers& IPlanet::MakeLayers()
    {
        if (m_pLayers == nullptr)
        {
            m_pLayers = std::make_unique<PlanetLayers>();
        }
        return *m_pLayers;
    }

    float IPlanet::GetMaxPopulation() const
    {
        // The upgrade part works out all four values in one query; this method keeps the modified
        // maximum and GetPopulationGrowthRate the modified growth rate.
        float maxPopulation = 0.0f;
        float modifiedMaxPopulation = 0.0f;
        float growthRate = 0.0f;
        float modifiedGrowthRate = 0.0f;
        GetPlanetUpgrade()->GetMaxPopulationInfo(maxPopulation, modifiedMaxPopulation, growthRate, modifiedGrowthRate);
        return modifiedMaxPopulation;
    }

    float IPlanet::GetPopulationGrowthRate() const
    {
        float maxPopulation = 0.0f;
        float modifiedMaxPopulation = 0.0f;
        float growthRate = 0.0f;
        float modifiedGrowthRate = 0.0f;
        GetPlanetUpgrade()->GetMaxPopulationInfo(maxPopulation, modifiedMaxPopulation, growthRate, modifiedGrowthRate);
        return modifiedGrowthRate;
    }

    const EntityList& IPlanet::GetPlanetModules() const
    {
        const PlanetModules* record = GetModules();
        return record != nullptr ? record->GetAllModules() : EmptyList();
    }

    const EntityList& IPlanet::GetResourceAsteroids() const { return resources.GetResourceAsteroids(); }

    bool IPlanet::HasCaptureableResourceAsteroid(int playerIndex) const
    {
        const IOrbitBody* body = m_pPlanet->GetIOrbitBodyPtr();
        const PlayerOrbitBodyInfo* info =
            body != nullptr && playerIndex != -1 ? body->GetConstPlayerOrbitBodyInfo(playerIndex) : nullptr;
        // The player's knowledge decides: a planet he has not explored answers no, whatever it
        // holds.
        if (info == nullptr || !info->IsExplored())
        {
            return false;
        }
        // The player is looked up at the first asteroid that could be
        // captured (without a player the answer is no either way): the
        // computer players' searches ask this of every planet around their
        // own, most of which hold none.
        const IPlayer* player = nullptr;
        for (const Entity* asteroid : GetResourceAsteroids())
        {
            const IResourceAsteroid* resource = asteroid->GetIResourceAsteroidPtr();
            const Entity* holder = resource != nullptr ? resource->GetExtractor() : nullptr;
            const IBuffContainer* buffs = holder != nullptr ? holder->GetIBuffContainerPtr() : nullptr;
            // The buff sits on the extractor standing on the asteroid, so an asteroid without one
            // can never qualify here.
            if (buffs == nullptr || !buffs->IsBoolModifierOn(BuffEntityBoolModifierType::CanBeCaptured))
            {
                continue;
            }
            player = player != nullptr ? player : PlayerAt(GalaxyOf(m_pPlanet), playerIndex);
            if (player == nullptr)
            {
                return false;
            }
            const int holderOwner = IPlayerOwned::GetEntityPlayerOwnerIndex(holder);
            // A neutral extractor or one whose owner is not friendly to the player counts. One
            // such asteroid is enough.
            if (holderOwner == -1 || !player->IsFriendlyPlayer(holderOwner))
            {
                return true;
            }
        }
        return false;
    }

    int IPlanet::GetCanBuildModuleStatus(const EntityDefName& moduleType, int /*playerIndex*/) const
    {
        // The caller hands the module to the player afterwards: the planet's
        // owner, research and price do not apply.
        const PlanetModules* record = GetModules();
        return record != nullptr ? int(record->GetCanBuildModuleStatus(moduleType, true, true, false, false, nullptr))
                                 : int(CanBuildPlanetModuleStatus::NotOwnedByPlayer);
    }

    Entity* IPlanet::TryBuildModule(const EntityDefName& moduleType, int /*playerIndex*/, Entity* asteroid)
    {
        PlanetModules* record = GetModules();
        // The module is placed at the asteroid when one is given, otherwise at the planet. Without
        // a position there is nothing to place, so the result is NULL.
        const ISpatial* at = asteroid != nullptr ? asteroid->GetISpatialPtr() : m_pPlanet->GetISpatialPtr();
        if (record == nullptr || at == nullptr)
        {
            return nullptr;
        }
        return record->TryBuildModule(at->GetPosition(), asteroid, moduleType, false, true, false, true);
    }

    Entity* IPlanet::BuildNeutralModule(const EntityDefName& moduleType, Entity* asteroid)
    {
        PlanetModules* record = GetModules();
        const ISpatial* at = asteroid != nullptr ? asteroid->GetISpatialPtr() : m_pPlanet->GetISpatialPtr();
        if (record == nullptr || at == nullptr)
        {
            return nullptr;
        }
        // The call differs from the one in TryBuildModule only in the first of its four flags. A
        // change to how the position is chosen belongs in both methods.
        return record->TryBuildModule(at->GetPosition(), asteroid, moduleType, true, true, false, true);
    }

    void IPlanet::AddModuleConstructor(Entity& constructor)
    {
        if (PlanetModules* record = GetModules())
        {
            record->AddModuleConstructor(constructor);
        }
    }

    Entity* IPlanet::FindFreeAsteroid(int resourceKind) const { return resources.FindAsteroidWithoutExtractor(resourceKind); }
    float IPlanet::GetTaxIncome() const { return TaxIncomeFactors::OfPlanet(*m_pPlanet).GetTotal(); }
    float IPlanet::GetPopulation() const { return resources.GetPopulation(); }

    float IPlanet::GetExtractionIncome(int resource, int playerIndex) const
    {
        return resources.GetExtractionIncome(resource, playerIndex);
    }

    float IPlanet::GetPlayerCulture(int playerIndex) const
    {
        const IOrbitBody* body = m_pPlanet->GetIOrbitBodyPtr();
        // Without an orbit body the culture is 0, which the allegiance and colonising rules treat
        // as no influence either way.
        return body != nullptr ? body->GetCultureInfo().GetPlayerCulture(playerIndex) : 0.0f;
    }

    bool IPlanet::IsPlayerLeadingCultureOnAConnection(int playerIndex) const
    {
        const IOrbitBody* body = m_pPlanet->GetIOrbitBodyPtr();
        return body != nullptr && body->GetCultureInfo().IsPlayerLeadingOnAConnection(playerIndex);
    }

    float IPlanet::GetEnemyCultureBuildRatePenalty() const
    {
        const IOrbitBody* body = m_pPlanet->GetIOrbitBodyPtr();
        return body != nullptr ? body->GetCultureInfo().GetCachedEnemyCultureBuildRatePenalty() : 0.0f;
    }

    float IPlanet::GetModuleSlotCount(PlanetUpgradeModuleSlotType::Enum slotType, bool useLastQueued) const
    {
        return GetPlanetUpgrade()->GetModuleSlotCount(slotType, useLastQueued);
    }

    int IPlanet::GetMaxModuleConstructorCount() const { return GetPlanetUpgrade()->GetMaxModuleConstructorCount(); }

    float IPlanet::GetTimeSinceBombed() const { return m_HasBeenBombedTimer.GetElapsedTime(); }

    float IPlanet::GetUpgradeIncomeBonus(int resource) const
    {
        // The range is tested before the cast, so an index outside the resources gives 0 and not
        // an invalid enum value.
        return resource >= 0 && resource < Resource::EnumSize ? GetPlanetUpgrade()->GetIncomeBonus(Resource::Enum(resource))
                                                              : 0.0f;
    }

    float IPlanet::GetPlanetFloatBonus(PlanetBonusType::Enum type) const { return GetPlanetBonuses()->GetFloatBonus(type); }

    float IPlanet::GetResourceFocusScalar(int playerIndex) const
    {
        const PlanetModules* record = GetModules();
        return record != nullptr ? record->GetResourceFocusScalar(playerIndex) : 0.0f;
    }

    void IPlanet::InitNewPlanet()
    {
        if (m_pDefinition == nullptr)
        {
            return;
        }
        // One draw from the stream that the simulation shares: another draw put in front of it, or
        // this one skipped, would shift the numbers that come after. A chance of 0.25 gives rings
        // for a draw of 0.1 and none for 0.25; a chance of 0 never does.
        m_HasRings = g_Core.GetDeterministicRandomStream().RandomFloat(0.0f, 1.0f) < m_pDefinition->ringsChance;
        resources.SetUpNewPlanet(m_pDefinition->planetResourceSetupInfo);
    }

    bool IPlanet::IsEverColonizable() const { return m_pDefinition != nullptr && m_pDefinition->isColonizable; }

    // Gives the first reason that stands in the way, in a fixed order. With useKnowledge the
    // answer is built from what the player knows, so that a refusal does not give away something
    // he has not seen; without it the true state is used.
    CanColonizeStatus::Enum IPlanet::CanColonize(int playerIndex, bool useKnowledge) const
    {
        // These are the values of the true state. Without useKnowledge they stay as they are, so
        // the planet counts as explored.
        bool explored = true;
        int owner = IPlayerOwned::GetEntityPlayerOwnerIndex(m_pPlanet);
        if (useKnowledge)
        {
            const IOrbitBody* body = m_pPlanet->GetIOrbitBodyPtr();
            const PlayerOrbitBodyInfo* info =
                body != nullptr && playerIndex != -1 ? body->GetConstPlayerOrbitBodyInfo(playerIndex) : nullptr;
            explored = info != nullptr && info->IsExplored();
            // The last owner the player has seen, which may be out of date. Without a record the
            // planet is unexplored and nobody is known to own it.
            owner = info != nullptr ? info->GetLastDetectedPlayerOwnerIndex() : -1;
        }
        // An unexplored planet does not reveal that it can never be colonised; the search goes on
        // to the later answers.
        if ((explored || !useKnowledge) && !IsEverColonizable())
        {
            return CanColonizeStatus::NotColonizable;
        }
        if (owner != -1)
        {
            return CanColonizeStatus::AlreadyOwned;
        }
        // The missing research would name the type of planet, so it too is told only for an
        // explored one.
        if (explored && !HasColonizeResearch(playerIndex))
        {
            return CanColonizeStatus::NeedPrerequisiteResearch;
        }
        // Whether the player sees the planet is asked only here, past the
        // answers that do not need it: the computer players' searches put
        // this to every planet around their own, and nearly all of them stop
        // above. Every question here is a plain query, so the order changes
        // no answer.
        bool detected = true;
        if (useKnowledge)
        {
            const IPlayer* player = PlayerAt(GalaxyOf(m_pPlanet), playerIndex);
            detected = player != nullptr && player->IsDetected(*m_pPlanet);
        }
        if (detected)
        {
            // Foreign culture pushes the value below 0: at -0.6 the planet is refused, at exactly
            // -0.5 it is not.
            if (GetPlayerCulture(playerIndex) < -0.5f)
            {
                return CanColonizeStatus::HasTakeoverCulture;
            }
            // The index is not compared with the asking player, so a second attempt by the same
            // player is refused as well.
            if (m_ColonizingPlayerIndex != -1)
            {
                return CanColonizeStatus::AlreadyBeingColonized;
            }
        }
        const IBuffContainer* buffs = m_pPlanet->GetIBuffContainerPtr();
        // Asked whether or not the player detects the planet, unlike the checks on either side of
        // it.
        if (buffs != nullptr && buffs->IsBoolModifierOn(BuffEntityBoolModifierType::CannotBeColonized))
        {
            return CanColonizeStatus::HasDebuff;
        }
        if (detected && IsColonizeBlockedByEnemyStarBase(playerIndex))
        {
            return CanColonizeStatus::BlockedByEnemyStarBase;
        }
        return CanColonizeStatus::Valid;
    }

    bool IPlanet::HasColonizeResearch(int playerIndex) const
    {
        const IPlayer* player = PlayerAt(GalaxyOf(m_pPlanet), playerIndex);
        // Without a player there is no research to be missing, so the answer is yes. With a player
        // but no definition it is no, because the planet's type is unknown.
        if (player == nullptr)
        {
            return true;
        }
        return m_pDefinition != nullptr && player->IsPlanetTypeColonizable(m_pDefinition->planetTypeForResearch);
    }

    Entity* IPlanet::GetRequiredColonizeResearch(int playerIndex) const
    {
        const IPlayer* player = PlayerAt(GalaxyOf(m_pPlanet), playerIndex);
        if (player == nullptr || m_pDefinition == nullptr)
        {
            return nullptr;
        }
        for (Entity* subject : player->GetResearchSubjects())
        {
            const IResearchSubject* research = subject != nullptr ? subject->GetIResearchSubjectPtr() : nullptr;
            const IResearchSubjectDefinition* def = research != nullptr ? research->GetResearchSubjectDef() : nullptr;
            if (def == nullptr)
            {
                continue;
            }
            for (const ResearchBoolModifierTable& table : def->boolModifierTables)
            {
                // The subject has to unlock this very type; one that opens another type is passed
                // over. The first match in the player's order is returned.
                if (table.modifierType == ResearchBoolModifierType::PlanetIsColonizable &&
                    table.linkedPlanetType == m_pDefinition->planetTypeForResearch)
                {
                    return subject;
                }
            }
        }
        return nullptr;
    }

    bool IPlanet::IsColonizeBlockedByEnemyStarBase(int playerIndex) const
    {
        const IPlayer* coloniser = PlayerAt(GalaxyOf(m_pPlanet), playerIndex);
        for (int other = 0; other < NORMAL_PLAYER_COUNT; ++other)
        {
            // The coloniser's own star bases and those of his friends never block him. Without a
            // coloniser nobody is a friend, so a base of whichever normal player can block.
            if (other == playerIndex || (coloniser != nullptr && coloniser->IsFriendlyPlayer(other)))
            {
                continue;
            }
            for (const Entity* starBase : OwnedStarBasesAt(m_pPlanet, other))
            {
                const IStarBase* base = starBase != nullptr ? starBase->GetIStarBasePtr() : nullptr;
                // Presence alone is not enough: the star base needs the upgrade that prevents
                // colonising.
                if (base != nullptr && base->HasUpgradeBoolProperty(StarBaseUpgradeBoolPropertyType::CanPreventEnemyColonize))
                {
                    return true;
                }
            }
        }
        return false;
    }

    float IPlanet::GetMaxHealth() const
    {
        return planetUpgrade.GetInfrastructureValue() + bonuses.GetFloatBonus(PlanetBonusType::AdditivePlanetHealth);
    }

    float IPlanet::GetHealthPerc() const
    {
        const float maxHealth = GetMaxHealth();
        // The maximum comes from upgrades and bonuses and can be 0; the test keeps that from
        // dividing by 0.
        return maxHealth > 0.0f ? m_Health / maxHealth : 0.0f;
    }

    float IPlanet::GetHealthRegenRate() const
    {
        if (m_pDefinition == nullptr)
        {
            return 0.0f;
        }
        const Galaxy* galaxy = GalaxyOf(m_pPlanet);
        const PlanetRuleConstants& rules = RulesOf(galaxy);
        const bool recentlyBombed =
            m_HasBeenBombed && m_HasBeenBombedTimer.GetElapsedTime() < rules.considerBeingBombedTimeForHealthRegen;
        const float m = recentlyBombed ? rules.healthRegenRatePercWhenBombed : 1.0f;
        const int owner = IPlayerOwned::GetEntityPlayerOwnerIndex(m_pPlanet);
        const IPlayer* player = PlayerAt(galaxy, owner);
        // An unowned planet has no research and uses a factor of 1. A rate of 4 with a bombed
        // factor of 0.5 then gives 2 a second.
        const float r =
            owner == -1 ? 1.0f : FactorOf(ResearchOf(player, ResearchFloatModifierType::PlanetHealthRegenRateAdjustment));
        return m_pDefinition->healthRegenRate * m * r;
    }

    // A negative amount takes health away; the result stays between 0 and the maximum. Bringing an
    // owned planet to 0 here has the same effect as bombing, since Update looks only at the
    // health.
    void IPlanet::AdjustHealth(float amount)
    {
        m_Health += amount;
        m_Health = std::min(std::max(m_Health, 0.0f), GetMaxHealth());
    }

    float IPlanet::GetBaseAllegianceAtDistance(int jumps) const
    {
        const PlanetRuleConstants& rules = RulesOf(GalaxyOf(m_pPlanet));
        const int last = PlanetRuleConstants::ALLEGIANCE_DISTANCE_COUNT - 1;
        // -1, the mark for no route, counts as farthest away. In a table of 10 entries, -1 and 12
        // both read entry 9, while 0 reads the first.
        const int index = jumps < 0 || jumps > last ? last : jumps;
        return rules.planetBaseAllegianceAtDistance[index];
    }

    float IPlanet::GetBaseAllegianceAtMaxDistance() const
    {
        return GetBaseAllegianceAtDistance(PlanetRuleConstants::ALLEGIANCE_DISTANCE_COUNT - 1);
    }

    float IPlanet::GetMaxAllegiance() const
    {
        const Galaxy* galaxy = GalaxyOf(m_pPlanet);
        const int owner = IPlayerOwned::GetEntityPlayerOwnerIndex(m_pPlanet);
        float starBaseBonus = 0.0f;
        for (const Entity* starBase : OwnedStarBasesAt(m_pPlanet, owner))
        {
            if (const IStarBase* base = starBase != nullptr ? starBase->GetIStarBasePtr() : nullptr)
            {
                starBaseBonus += base->GetUpgradePropertyValue(StarBaseUpgradePropertyType::MaxAllegianceBonus, false);
            }
        }
        // The maximum is a sum: the base for the distance from home, the gain that culture can
        // bring, the owner's research and his star bases here. For an unowned planet the last two
        // are 0. The base uses the stored distance, so UpdateHomePlanetDistance has to run first
        // after a change of owner.
        return GetBaseAllegianceAtDistance(m_HomePlanetDistance) + RulesOf(galaxy).allegianceGainFromCultureMax +
               ResearchOf(PlayerAt(galaxy, owner), ResearchFloatModifierType::AllegianceFromCultureMaxPerc) +
               starBaseBonus;
    }

    float IPlanet::GetAllegianceRateFromCulture() const
    {
        const PlanetRuleConstants& rules = RulesOf(GalaxyOf(m_pPlanet));
        const float c = GetPlayerCulture(IPlayerOwned::GetEntityPlayerOwnerIndex(m_pPlanet));
        if (c > 0.0f)
        {
            return c * rules.allegianceFriendlyMaxGainRate;
        }
        if (c < 0.0f)
        {
            // Only the strength of the foreign culture goes in; the sign comes from the rate. A
            // culture of -0.5 with a loss rate of -2 gives 0.5 * -2 = -1 a second, and
            // UpdateAllegiance recognises a loss by that sign.
            return -c * rules.allegianceEnemyMaxLossRate;
        }
        return 0.0f;
    }

    // Picks one rate from the culture and from where the allegiance stands between base and
    // maximum, applies it for the time step, and keeps it in m_AllegianceRate.
    // UpdateCultureTakeover needs that rate together with the same time step.
    void IPlanet::UpdateAllegiance(float timeStep)
    {
        if (IPlayerOwned::GetEntityPlayerOwnerIndex(m_pPlanet) == -1)
        {
            return;
        }
        const PlanetRuleConstants& rules = RulesOf(GalaxyOf(m_pPlanet));
        const float base = GetBaseAllegianceAtDistance(m_HomePlanetDistance);
        const float maxAllegiance = GetMaxAllegiance();
        const float c = GetAllegianceRateFromCulture();
        bool clampToMax = false;
        bool clampToBase = false;
        m_AllegianceRate = 0.0f;
        // Foreign culture comes before the other cases: while it pulls, a planet below its base
        // gets no passive gain, and one above its maximum loses at both rates.
        if (c < 0.0f)
        {
            m_AllegianceRate = c;
            if (m_Allegiance > maxAllegiance)
            {
                m_AllegianceRate += rules.allegiancePassiveLossRate;
            }
        }
        else if (m_Allegiance < base)
        {
            // Below the base the planet recovers by itself, helped by friendly culture. The step
            // is not clamped and may pass the base a little; without culture the next step falls
            // under the passive loss, which stops at the base.
            m_AllegianceRate = rules.allegiancePassiveGainRate + c;
        }
        else if ((c > 0.0f && m_Allegiance > maxAllegiance) || (c == 0.0f && m_Allegiance > base))
        {
            // Reached above the maximum with friendly culture, or above the base with none. Only
            // in the second case is the base a floor: at base 50, a value of 50.4 and a step of -1
            // ends at 50 and not at 49.4.
            m_AllegianceRate = rules.allegiancePassiveLossRate;
            clampToBase = c == 0.0f;
        }
        else
        {
            // Between the limits the allegiance rises with friendly culture up to the maximum.
            // Without culture the rate is 0 and the value rests at its base.
            m_AllegianceRate = c;
            clampToMax = true;
            clampToBase = c == 0.0f;
        }
        m_Allegiance += m_AllegianceRate * timeStep;
        if (clampToMax)
        {
            m_Allegiance = std::min(m_Allegiance, maxAllegiance);
        }
        if (clampToBase)
        {
            m_Allegiance = std::max(m_Allegiance, base);
        }
    }

    void IPlanet::AdjustAllegiance(float amount)
    {
        m_Allegiance += amount;
        // The lower limit is applied first and the upper one last, so the result is never above
        // the maximum.
        m_Allegiance = std::min(std::max(m_Allegiance, 0.0f), GetMaxAllegiance());
    }

    // Must follow UpdateAllegiance with the same time step: the value before the step is worked
    // back from the rate that call stored.
    void IPlanet::UpdateCultureTakeover(float timeStep)
    {
        const int owner = IPlayerOwned::GetEntityPlayerOwnerIndex(m_pPlanet);
        if (owner == -1)
        {
            return;
        }
        const Galaxy* galaxy = GalaxyOf(m_pPlanet);
        const float warning = RulesOf(galaxy).planetCultureTakeOverPercWarning;
        // True only in the step that crosses the warning level. With a level of 10, a value of 9.9
        // and a rate of -0.2 over 1 second, the value before was 10.1 and the message is posted;
        // one step later it was 9.9 and nothing is posted again.
        if (m_Allegiance <= warning && warning < m_Allegiance - m_AllegianceRate * timeStep && IsLocal(galaxy, owner))
        {
            PostMessage(galaxy, GameEventType::PlayerPlanetSoonLostToCulture,
                        u"IDS_GAMEMESSAGE_PLAYERPLANETSOONLOSTTOCULTURE", DisplayNameOf(*m_pPlanet).Get(), m_pPlanet);
        }
        if (m_Allegiance > 0.0f)
        {
            return;
        }
        if (IPlayerOwned* owned = m_pPlanet->GetIPlayerOwnedPtr())
        {
            // The reason travels with the change so that PostOwnerChangeMessages can tell a loss
            // to culture from other losses.
            owned->SetPlayerIndex(-1, OWNER_CHANGE_LOST_TO_CULTURE);
        }
        const int local = galaxy != nullptr ? galaxy->GetGame().GetLocalPlayerIndex() : -1;
        // The local player hears of it when his culture leads on one of the connections.
        if (PlayerAt(galaxy, local) != nullptr && IsPlayerLeadingCultureOnAConnection(local))
        {
            const IOrbitBody* body = m_pPlanet->GetIOrbitBodyPtr();
            const PlayerOrbitBodyInfo* info = body != nullptr ? body->GetConstPlayerOrbitBodyInfo(local) : nullptr;
            // The planet is attached to the event only while the player detects it; otherwise the
            // message names it without pointing at it.
            const bool isCurrent = info != nullptr && info->IsDetected();
            PostMessage(galaxy, GameEventType::PlayerCultureFlippedEnemyPlanet,
                        u"IDS_GAMEMESSAGE_PLAYERCULTUREFLIPPEDENEMYPLANET", NameOf(m_pPlanet),
                        isCurrent ? m_pPlanet : nullptr);
        }
    }

    bool IPlanet::IsCultureTakeoverImminent() const
    {
        // The rate has to be negative: a planet below the warning level that is recovering is not
        // about to be lost.
        return IPlayerOwned::GetEntityPlayerOwnerIndex(m_pPlanet) != -1 && m_AllegianceRate < 0.0f &&
               m_Allegiance <= RulesOf(GalaxyOf(m_pPlanet)).planetCultureTakeOverPercWarning;
    }

    // Only the owner's attackers among the children count, and the owner's
    // knowledge of the planet already lists them (PlayerOrbitBodyInfo's owned
    // children): a crowded well holds other players' fleets too, which the
    // walk need not touch. The two agree because the owned list is kept by
    // the same hooks as the children: a child enters it when it enters the
    // children under that owner (a child added dead enters neither), leaves
    // it when it leaves them, and a child's change of owner files it again
    // under the new one. A ship that dies stays in both until it leaves the
    // well, so a dead ship counts alike. Both lists are saved as they are,
    // so a load keeps them in step. The answer is a plain "any", so the
    // lists' different orders do not matter. A planet without an owner, or
    // an owner without knowledge of the body, keeps the walk of every child.
    const EntityList* IPlanet::OwnedChildrenOf(int owner) const
    {
        const IOrbitBody* body = owner != -1 ? m_pPlanet->GetIOrbitBodyPtr() : nullptr;
        const AllPlayerOrbitBodyInfo* knowledge = body != nullptr ? body->GetAllPlayerOrbitBodyInfo() : nullptr;
        if (knowledge == nullptr || owner < 0 || owner >= knowledge->Size())
        {
            return nullptr;
        }
        const PlayerOrbitBodyInfo& info = knowledge->Get(owner);
        // The record has to carry the owner's own index before its list is used. NULL tells
        // IsInCombat to walk all children instead.
        return info.GetPlayerIndex() == owner ? &info.GetOwnedChildren() : nullptr;
    }

    bool IPlanet::IsAnyAttackerInCombat(const EntityList& children, int owner)
    {
        for (const Entity* child : PrefetchAheadRange(children))
        {
            const IAttacker* attacker = child != nullptr ? child->GetIAttackerPtr() : nullptr;
            // The owner is tested here even for a list of owned children, so the same walk serves
            // the full list of children, where other players' ships stand too.
            if (attacker != nullptr && IPlayerOwned::GetEntityPlayerOwnerIndex(child) == owner && attacker->IsInCombat())
            {
                return true;
            }
        }
        return false;
    }

    bool IPlanet::IsInCombat() const
    {
        const PlanetRuleConstants& rules = RulesOf(GalaxyOf(m_pPlanet));
        // Recent bombing alone settles the answer, and it costs less than walking the children and
        // modules.
        if (m_HasBeenBombed && m_HasBeenBombedTimer.GetElapsedTime() < rules.considerBeingBombedTimeForHealthRegen)
        {
            return true;
        }
        const int owner = IPlayerOwned::GetEntityPlayerOwnerIndex(m_pPlanet);
        if (const EntityList* owned = OwnedChildrenOf(owner))
        {
            if (IsAnyAttackerInCombat(*owned, owner))
            {
                return true;
            }
        }
        else if (const IParent* parent = m_pPlanet->GetIParentPtr();
                 parent != nullptr && IsAnyAttackerInCombat(parent->GetChildren(), owner))
        {
            return true;
        }
        for (const Entity* module : GetPlanetModules())
        {
            // For an unowned planet the owner is -1, so it is the unowned modules that are looked
            // at.
            if (module == nullptr || IPlayerOwned::GetEntityPlayerOwnerIndex(module) != owner)
            {
                continue;
            }
            // A module that can attack is judged by its attacking part alone. One that cannot is
            // judged by recent damage, so an unarmed building under fire also puts the planet in
            // combat.
            if (const IAttacker* attacker = module->GetIAttackerPtr())
            {
                if (attacker->IsInCombat())
                {
                    return true;
                }
            }
            else if (const IDamage* damage = module->GetIDamagePtr())
            {
                if (damage->WasRecentlyDamaged())
                {
                    return true;
                }
            }
        }
        return false;
    }

    bool IPlanet::IsLostByBombing() const
    {
        if (m_Health > 0.0f)
        {
            return false;
        }
        // One star base of the owner with the right upgrade holds the planet even at 0 health.
        // Update then takes its other branch, where the health can grow again.
        for (const Entity* starBase : OwnedStarBasesAt(m_pPlanet, IPlayerOwned::GetEntityPlayerOwnerIndex(m_pPlanet)))
        {
            const IStarBase* base = starBase != nullptr ? starBase->GetIStarBasePtr() : nullptr;
            if (base != nullptr &&
                base->HasUpgradeBoolProperty(StarBaseUpgradeBoolPropertyType::CanPreventPlanetLossByBombing))
            {
                return false;
            }
        }
        return true;
    }

    float IPlanet::GetExperienceForDestroying() const
    {
        const Galaxy* galaxy = GalaxyOf(m_pPlanet);
        const GameplayConstants* constants =
            galaxy != nullptr ? galaxy->GetGameOptions().GetGameplayConstants() : nullptr;
        return constants != nullptr ? constants->GetPlanetExperienceGainedForDestroying() : 0.0f;
    }

    // Counts the entries of the route that the path finder returns. -1 stands for a missing end,
    // no galaxy or no route.
    int IPlanet::GetJumpDistance(int playerIndex, Entity* from, Entity* to) const
    {
        Galaxy* galaxy = GalaxyOf(m_pPlanet);
        if (to == nullptr || from == nullptr || galaxy == nullptr)
        {
            return -1;
        }
        PathFinderParams params(from, to, galaxy->GetPlayer(playerIndex));
        // The special ways of travel and the listed reasons to refuse a route are switched off, so
        // the distance depends on the map and not on what the player has explored, researched or
        // who stands on the way.
        params.usePhaseGates = false;
        params.useTravelledWormHoles = false;
        params.failIfUnexplored = false;
        params.failIfStarTravelResearchNeeded = false;
        params.failIfEnemyPlanetFound = false;
        params.failIfAssemblyStateRetreatPlanetFound = false;
        params.failIfTradePortNotFound = false;
        params.retryWithoutEnemyCheck = false;
        EntityList route;
        if (galaxy->FindPath(route, params) != PathFindResult::Success)
        {
            return -1;
        }
        return route.Size();
    }

    Entity* IPlanet::GetOwnerHomePlanet() const
    {
        const IPlayer* owner =
            PlayerAt(GalaxyOf(m_pPlanet), IPlayerOwned::GetEntityPlayerOwnerIndex(m_pPlanet));
        return owner != nullptr ? owner->GetHomePlanet() : nullptr;
    }

    void IPlanet::UpdateHomePlanetDistance()
    {
        Entity* home = GetOwnerHomePlanet();
        // Without an owner or a home planet the end is NULL and the result is -1, which the
        // allegiance table treats as its farthest distance. The value is stored because the path
        // search is too costly to repeat at each allegiance step.
        m_HomePlanetDistance =
            GetJumpDistance(IPlayerOwned::GetEntityPlayerOwnerIndex(m_pPlanet), m_pPlanet, home);
        if (home == nullptr)
        {
            VerifyText(m_HomePlanetDistance == -1, u"homePlanetDistance == -1");
        }
    }

    // Turns the direction by a random angle and gives the point where it leaves the planet, as an
    // offset from the centre. The draw comes from the deterministic stream, so callers must be
    // part of the simulation.
    GalaxyPositionOffset IPlanet::GetRandomSurfaceOffset(const Vector3& direction, float angleVariance,
                                                         bool useShieldRadius) const
    {
        VerifyText(angleVariance < MathConst::Pi * 0.5f, u"angleVarianceInRadians < MathConst::HalfPi()");
        const Vector3 turned =
            g_Core.GetDeterministicRandomStream().GetRandomDeviation(direction.GetNormalized(), angleVariance);
        float radius = 0.0f;
        if (useShieldRadius)
        {
            // The shield is taken as a sphere of its mesh's bounding radius. Without a shield mesh
            // the radius is 0 and the offset is the centre itself.
            const IShield* shield = m_pPlanet->GetIShieldPtr();
            const Mesh* shieldMesh = shield != nullptr ? shield->GetShieldMesh() : nullptr;
            radius = shieldMesh != nullptr ? shieldMesh->GetData().GetBoundingRadius() : 0.0f;
        }
        else if (const Mesh* mesh = m_pPlanet->GetIMeshPtr() != nullptr ? m_pPlanet->GetIMeshPtr()->GetMesh() : nullptr)
        {
            radius = mesh->GetData().GetBoundingRadius();
            // The mesh's own axes: cast from twice the radius back toward the centre.
            Vector3 local = turned;
            if (const ISpatial* spatial = m_pPlanet->GetISpatialPtr())
            {
                // The transpose of a rotation is its inverse, so this brings the direction into
                // the mesh's own axes. Only the ray uses it; the returned offset keeps the
                // direction in galaxy space.
                local.Transform(Matrix33::Transpose(spatial->GetOrientation()));
            }
            float distance = 0.0f;
            if (radius > 0.0f && mesh->GetData().IntersectRay(Ray(local * (2.0f * radius), -local), &distance, nullptr))
            {
                // The ray starts outside and runs inward, so the height of the surface is the
                // start less the way travelled: at radius 100 it starts at 200, and a hit after
                // 110 puts the surface at 90. On a miss the bounding radius stands.
                radius = 2.0f * radius - distance;
            }
        }
        return GalaxyPositionOffset(GalaxyPositionOffset::GALAXY_SPACE, turned * radius);
    }

    Vector3 IPlanet::GetRandomEntryOffset(int kind) const
    {
        // The offset lies along the planet's up axis and reaches farther up than down: from about
        // -666.7 to 1333.3, and for a space mine half of that, -333.3 to 666.7.
        const float s = kind == int(PlanetModuleRoleType::SPACEMINE) ? 0.5f : 1.0f;
        const float minOffset = -666.66663f * s;
        const float maxOffset = 1333.3334f * s;
        const float d = g_Core.GetDeterministicRandomStream().RandomFloat(minOffset, maxOffset);
        const ISpatial* spatial = m_pPlanet->GetISpatialPtr();
        const Vector3 up = spatial != nullptr ? spatial->GetOrientation().GetUp() : Vector3(0.0f, 1.0f, 0.0f);
        return up * d;
    }

    int IPlanet::GetElevatorPipCount() const
    {
        if (IPlayerOwned::GetEntityPlayerOwnerIndex(m_pPlanet) == -1)
        {
            return 0;
        }
        // The linear map of 0..350 onto 0..20, in single precision as the
        // game computes it (its intercept is not quite 0).
        const float k = 20.0f / 350.0f;
        const float intercept = float(20.0 - 350.0 * double(k));
        // The cast cuts off the fraction: a population of 100 gives 5.71 and so 5 pips. There is
        // no upper limit, so a population past 350 goes on above 20.
        return int(GetPopulation() * k + intercept);
    }

    void IPlanet::StartColonizing(int playerIndex, float secondsUntilColonized, bool instant, bool runModuleSetUp)
    {
        if (!instant)
        {
            // This has to come before the colonising index is set, or CanColonize would find a
            // colonisation under way, namely this one. A refusal is only reported; the
            // colonisation starts all the same.
            VerifyText(CanColonize(playerIndex, false) == CanColonizeStatus::Valid, u"CanColonize(playerIndex, false)");
        }
        // Update compares this time with the timer and finishes the colonisation. A call while
        // another is running takes its place, since the three values are overwritten.
        m_TimeUntilColonized = secondsUntilColonized;
        m_ColonizingPlayerIndex = playerIndex;
        m_BeingColonizedTimer.Start();
        if (instant)
        {
            // An instant colonisation is finished inside this call, before the next Update.
            OnColonized(runModuleSetUp);
        }
    }

    void IPlanet::OnColonized(bool /*runModuleSetUp*/)
    {
        // Kept in a local because the member is cleared below while the later steps still need the
        // player.
        const int coloniser = m_ColonizingPlayerIndex;
        if (IPlayerOwned* owned = m_pPlanet->GetIPlayerOwnedPtr())
        {
            // The owner changes first; the test for pinning at the end reads the owner from the
            // planet again.
            owned->SetPlayerIndex(coloniser, 0);
        }
        m_ColonizedEffectTimer.Start();
        // Clearing the index is what stops Update from finishing the same colonisation at each
        // following step.
        m_ColonizingPlayerIndex = -1;
        const Galaxy* galaxy = GalaxyOf(m_pPlanet);
        if (galaxy != nullptr)
        {
            galaxy->GetTutorialNotices().NotifyTutorialPlayerEvent(GalaxyTutorialEventType::PlanetColonized,
                                                                   coloniser);
        }
        if (IsLocal(galaxy, coloniser))
        {
            PostMessage(galaxy, GameEventType::PlayerPlanetColonized, u"IDS_GAMEMESSAGE_PLAYERPLANETCOLONIZED",
                        DisplayNameOf(*m_pPlanet).Get(), m_pPlanet);
        }
        if (IBuffContainer* buffs = m_pPlanet->GetIBuffContainerPtr())
        {
            // The new owner is the buff's source player; no entity spawned it.
            Entity* ownerPlayer = galaxy != nullptr && coloniser != -1 ? galaxy->GetPlayer(coloniser) : nullptr;
            buffs->ApplyBuff(EntityDefName(u"BuffRecentlyColonized"), nullptr, ownerPlayer, nullptr, nullptr, 0, 0.0f,
                             0.0f);
        }
        // The modules' colonisation set-up belongs to the planet's modules
        // record, which does not offer it yet.
        m_Allegiance = GetBaseAllegianceAtDistance(m_HomePlanetDistance);
        if (coloniser != -1)
        {
            artifacts.DiscoverArtifact(coloniser, false);
        }
        if (galaxy != nullptr && g_Settings.GetBool(Settings::Index::AutoPinPlanets) &&
            IsLocal(galaxy, IPlayerOwned::GetEntityPlayerOwnerIndex(m_pPlanet)))
        {
            GalaxyOf(m_pPlanet)->GetHudNotices().PinInEmpireWindow(*m_pPlanet);
        }
    }

    void IPlanet::AddIncomingEntryVehicle(Entity& vehicle)
    {
        if (!VerifyText(!m_IncomingEntryVehicles.Contains(&vehicle),
                        u"Algorithm::Find(incomingEntryVehicles.ConstBegin(), incomingEntryVehicles.ConstEnd(), "
                        u"pNewEntryVehicle) == incomingEntryVehicles.ConstEnd()"))
        {
            return;
        }
        m_IncomingEntryVehicles.PushBack(&vehicle);
    }

    void IPlanet::RemoveIncomingEntryVehicle(Entity& vehicle)
    {
        // A vehicle the planet never listed is not its to release.
        if (!VerifyText(m_IncomingEntryVehicles.Contains(&vehicle), u"iEntryVehicle != incomingEntryVehicles.End()"))
        {
            return;
        }
        // Taken off the list before the release, so the list never names a released vehicle. The
        // reference is not to be used after this call.
        m_IncomingEntryVehicles.Remove(&vehicle);
        if (Galaxy* galaxy = GalaxyOf(m_pPlanet))
        {
            galaxy->ReleaseEntity(vehicle);
        }
    }

    void IPlanet::RemoveAllIncomingEntryVehicles()
    {
        // The first entry is taken anew each time, because removing it would invalidate an
        // iterator. It is in the list by construction, so each turn shortens the list and the loop
        // ends.
        while (!m_IncomingEntryVehicles.IsEmpty())
        {
            RemoveIncomingEntryVehicle(**m_IncomingEntryVehicles.Begin());
        }
    }

    // Takes population and health from an owned planet and tells the players concerned. It does
    // not change the owner even at 0 health; Update does that. Returns whether a buff absorbed
    // part of the bombing, and false when nothing was applied.
    bool IPlanet::ApplyBombing(Entity* bomber, float healthDamage, float populationDamage)
    {
        Galaxy* galaxy = GalaxyOf(m_pPlanet);
        const int owner = IPlayerOwned::GetEntityPlayerOwnerIndex(m_pPlanet);
        IPlayer* ownerPlayer = PlayerAt(galaxy, owner);
        // A player can only be found through a galaxy, so this test also covers the uses of galaxy
        // further down. Unowned planets cannot be bombed.
        if (ownerPlayer == nullptr || galaxy->GetDebugSwitches().IsDamageDisabled())
        {
            return false;
        }
        const IBuffContainer* buffs = m_pPlanet->GetIBuffContainerPtr();
        const float absorption =
            buffs != nullptr ? buffs->GetFloatModifierValue(BuffEntityModifierType::PlanetBombingDamageAbsorption) : 0.0f;
        // Research and absorption are added and limited to 1, so protection can bring the loss to
        // 0 but never turn it into growth. Research 0.2 and absorption 0.3 turn a loss of 100 into
        // 50.
        const float populationLoss =
            populationDamage *
            (1.0f - std::min(ResearchOf(ownerPlayer, ResearchFloatModifierType::BombingPopulationKilledPercAsDamageTarget) +
                                 absorption,
                             1.0f));
        resources.ReducePopulation(populationLoss);
        // For health the two work one after the other: 100 at an absorption of 0.3 leaves 70, and
        // a research adjustment of -0.2 then takes 56 off the health. Each factor stops at 0, so
        // bombing never heals.
        const float damage = healthDamage * (1.0f - std::min(absorption, 1.0f));
        const float factor =
            std::max(1.0f + ResearchOf(ownerPlayer, ResearchFloatModifierType::BombingDamageAsDamageTargetAdjustment), 0.0f);
        m_Health = std::max(m_Health - damage * factor, 0.0f);

        m_HasBeenBombed = true;
        m_HasBeenBombedTimer.Start();
        const int bomberIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(bomber);
        // Remembered past this call: Update credits the loss of the planet to this player, and the
        // owner change message asks whether it was the local one.
        m_LastBomberPlayerIndex = bomberIndex;
        galaxy->GetTutorialNotices().NotifyTutorialPlayerEvent(GalaxyTutorialEventType::PlanetBombed, bomberIndex);

        // Both statistics use the amount after absorption but before the research factor, which is
        // 70 in the example above, even when less health was left to lose.
        ownerPlayer->AddMiscStat(STAT_BOMBING_DAMAGE_TAKEN, damage);
        if (IPlayer* bomberPlayer = PlayerAt(galaxy, bomberIndex))
        {
            bomberPlayer->AddMiscStat(STAT_BOMBING_DAMAGE_DONE, damage);
        }

        const int local = galaxy->GetGame().GetLocalPlayerIndex();
        const GameEventSystem* events = galaxy->GetGameEventSystem();
        // One message at most: the owner hears about his own planet, and otherwise a local player
        // hears about an ally's planet he can see, provided there is a peace treaty between them.
        if (IsLocal(galaxy, owner))
        {
            PostMessage(galaxy, GameEventType::PlayerPlanetUnderAttack, u"IDS_GAMEMESSAGE_PLAYERPLANETUNDERATTACK",
                        DisplayNameOf(*m_pPlanet).Get(), m_pPlanet);
        }
        else if (events != nullptr && events->IsVisibleAllyEntity(*m_pPlanet) && local != -1 &&
                 ownerPlayer->IsAllied(local, AllianceType::PeaceTreaty, UISimulationContext::Simulation))
        {
            PostMessage(galaxy, GameEventType::AllyPlanetUnderAttack, u"IDS_GAMEMESSAGE_ALLYPLANETUNDERATTACK",
                        DisplayNameOf(*m_pPlanet).Get(), m_pPlanet);
            ownerPlayer->SendTaunt(TauntType::AllyPlanetUnderAttack, *m_pPlanet);
        }

        if (m_Health <= 0.0f)
        {
            if (PlayerSystem* players = galaxy->GetPlayerSystem())
            {
                players->OnPlanetBombed(m_LastBomberPlayerIndex, *m_pPlanet);
            }
        }
        return absorption > 0.0f;
    }

    // The order carries meaning: a colonisation due now gives the planet its owner before
    // allegiance is moved, and the takeover check uses the rate that UpdateAllegiance has just
    // stored.
    void IPlanet::Update(float timeStep)
    {
        if (m_ColonizingPlayerIndex != -1 && m_BeingColonizedTimer.GetElapsedTime() > m_TimeUntilColonized)
        {
            OnColonized(true);
        }
        UpdateAllegiance(timeStep);
        UpdateCultureTakeover(timeStep);

        Galaxy* galaxy = GalaxyOf(m_pPlanet);
        // Read only now, since the colonisation and the culture takeover above can both have
        // changed the owner.
        const int owner = IPlayerOwned::GetEntityPlayerOwnerIndex(m_pPlanet);
        if (owner != -1)
        {
            if (IsLostByBombing())
            {
                if (galaxy != nullptr)
                {
                    // The galaxy and the player system are told while the planet still has its
                    // owner; the owner is taken away after them.
                    galaxy->OnPlanetLostByBombing(owner);
                    if (PlayerSystem* players = galaxy->GetPlayerSystem())
                    {
                        players->OnEntityKilled(m_LastBomberPlayerIndex, *m_pPlanet);
                    }
                }
                if (IPlayerOwned* owned = m_pPlanet->GetIPlayerOwnedPtr())
                {
                    // From here on the planet is unowned. The code below works with the local copy
                    // of the former owner's index.
                    owned->SetPlayerIndex(-1, 0);
                }
                if (m_LastBomberPlayerIndex != -1 && galaxy != nullptr)
                {
                    if (IPlayer* bomber = PlayerAt(galaxy, m_LastBomberPlayerIndex))
                    {
                        bomber->AddMiscStat(STAT_PLANETS_DESTROYED, 1.0f);
                    }
                    const PlayerSetup* setup = galaxy->GetGame().GetPlayerSetup();
                    for (int i = 0; i < NORMAL_PLAYER_COUNT; ++i)
                    {
                        IPlayer* player = PlayerAt(galaxy, i);
                        const PlayerSetupSlot* slot = setup != nullptr ? &setup->GetSlot(i) : nullptr;
                        if (player == nullptr || slot == nullptr || !slot->IsInGame())
                        {
                            continue;
                        }
                        // Each normal player in the game judges the deed for himself: the weight
                        // depends on the planet and on who owned it, and is then held against the
                        // bomber.
                        const float weight = player->GetDiplomaticActionWeight(ACTION_PLANET_DESTROYED_WEIGHT,
                                                                               *m_pPlanet, owner);
                        player->ApplyDiplomaticAction(m_LastBomberPlayerIndex, ACTION_PLANET_DESTROYED, weight);
                    }
                }
            }
            else
            {
                // Growth, upgrades, ruin and healing happen only on an owned planet that was not
                // lost in this step.
                resources.GrowPopulation(timeStep);
                planetUpgrade.Update(timeStep);
                ruin.Update(timeStep);
                m_Health = std::min(m_Health + timeStep * GetHealthRegenRate(), GetMaxHealth());
            }
        }
        // The modules are updated for unowned planets too, so neutral modules and constructions go
        // on.
        modules.UpdateResourceFocus();
        modules.UpdateModuleConstructors();
        modules.UpdateConstruction(timeStep);
    }

    void IPlanet::ChangeRelationship(int ownerIndex, int playerIndex, float amount) const
    {
        const Galaxy* galaxy = GalaxyOf(m_pPlanet);
        IPlayer* owner = PlayerAt(galaxy, ownerIndex);
        // Both players have to exist and differ. A found owner also shows that there is a galaxy,
        // which the code below uses.
        if (owner == nullptr || PlayerAt(galaxy, playerIndex) == nullptr || playerIndex == ownerIndex)
        {
            return;
        }
        owner->ChangeRelationship(playerIndex, amount);
        // The pacts are looked at again only in a running simulation; at other times just the
        // relationship value changes.
        if (galaxy->GetGame().IsSimulationRunning())
        {
            owner->UpdatePactsWithPlayer(playerIndex);
        }
    }

    // Each foreign player has at most one record on the planet, holding the bonus he has now. The
    // owner's relationship with him is moved by exactly the change of that bonus, so it can be
    // taken back in full later.
    void IPlanet::AddEnvoyBonus(int playerIndex, float amount)
    {
        const Galaxy* galaxy = GalaxyOf(m_pPlanet);
        const int ownerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(m_pPlanet);
        const IPlayer* owner = PlayerAt(galaxy, ownerIndex);
        if (owner == nullptr || playerIndex == ownerIndex)
        {
            return;
        }
        PlanetaryEnvoyBonusInfo* info = nullptr;
        for (PlanetaryEnvoyBonusInfo& candidate : m_EnvoyBonusInfos)
        {
            if (candidate.playerIndex == playerIndex)
            {
                info = &candidate;
                break;
            }
        }
        const float now = Now();
        if (info == nullptr)
        {
            // Told only for a player's first bonus here, or the first after his record has run
            // out.
            if (PlayerSystem* players = galaxy->GetPlayerSystem())
            {
                players->OnPlanetEvent(playerIndex, ownerIndex);
            }
            PlanetaryEnvoyBonusInfo added;
            added.playerIndex = playerIndex;
            added.lastUpdateTime = now;
            added.lastDecayTime = now;
            m_EnvoyBonusInfos.Add(added);
            // The address is taken after the insertion, because adding may move the elements.
            info = &m_EnvoyBonusInfos[m_EnvoyBonusInfos.Size() - 1];
        }
        const float bonus = std::min(std::max(info->bonus + amount, 0.0f), owner->GetPlanetaryEnvoyBonusMax());
        // Only what fits is passed on: a bonus of 9 with a limit of 10 and an amount of 3 becomes
        // 10, and the relationship rises by 1.
        ChangeRelationship(ownerIndex, playerIndex, bonus - info->bonus);
        info->bonus = bonus;
        // Both times get the same value. That equality is the mark by which UpdateEnvoyBonuses
        // knows that no decay has begun since the last visit.
        info->lastUpdateTime = now;
        info->lastDecayTime = now;
    }

    void IPlanet::UpdateEnvoyBonuses()
    {
        const Galaxy* galaxy = GalaxyOf(m_pPlanet);
        const int ownerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(m_pPlanet);
        const IPlayer* owner = PlayerAt(galaxy, ownerIndex);
        if (owner == nullptr)
        {
            return;
        }
        const float now = Now();
        const float timeout = owner->GetPlanetaryEnvoyBonusTimeout();
        const float decayRate = owner->GetPlanetaryEnvoyBonusDecayRate();
        const float maxBonus = owner->GetPlanetaryEnvoyBonusMax();
        int i = 0;
        while (i < m_EnvoyBonusInfos.Size())
        {
            PlanetaryEnvoyBonusInfo& info = m_EnvoyBonusInfos[i];
            // A bonus keeps its value until the timeout has passed since the last visit; a new
            // visit starts the wait again.
            if (now - info.lastUpdateTime > timeout)
            {
                // The first decay step only stamps its time.
                const float elapsed = info.lastDecayTime == info.lastUpdateTime ? 0.0f : now - info.lastDecayTime;
                // The rate is added, so it has to be negative to lower the bonus: at -0.5 a second
                // and 4 seconds since the last step, a bonus of 3 falls to 1.
                const float bonus = std::min(std::max(elapsed * decayRate + info.bonus, 0.0f), maxBonus);
                ChangeRelationship(ownerIndex, info.playerIndex, bonus - info.bonus);
                info.bonus = bonus;
                info.lastDecayTime = now;
                // The limit puts a used-up bonus at exactly 0, so the plain comparison is enough.
                if (info.bonus == 0.0f)
                {
                    // The next record moves into this place, so the index must not advance. The
                    // reference info is not used after the erasure.
                    m_EnvoyBonusInfos.Erase(m_EnvoyBonusInfos.Begin() + i);
                    continue;
                }
            }
            ++i;
        }
    }

    // Undoes with the old owner what the bonuses gave, and then forgets them. The old index has to
    // be passed in, since the planet already belongs to someone else when this runs.
    void IPlanet::TakeBackEnvoyBonuses(int oldOwnerIndex)
    {
        for (const PlanetaryEnvoyBonusInfo& info : m_EnvoyBonusInfos)
        {
            ChangeRelationship(oldOwnerIndex, info.playerIndex, -info.bonus);
        }
        m_EnvoyBonusInfos.Clear();
    }

    // Expects the new owner to be set on the planet already; the old one is known only from the
    // argument. Each part is brought in line in turn, and the messages come last, when the
    // planet's state is complete.
    void IPlanet::OnPlayerOwnerChanged(int oldOwnerIndex, int reason)
    {
        Galaxy* galaxy = GalaxyOf(m_pPlanet);
        const int newOwnerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(m_pPlanet);
        VerifyText(newOwnerIndex != oldOwnerIndex, u"newPlayerOwnerIndex != oldPlayerOwnerIndex");
        IPlayer* oldOwner = PlayerAt(galaxy, oldOwnerIndex);
        IPlayer* newOwner = PlayerAt(galaxy, newOwnerIndex);
        if (oldOwner != nullptr)
        {
            oldOwner->RefreshDiplomacy();
            TakeBackEnvoyBonuses(oldOwnerIndex);
        }
        if (newOwner != nullptr)
        {
            newOwner->RefreshDiplomacy();
        }
        m_LastTimePlayerOwnerChanged = Now();
        // Planets handed over while the simulation is not running count neither as acquired nor as
        // lost.
        if (galaxy != nullptr && galaxy->GetGame().IsSimulationRunning())
        {
            if (newOwner != nullptr)
            {
                newOwner->AddMiscStat(STAT_PLANETS_ACQUIRED, 1.0f);
            }
            if (oldOwner != nullptr)
            {
                oldOwner->AddMiscStat(STAT_PLANETS_LOST, 1.0f);
            }
        }
        modules.OnPlanetOwnerChanged(oldOwnerIndex);
        // Requests whose factories the old owner took along are refunded.
        if (IShipBuilder* builder = m_pPlanet->GetIShipBuilderPtr())
        {
            builder->RevalidateRequests();
        }
        resources.OnPlayerOwnerChanged();
        // The elevator render data starts again from the next render step,
        // with the new owner's station meshes.
        if (galaxy != nullptr)
        {
            galaxy->GetViewData().LoadPlanetElevatorMeshes(*m_pPlanet);
        }
        planetUpgrade.OnPlanetOwnerChanged(oldOwnerIndex);
        artifacts.OnPlayerOwnerChanged(oldOwnerIndex, newOwnerIndex);
        // Needs the new owner, because the distance is measured to his home planet. The allegiance
        // limits read the result.
        UpdateHomePlanetDistance();
        RefreshPlayerKnowledge();
        // Comes after the upgrade part has changed over, since the maximum depends on its
        // infrastructure value. A planet without an owner has no health.
        m_Health = newOwnerIndex != -1 ? std::min(GetMaxHealth(), RulesOf(galaxy).healthOnColonize) : 0.0f;
        PostOwnerChangeMessages(oldOwnerIndex, reason);
    }

    // Picks at most one message for the local player. His own loss comes first, then a loss of an
    // ally, then an enemy planet he bombed, and his own gain last. A planet he gains from such an
    // ally or by such a bombing is therefore told from the loser's side.
    void IPlanet::PostOwnerChangeMessages(int oldOwnerIndex, int reason)
    {
        Galaxy* galaxy = GalaxyOf(m_pPlanet);
        const int local = galaxy != nullptr ? galaxy->GetGame().GetLocalPlayerIndex() : -1;
        const IPlayer* localPlayer = PlayerAt(galaxy, local);
        if (localPlayer == nullptr)
        {
            return;
        }
        const int newOwnerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(m_pPlanet);
        IPlayer* newOwner = PlayerAt(galaxy, newOwnerIndex);
        const IPlayer* oldOwner = PlayerAt(galaxy, oldOwnerIndex);
        const GameEventSystem* events = galaxy->GetGameEventSystem();
        const auto displayName = DisplayNameOf(*m_pPlanet);
        if (oldOwnerIndex == local)
        {
            if (reason == OWNER_CHANGE_LOST_TO_CULTURE)
            {
                PostMessage(galaxy, GameEventType::PlayerPlanetLostToCulture,
                            u"IDS_GAMEMESSAGE_PLAYERPLANETLOSTTOCULTURE", displayName.Get(), m_pPlanet);
            }
            else
            {
                PostMessage(galaxy, GameEventType::PlayerPlanetLost, u"IDS_GAMEMESSAGE_PLAYERPLANETLOST",
                            displayName.Get(), m_pPlanet);
            }
        }
        else if (oldOwner != nullptr && events != nullptr && events->IsVisibleAllyEntity(*m_pPlanet) &&
                 oldOwner->IsAllied(local, AllianceType::PeaceTreaty, UISimulationContext::Simulation))
        {
            PostMessage(galaxy, GameEventType::AllyPlanetLost, u"IDS_GAMEMESSAGE_ALLYPLANETLOST", displayName.Get(),
                        m_pPlanet);
            // The taunt comes from the new owner, so a planet that was left without one brings
            // only the message.
            if (newOwner != nullptr)
            {
                newOwner->SendTaunt(TauntType::AllyPlanetLost, *m_pPlanet);
            }
        }
        else if (oldOwner != nullptr && !localPlayer->IsFriendlyPlayer(oldOwnerIndex) &&
                 galaxy->IsVisibleToActivePlayer(*m_pPlanet) && m_LastBomberPlayerIndex == local)
        {
            PostMessage(galaxy, GameEventType::HostilePlanetDestroyed, u"IDS_GAMEMESSAGE_HOSTILEPLANETDESTROYED",
                        displayName.Get(), m_pPlanet);
            if (newOwner != nullptr)
            {
                newOwner->SendTaunt(TauntType::HostilePlanetDestroyed, *m_pPlanet);
            }
        }
        else if (newOwnerIndex == local && galaxy->IsStartedUp())
        {
            // This goes to the chat and not to the events, and only once the galaxy has started
            // up.
            FixedString<256> text;
            String::Format(text, g_StringSystem.GetString(u"IDS_NOTIFY_PLANET_ACQUIRED"), NameOf(m_pPlanet));
            galaxy->GetChatMessages().AddChatSystemMessage(text.Get());
        }
    }

    // The new owner and the players who share their inner vision with him know the planet at once.
    // Others take in the change only if their sensors see it in the current frame, so the rest
    // keep the old owner in their records.
    void IPlanet::RefreshPlayerKnowledge()
    {
        Galaxy* galaxy = GalaxyOf(m_pPlanet);
        IOrbitBody* body = m_pPlanet->GetIOrbitBodyPtr();
        const int ownerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(m_pPlanet);
        const IPlayer* owner = PlayerAt(galaxy, ownerIndex);
        AllPlayerOrbitBodyInfo* infos = body != nullptr ? body->GetAllPlayerOrbitBodyInfo() : nullptr;
        if (body == nullptr || galaxy == nullptr || infos == nullptr)
        {
            return;
        }
        // Only the players the body keeps knowledge for (one made outside a
        // galaxy may keep fewer) are refreshed.
        const auto knowledgeOf = [infos](int playerIndex) -> PlayerOrbitBodyInfo* {
            return playerIndex >= 0 && playerIndex < infos->Size() ? &infos->Get(playerIndex) : nullptr;
        };
        if (owner != nullptr)
        {
            if (PlayerOrbitBodyInfo* info = knowledgeOf(ownerIndex))
            {
                info->MarkDetected();
            }
            for (Entity* shared : owner->GetShareInternalVisionPlayers())
            {
                const IPlayer* player = PlayerOf(shared);
                if (PlayerOrbitBodyInfo* info = player != nullptr ? knowledgeOf(player->GetPlayerIndex()) : nullptr)
                {
                    info->MarkDetected();
                }
            }
        }
        const EntityList* players = galaxy->GetPlayerEntities();
        if (players == nullptr)
        {
            return;
        }
        for (Entity* playerEntity : *players)
        {
            const IPlayer* player = playerEntity != nullptr ? playerEntity->GetIPlayerPtr() : nullptr;
            PlayerOrbitBodyInfo* info = player != nullptr ? knowledgeOf(player->GetPlayerIndex()) : nullptr;
            // Those that detect the planet in this very frame take in its new owner.
            if (info != nullptr && info->GetSensorSystemLastDetectedFrame() == galaxy->GetSensorFrame())
            {
                info->UpdateDetectedInfo();
            }
        }
    }

    void IPlanet::UpdateRender(bool skipElevators)
    {
        Galaxy* galaxy = GalaxyOf(m_pPlanet);
        const IOrbitBody* body = m_pPlanet->GetIOrbitBodyPtr();
        // Nothing is stepped for a planet the local player has not explored, or for one outside a
        // galaxy.
        if (galaxy == nullptr || body == nullptr || !body->IsExploredByLocalPlayer())
        {
            return;
        }
        if (g_Settings.GetBool(Settings::Index::ShowDustClouds))
        {
            galaxy->GetViewData().StepPlanetDustClouds(*m_pPlanet);
        }
        if (g_Settings.GetBool(Settings::Index::ShowAsteroids))
        {
            galaxy->GetViewData().StepPlanetAsteroidField(*m_pPlanet, float(g_TimeSystem.GetGameSeconds()));
        }
        // Elevators need current sight of the planet, while dust and asteroids above need only
        // that it was explored.
        if (skipElevators || !g_Settings.GetBool(Settings::Index::ShowElevators) ||
            !galaxy->IsVisibleToActivePlayer(*m_pPlanet))
        {
            return;
        }
        int pips[ELEVATOR_SLOT_COUNT] = {};
        const int count = GetElevatorPipCount();
        for (int i = 0; i < count; ++i)
        {
            // The pips are dealt out in turn, so the slots differ by 1 at most: with 3 slots, 7
            // pips give 3, 2 and 2.
            ++pips[i % ELEVATOR_SLOT_COUNT];
        }
        galaxy->GetViewData().SetPlanetElevatorPips(*m_pPlanet, pips, ELEVATOR_SLOT_COUNT);
    }

    bool IPlanet::IsMainViewIconShown() const
    {
        // Each of these reasons is enough alone: the setting, the icon key, the cursor on the
        // planet, a selection or the selection box.
        if (g_Settings.GetBool(Settings::Index::ShowMainViewIcons) || MainViewInterface::Get().IsIconKeyStateSet())
        {
            return true;
        }
        if (MainViewInterface::Get().GetMouseOverEntity() == m_pPlanet)
        {
            return true;
        }
        const IUserInterface* userInterface = m_pPlanet->GetIUserInterfacePtr();
        return userInterface != nullptr && (userInterface->IsSelected() || userInterface->isBoxMarked);
    }

    // A plain sum that wraps around without harm: an index of -1 becomes the largest unsigned
    // value and just lowers the sum by 1. Elapsed times go in, not start times. Simulated state
    // that is added to the planet needs a term here, or a difference in it stays unseen.
    uint32_t IPlanet::GetCheckSum() const
    {
        uint32_t sum = uint32_t(m_IncomingEntryVehicles.Size());
        sum += m_HasBeenBombed ? 1u : 0u;
        sum += CalculateCheckSum(m_HasBeenBombedTimer.GetElapsedTime());
        sum += uint32_t(m_LastBomberPlayerIndex);
        sum += CalculateCheckSum(m_BeingColonizedTimer.GetElapsedTime());
        sum += CalculateCheckSum(m_TimeUntilColonized);
        sum += uint32_t(m_ColonizingPlayerIndex);
        sum += ruin.GetCheckSum();
        sum += uint32_t(GetResourceAsteroids().Size());
        sum += CalculateCheckSum(GetPopulation());
        sum += modules.GetCheckSum();
        sum += bonuses.GetCheckSum();
        sum += artifacts.GetCheckSum();
        sum += CalculateCheckSum(m_LastTimePlayerOwnerChanged);
        sum += CalculateCheckSum(m_Health);
        sum += CalculateCheckSum(m_Allegiance);
        sum += CalculateCheckSum(m_AllegianceRate);
        sum += m_HasRings ? 1u : 0u;
        sum += planetUpgrade.GetCheckSum();
        sum += uint32_t(m_HomePlanetDistance);
        for (const PlanetaryEnvoyBonusInfo& info : m_EnvoyBonusInfos)
        {
            sum += CalculateCheckSum(info.bonus) + CalculateCheckSum(info.lastDecayTime) +
                   CalculateCheckSum(info.lastUpdateTime) + uint32_t(info.playerIndex);
        }
        return sum;
    }

    void IPlanet::Load(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void IPlanet::Save(Archive& archive) const
    {
        // The key list is shared with Load; writing changes nothing.
        ArchiveWriter io{archive};
        const_cast<IPlanet*>(this)->Transfer(io);
    }

    // Compiled for reading and for writing, so both follow the same keys in the same order; a new
    // field has to keep that order in mind for existing saves. The texture and the layers have no
    // key, as the constructor and MakeLayers make them again.
    template <class IO>
    void IPlanet::Transfer(IO& io)
    {
        // The wrapper refers to the member list, so reading through it fills the planet directly.
        EntryVehicleList vehicles(m_IncomingEntryVehicles);
        io.Object(u"incomingEntryVehicles", vehicles);
        io.Bool(u"hasBeenBombed", m_HasBeenBombed);
        io.Object(u"hasBeenBombedTimer", m_HasBeenBombedTimer);
        io.Int(u"lastBomberPlayerIndex", m_LastBomberPlayerIndex);
        io.Object(u"planetAI", m_PlanetAI);
        io.Object(u"beingColonizedTimer", m_BeingColonizedTimer);
        io.Float(u"timeUntilColonized", m_TimeUntilColonized);
        io.Int(u"colonizingPlayerIndex", m_ColonizingPlayerIndex);
        io.Object(u"ruin", ruin);
        io.Object(u"resources", resources);
        io.Object(u"modules", modules);
        io.Object(u"bonuses", bonuses);
        io.Object(u"artifacts", artifacts);
        io.Float(u"lastTimePlayerOwnerChanged", m_LastTimePlayerOwnerChanged);
        io.Float(u"health", m_Health);
        io.Float(u"allegiance", m_Allegiance);
        io.Float(u"allegianceRate", m_AllegianceRate);
        io.Bool(u"hasRings", m_HasRings);
        io.Object(u"planetUpgrade", planetUpgrade);
        io.Int(u"homePlanetDistance", m_HomePlanetDistance);
        // The count is bounded by what the input can hold; the list is emptied first.
        io.Counted(u"planetaryEnvoyInfoCount", u"planetaryEnvoyInfo", m_EnvoyBonusInfos);
    }

}
