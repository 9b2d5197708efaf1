#pragma once
// Stands in for the game's Player class where a test isolates a unit; the
// players of TestPlayerGame are real.
//
// A player entity for the tests: its index, whom it regards as enemy or
// friend, with whom it shares its vision, its summed research float
// modifiers, the research levels it has (and has queued), its stocks and
// whether its computer player raids. Everything starts neutral; tests set
// what they need.
//
// The economy keeps the rules a caller relies on (a price is affordable when
// each part above 0 is covered; a purchase takes each part from its stock;
// a change of a stock is booked) and records every purchase, refund and
// booking as a line, in order:
//
//     "purchase 100 20 0 LostToShipPurchase"       price, context
//     "refund 7 100 20 0 0.5"                     entity ID (-1 none), price, fraction
//     "book LostToShipPurchase Credits -100"      context, resource, amount
//
// A refund is only recorded: what it gives back is the players' rule. What
// the player would tell its user (a missing resource, a missing
// prerequisite) is kept in messages.

#include "Game/Entity/Entity.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerDataDef.h"

#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Kvar::Test
{
    class TestPlayer final : public Entity, public IPlayer
    {
    public:
        explicit TestPlayer(int playerIndex);
        ~TestPlayer() override;
        KVAR_ENTITY_ACCESSORS(IPlayer)

        int GetPlayerIndex() const override { return m_PlayerIndex; }
        bool IsEnemy(int other) const override { return enemies.count(other) != 0; }
        bool IsFriendlyPlayer(int other) const override
        {
            return other != -1 && (other == m_PlayerIndex || friends.count(other) != 0);
        }
        bool HasExternalVisionWith(int other) const override { return sharedVision.count(other) != 0; }
        bool IsPirateRaider() const override { return isPirateRaider; }
        bool IsRebel() const override { return isRebel; }
        void MarkPlayerDiscovered(int playerIndex) override
        {
            discoveredPlayers.insert(playerIndex);
            IPlayer::MarkPlayerDiscovered(playerIndex);
        }
        bool GetResearchBoolModifier(ResearchBoolModifierType::Enum type) const override
        {
            return type >= 0 && type < ResearchBoolModifierType::EnumSize && researchFlags[size_t(type)];
        }
        // NULL while hasHyperspaceData is clear (a race without the data).
        const PlayerHyperspaceData* GetHyperspaceData() const override
        {
            return hasHyperspaceData ? &hyperspaceData : nullptr;
        }
        // The cease-fire, peace-treaty and internal-vision flags are
        // scripted: toward the indexes in ceaseFire, peaceTreaty and
        // internalVision.
        // Trade flags are the alliance part's own (set through ChangeAlliance
        // once SetPlayerCount has run).
        bool HasAllianceFlagInContext(int other, AllianceType::Enum type, UISimulationContext::Enum context) const override
        {
            if (type == AllianceType::Trade)
            {
                return PlayerAlliance::HasAllianceFlagInContext(other, type, context);
            }
            if (type == AllianceType::PeaceTreaty)
            {
                return peaceTreaty.count(other) != 0;
            }
            if (type == AllianceType::InternalVision)
            {
                return internalVision.count(other) != 0;
            }
            return type == AllianceType::CeaseFire && ceaseFire.count(other) != 0;
        }
        // The peace-treaty flags, scripted like the cease-fire ones.
        std::set<int> peaceTreaty;
        // The trade ports the test lists.
        const EntityList& GetOwnedTradePorts() const override { return tradePorts; }
        // Kept in diplomacyAI as "trade-trip <player>" and "pacts <player>".
        void AddTradeTripBonus(int other) override { diplomacyAI.push_back("trade-trip " + std::to_string(other)); }
        void UpdatePactsWithPlayer(int other) override { diplomacyAI.push_back("pacts " + std::to_string(other)); }
        bool IsDetected(const Entity& entity) const override
        {
            return scriptsDetection ? undetected.count(entity.GetEntityID()) == 0 : IPlayer::IsDetected(entity);
        }
        const ParticleSimulationDefinitionRef* GetHyperspaceEffect() const override { return hyperspaceEffect; }
        const char16_t* GetHyperspaceSound() const override { return hyperspaceSound; }
        Color GetPlayerColor() const override { return playerColor; }
        IPlayerDef* GetPlayerDef() const override { return playerDef; }

        // PlayerResearch
        float GetResearchFloatModifier(ResearchFloatModifierType::Enum type) const override;
        // A subject's level is researchLevels[name], plus queuedLevels[name]
        // when countQueued.
        bool ArePrerequisitesMet(const ResearchPrerequisites& prerequisites, bool countQueued,
                                 bool showMessage) const override;
        void UpdateFieldTiers() override
        {
            ++fieldTierUpdates;
            PlayerResearch::UpdateFieldTiers();
        }
        // researchLevels[name]; -1 (no such subject) for a name not listed.
        int GetResearchSubjectLevel(const EntityDefName& subject) const override;
        bool AreUnitsControlledByAI() const override { return areUnitsControlledByAI; }
        // The attack mission rates the planets of retreatPlanets 2 (its fleet retreats there), any other 0.
        int GetAttackMissionPlanetRating(const Entity& planet, const Entity&) const override
        {
            return retreatPlanets.count(&planet) != 0 ? 2 : 0;
        }
        std::set<const Entity*> retreatPlanets;
        float GetAverageShipSpeed() const override { return averageShipSpeed; }
        float averageShipSpeed = 0.0f;

        // PlayerEconomy, PlayerStats
        float GetResourceAmount(Resource::Enum resource) const override;
        void AddResourceAmount(Resource::Enum resource, float amount, ResourceChangeContext::Enum context) override;
        bool CanMakePurchase(const Price& price, bool showMessage, UISimulationContext::Enum context) const override;
        void MakePurchase(const Price& price, ResourceChangeContext::Enum context) override;
        void RefundPurchase(Entity* entity, const Price& price, float builtFraction) override;
        // Recorded as "bounty-on <player index> <amount>".
        void ChangeBountyOnPlayer(int playerIndex, float amount, bool isNotice) override;
        void AddResourceChange(ResourceChangeContext::Enum context, Resource::Enum resource, float amount) override;

        // What the damage model asks of a player; each call the tests look
        // at is kept as a line: "bounty <dead ID>", "loss <dead ID>",
        // "kill <dead ID>", "diplomacy <kind> <player> <subject ID>",
        // "quest <dead ID> <killer ID>", "taunt <kind> <subject ID>".
        const PlayerShieldData* GetShieldData() const override { return &shieldData; }
        const PlayerDebrisData* GetDebrisData() const override { return &debrisData; }
        float GetWeaponClassResearchModifier(ResearchFloatModifierType::Enum type,
                                             WeaponClassType::Enum weaponClass) const override;
        void CollectBounty(Entity& deadEntity) override;
        void AddMiscStat(int stat, float amount) override { miscStats[stat] += amount; }
        // Kept in damageEvents as "count <ID>".
        void CountEntity(Entity& entity) override
        {
            damageEvents.push_back("count " + std::to_string(entity.GetEntityID()));
        }
        void RecordLoss(Entity& deadEntity) override;
        void RecordKill(Entity& deadEntity) override;
        void OnDiplomaticAction(int actionKind, int otherPlayerIndex, const Entity& subject) override;
        void OnQuestEntityKilled(const Entity& deadEntity, const Entity& killer) override;
        void SendTaunt(int tauntKind, const Entity& subject) override;
        // The computer player's chat taunts, recorded in order.
        void TauntFromPlayer(TauntType::Enum type) override { taunts.push_back(type); }
        std::vector<TauntType::Enum> taunts;

        // Ship building: the slot record the test sets, the capital-ship
        // flag, the built ship types and abilities upgraded (definition
        // indexes, in order), the recounts of used slots.
        PlayerShipSlots GetShipSlots() const override { return shipSlots; }
        void RecountUsedShipSlots() override { ++shipSlotRecounts; }
        bool HasHadCapitalShip() const override { return hasHadCapitalShip; }
        void SetHasHadCapitalShip() override { hasHadCapitalShip = true; }
        void AddBuiltShipType(int definitionIndex) override { builtShipTypes.push_back(definitionIndex); }
        void AddUpgradedAbility(int definitionIndex) override { upgradedAbilities.push_back(definitionIndex); }
        bool IsComputerPlayerOn() const override { return isComputerPlayerOn; }
        int GetComputerPlayerDifficulty() const override { return computerPlayerDifficulty; }
        PlayerShipSlots shipSlots;
        int shipSlotRecounts = 0;
        bool hasHadCapitalShip = false;
        std::vector<int> builtShipTypes;
        std::vector<int> upgradedAbilities;
        bool isComputerPlayerOn = false;
        int computerPlayerDifficulty = 0;

        PlayerShieldData shieldData;
        PlayerDebrisData debrisData;
        // By (type, weapon class).
        std::map<std::pair<int, int>, float> weaponClassResearch;
        std::map<int, float> miscStats;
        std::vector<std::string> damageEvents;

        std::set<int> enemies;
        std::set<int> friends;
        std::set<int> sharedVision;
        std::set<int> ceaseFire;
        std::set<int> internalVision;
        // Set: the player's sensors see every entity but those in undetected;
        // clear: the player's own detection lists answer.
        bool scriptsDetection = true;
        std::set<int> undetected;
        std::array<float, ResearchFloatModifierType::EnumSize> research{};
        std::map<std::u16string, int> researchLevels;
        std::map<std::u16string, int> queuedLevels;
        int fieldTierUpdates = 0;
        // Credits, metal, crystal.
        std::array<float, 3> stocks{};
        std::vector<std::string> economy;
        // "BuyNoCredits", "BuyNoMetal", "BuyNoCrystal", "ResearchNeedPrerequisite <subject> <level>".
        mutable std::vector<std::string> messages;
        bool isPirateRaider = false;
        bool isRebel = false;
        // The players whose sensor records were marked discovered.
        std::set<int> discoveredPlayers;
        std::array<bool, ResearchBoolModifierType::EnumSize> researchFlags{};
        PlayerHyperspaceData hyperspaceData;
        bool hasHyperspaceData = true;
        bool areUnitsControlledByAI = false;
        // Not owned.
        const ParticleSimulationDefinitionRef* hyperspaceEffect = nullptr;
        const char16_t* hyperspaceSound = u"";
        Color playerColor = Color(1.0f, 1.0f, 1.0f, 1.0f);
        // The race, not owned; none by default.
        IPlayerDef* playerDef = nullptr;
        // What the exploration service lists (without and with its
        // fallback) and the missions' target planets.
        std::vector<Entity*> planetsToExplore;
        std::vector<Entity*> fallbackPlanetsToExplore;
        std::vector<Entity*> missionTargetPlanets;
        void GetPlanetsToExplore(const Entity&, bool withFallback, EntityList& planets) const override
        {
            for (Entity* planet : withFallback ? fallbackPlanetsToExplore : planetsToExplore)
            {
                planets.PushBack(planet);
            }
        }
        void GetMissionTargetPlanets(EntityList& planets) const override
        {
            for (Entity* planet : missionTargetPlanets)
            {
                planets.PushBack(planet);
            }
        }
        EntityList tradePorts;
        // The pirate raids' missions, recorded in raidMissions as "raid
        // <target ID> <return ID> <quest 0/1> <quest player>" and "roster
        // <mission ID> <ship ID>". A raid is made as the entity the test
        // hands in raidMission (none: no mission), whose target player is
        // raidMissionTargets[mission ID] (-1 for none).
        Entity* CreateRaidMission(Entity& target, Entity& returnPlanet, bool isPirateQuest, int questPlayer) override
        {
            raidMissions.push_back("raid " + std::to_string(target.GetEntityID()) + " " +
                                   std::to_string(returnPlanet.GetEntityID()) + " " + std::to_string(int(isPirateQuest)) +
                                   " " + std::to_string(questPlayer));
            return raidMission;
        }
        void AddToRaidMissionRoster(Entity& mission, Entity& ship) override
        {
            raidMissions.push_back("roster " + std::to_string(mission.GetEntityID()) + " " +
                                   std::to_string(ship.GetEntityID()));
        }
        int GetRaidMissionTargetPlayerIndex(const Entity& mission) const override
        {
            const auto found = raidMissionTargets.find(mission.GetEntityID());
            return found != raidMissionTargets.end() ? found->second : -1;
        }
        std::vector<std::string> raidMissions;
        Entity* raidMission = nullptr;
        std::map<int, int> raidMissionTargets;
        std::vector<std::string> diplomacyAI;
        // What the planets ask of the diplomacy, kept in diplomacyAI as
        // "refresh", "relationship <player> <amount>" and
        // "action <kind> <player> <weight>"; the weight it gives every
        // action and its envoy bonus limits are the test's.
        void RefreshDiplomacy() override { diplomacyAI.push_back("refresh"); }
        void ChangeRelationship(int other, float amount) override
        {
            diplomacyAI.push_back("relationship " + std::to_string(other) + " " + std::to_string(amount));
        }
        float GetDiplomaticActionWeight(int, const Entity&, int) const override { return diplomaticActionWeight; }
        void ApplyDiplomaticAction(int other, int kind, float weight) override
        {
            diplomacyAI.push_back("action " + std::to_string(kind) + " " + std::to_string(other) + " " +
                                  std::to_string(weight));
        }
        float GetPlanetaryEnvoyBonusMax() const override { return planetaryEnvoyBonusMax; }
        float GetPlanetaryEnvoyBonusTimeout() const override { return planetaryEnvoyBonusTimeout; }
        float GetPlanetaryEnvoyBonusDecayRate() const override { return planetaryEnvoyBonusDecayRate; }
        float diplomaticActionWeight = 0.0f;
        // What the end-of-game rules ask of the diplomacy and the quests: the
        // points and multiplier are the test's; the diplomatic-victory step,
        // the computer player's stop and a defeat heard are kept in
        // diplomacyAI as "victory-step", "stop" and "defeated <player>".
        float GetDiplomaticPoints() const override { return diplomaticPoints; }
        float GetDiplomaticVictoryMultiplier() const override { return diplomaticVictoryMultiplier; }
        void UpdateDiplomaticPoints() override { diplomacyAI.push_back("victory-step"); }
        void StopComputerPlayer() override { diplomacyAI.push_back("stop"); }
        void OnPlayerDefeated(int playerIndex) override { diplomacyAI.push_back("defeated " + std::to_string(playerIndex)); }
        float diplomaticPoints = 0.0f;
        float diplomaticVictoryMultiplier = 1.0f;
        // Every planet type may be colonised but those listed.
        bool IsPlanetTypeColonizable(LinkedPlanetType::Enum type) const override
        {
            return uncolonizablePlanetTypes.count(int(type)) == 0;
        }
        std::set<int> uncolonizablePlanetTypes;
        float planetaryEnvoyBonusMax = 0.0f;
        float planetaryEnvoyBonusTimeout = 0.0f;
        float planetaryEnvoyBonusDecayRate = 0.0f;

    private:
        int m_PlayerIndex;
    };
}
