/*
 * Builds the fixture in two phases around game.Start. Before it, entity classes and definition
 * records are registered and filled in; after it, the slots, the clock, the diplomacy tuning and
 * the four players are set directly on the running world. The helpers then create planets, units
 * and offers from those records by name, and turn a refused offer or an unknown definition into a
 * std::logic_error, so a broken setup ends the test where it happened. Game time is shared beyond
 * the object, so the destructor puts it back after releasing quests, missions and pirates.
 */
#include "Support/QuestGame.h"

#include "Engine/Core/Core.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Entity/EntitySystem.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/Support/AllPlayerOrbitBodyInfo.h"
#include "Game/Entity/Support/QuestInfo.h"
#include "Game/Entity/Types/CapitalShip.h"
#include "Game/Entity/Types/CapitalShipDef.h"
#include "Game/Entity/Types/Fleet.h"
#include "Game/Entity/Types/FleetDef.h"
#include "Game/Entity/Types/Formation.h"
#include "Game/Entity/Types/FormationDef.h"
#include "Game/Entity/Types/Frigate.h"
#include "Game/Entity/Types/FrigateDef.h"
#include "Game/Entity/Types/MissionDef.h"
#include "Game/Entity/Types/Mission_AttackPlanet.h"
#include "Game/Entity/Types/Mission_FosterRelationships.h"
#include "Game/Entity/Types/Planet.h"
#include "Game/Entity/Types/PlanetDef.h"
#include "Game/Entity/Types/PlanetModuleOrbit_Standard.h"
#include "Game/Entity/Types/PlanetModuleOrbit_StandardDef.h"
#include "Game/Entity/Types/Quest.h"
#include "Game/Entity/Types/QuestDef.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerSetupSlotStatus.h"
#include "Game/Player/PlayerSystem.h"

#include <stdexcept>

namespace Kvar::Test
{
    // Indexed by quest type, both when the records are added and when they are looked up. A type
    // added to the enumeration without a name here would leave a null pointer at the end of the
    // array, which the constructor would pass on as a record name.
    const char16_t* const QuestGame::DEFINITIONS[QuestType::EnumSize] = {
        u"QuestBomb", u"QuestGive", u"QuestShips", u"QuestCapitals", u"QuestCivilian", u"QuestTactical", u"QuestEnvoy",
    };

    QuestGame::QuestGame(void (*prepare)(TestPlayerGame&), bool everybodyMet)
    {
        RecordDefinitions& records = game.Records();
        records.Register<Kvar::Quest, QuestDef>(EntityType::Quest);
        records.Register<Frigate, FrigateDef>(EntityType::Frigate);
        records.Register<CapitalShip, CapitalShipDef>(EntityType::CapitalShip);
        records.Register<PlanetModuleOrbit_Standard, PlanetModuleOrbit_StandardDef>(EntityType::PlanetModuleStandard);
        records.Register<Kvar::Planet, PlanetDef>(EntityType::Planet);
        // The quest attacks: attack-planet missions with their fleets; the envoys' missions.
        records.Register<Fleet, FleetDef>(EntityType::Fleet);
        records.Add<FleetDef>(EntityType::Fleet, u"Fleet");
        records.Register<Formation, FormationDef>(EntityType::Formation);
        records.Add<FormationDef>(EntityType::Formation, u"Formation");
        records.Register<Mission_AttackPlanet, Mission_AttackPlanetDef>(EntityType::MissionAttackPlanet);
        records.Add<Mission_AttackPlanetDef>(EntityType::MissionAttackPlanet, u"MissionAttackPlanet");
        records.Register<Mission_FosterRelationships, Mission_FosterRelationshipsDef>(
            EntityType::MissionFosterRelationships);
        records.Add<Mission_FosterRelationshipsDef>(EntityType::MissionFosterRelationships,
                                                    u"MissionFosterRelationships");
        // Meshless planets: a load binds each as a null mesh of this radius.
        records.Add<PlanetDef>(EntityType::Planet, u"PlanetA").planetDef.meshInfos[0].nullMeshRadius = 5.0f;
        for (int type = 0; type < QuestType::EnumSize; ++type)
        {
            // The record is changed in place through this reference, before loading. Once the game
            // has started, a test changes a quest's values through Definition instead, since what
            // is loaded is a copy read from the record's text.
            IQuestDefinition& def = records.Add<QuestDef>(EntityType::Quest, DEFINITIONS[type]).questDef;
            def.titleStringId = u"IDS_QUEST_TITLE";
            def.questType = QuestType::Enum(type);
            def.duration = 100.0f;
            def.relationshipDecayRate = 0.5f;
            def.happinessChangeForSuccess = 2.0f;
            def.happinessChangeForFailure = -1.0f;
            def.reward = Price(50.0f, 20.0f, 10.0f);
            def.valueToKill = 2.0f;
            if (type == QuestType::GiveResources)
            {
                // The same price that Offer puts on a quest of this type; the other types keep the
                // price a new definition has.
                def.priceDemanded = Price(100.0f, 0.0f, 0.0f);
            }
        }
        FrigateDef& frigate = records.Add<FrigateDef>(EntityType::Frigate, u"FrigateA");
        frigate.frigateDef.MaxHullPoints.SetAllLevels(100.0f);
        frigate.shipPhysicsDef.maxAccelerationLinear = 10.0f;
        CapitalShipDef& capital = records.Add<CapitalShipDef>(EntityType::CapitalShip, u"CapitalA");
        capital.capitalShipDef.MaxHullPoints.StartValue = 500.0f;
        capital.shipPhysicsDef.maxAccelerationLinear = 10.0f;
        for (const auto& [name, slot] : {std::pair{u"ModuleCivilian", PlanetUpgradeModuleSlotType::Civilian},
                                         std::pair{u"ModuleTactical", PlanetUpgradeModuleSlotType::Tactical}})
        {
            IPlanetModuleDefinition& module =
                records.Add<PlanetModuleOrbit_StandardDef>(EntityType::PlanetModuleStandard, name).planetModuleDef;
            module.maxHullPoints = 100.0f;
            module.planetUpgradeSlotType = slot;
        }
        // The last point at which records can still be added or changed, with all those above
        // already in place for the callback to adjust.
        if (prepare != nullptr)
        {
            prepare(game);
        }
        // The other players come after all ten normal ones: those beyond PLAYERS sit in closed slots.
        game.Start(PlayerSystem::NORMAL_PLAYER_COUNT, 1);
        // The ten normal players take indices 0 to 9, so the single other player that Start was
        // asked for has index 10, which is PIRATE.
        Player(PIRATE).SetPirateRaider(true);
        for (int i = PLAYERS; i < PlayerSystem::NORMAL_PLAYER_COUNT; ++i)
        {
            World().playerSetup.GetSlot(i).status = PlayerSetupSlotStatus::Closed;
        }
        // Handed over after the loop, so the player system is given the setup with slots 4 to 9
        // already closed.
        World().playerSystem.SetPlayerSetup(World().playerSetup);
        SetTime(100.0);
        PlayerDiplomacyAIDef& def = Def();
        def.maxRelationship = 10.0f;
        def.timeBetweenQuests = 300.0f;
        def.rejectMissionsPenalty = -1.5f;
        for (int level = 0; level < RelationshipLevel::EnumSize; ++level)
        {
            // Gives -4 for level 0, -2 for level 1, 0 for level 2 and so on in steps of 2.
            def.flavorTextLevel[level] = 2.0f * float(level) - 4.0f;
            def.relationshipLevelMissionBonus[level] = 1.0f;
        }
        for (int type = 0; type < QuestType::EnumSize; ++type)
        {
            // With one name per type, a test knows which definition a quest of that type comes
            // from.
            def.questTypeLevelInfos[type].questDefNames.SetSize(1);
            def.questTypeLevelInfos[type].questDefNames[0] = EntityDefName(DEFINITIONS[type]);
        }
        for (int i = 0; i < PLAYERS; ++i)
        {
            IPlayer& player = Player(i);
            // Diplomacy and sensor info are set up from the full player list before this player
            // marks anybody as discovered. The marks cover both directions between players 0 to 3,
            // 12 in all; the pirate is not among them.
            player.GetDiplomacyAI().InitPlayerInfo(*World().GetPlayerEntities());
            player.InitSensorInfo(*World().GetPlayerEntities());
            for (int j = 0; j < PLAYERS; ++j)
            {
                if (j != i && everybodyMet)
                {
                    player.MarkPlayerDiscovered(j);
                }
            }
        }
        // Drops the reports made during setup, so a test sees just those it causes itself.
        capture.TakeAll();
    }

    // The order matters: quests and missions of all four players are let go first, then
    // ProcessReleases runs once for the lot while the world is still whole.
    QuestGame::~QuestGame()
    {
        for (int i = 0; i < PLAYERS; ++i)
        {
            Manager(i).Reset();
            Player(i).GetMissionManagement().ReleaseAllMissions();
        }
        World().ProcessReleases();
        // Cleared before the system is destroyed. Members go in reverse order of declaration, so
        // without these two lines pirates would be destroyed before game and leave the world with
        // a dangling pointer during its own teardown. Both lines do nothing harmful if
        // StartPirates was not called.
        World().pirateRaids = nullptr;
        pirates.reset();
        SetTime(0.0);
        capture.TakeAll();
    }

    // Sets the tick count and the seconds together, at 100 ticks per second. The fraction of a
    // tick is cut off: 1.239 s gives tick 123.
    void QuestGame::SetTime(double seconds) { SetGameTimeQuietly(int(seconds * 100.0), seconds); }

    // Draws from a copy, so the real stream keeps its position. The value matches the next real
    // draw only if that draw also asks for 0 to 1 and nothing else draws in between.
    float QuestGame::NextDraw()
    {
        RandomStream copy = g_Core.GetDeterministicRandomStream();
        return copy.RandomFloat(0.0f, 1.0f);
    }

    QuestManager& QuestGame::Manager(int i) { return Player(i).GetDiplomacyAI().GetQuestManager(); }

    // Goes through the reference entity of the type's definition. questType must be a valid index,
    // as it is not checked here.
    IQuestDefinition& QuestGame::Definition(int questType)
    {
        Entity* ref = g_EntitySystem->GetEntityRef(EntityDefName(DEFINITIONS[questType]));
        if (ref == nullptr || ref->GetIQuestPtr() == nullptr)
        {
            throw std::logic_error("no quest definition of that type");
        }
        return *ref->GetIQuestPtr()->GetQuestDefinition();
    }

    Entity& QuestGame::Planet(int owner)
    {
        // The type needs its namespace because inside the class the plain name means this method.
        Kvar::Planet& planet = World().Create<Kvar::Planet>(u"PlanetA");
        planet.GetAllPlayerOrbitBodyInfo()->Init(*World().GetPlayerEntities());
        if (owner != -1)
        {
            planet.SetPlayerIndex(owner, 0);
        }
        return planet;
    }

    // The offer is filled in by hand, not taken from the definition: the kill value of 2 matches
    // it, but the default reward of 30 differs from the definition's 50, which shows a test where
    // a reward came from. The result is looked up again by receiver in the sender's manager.
    IQuest& QuestGame::Offer(int sender, int receiver, int target, int questType, float duration, const Price& reward)
    {
        QuestInfo offer;
        offer.senderIndex = sender;
        offer.receiverIndex = receiver;
        offer.targetIndex = target;
        offer.type = questType;
        offer.reward = reward;
        offer.price = questType == QuestType::GiveResources ? Price(100.0f, 0.0f, 0.0f) : Price();
        offer.killValue = 2.0f;
        offer.duration = duration;
        if (!Manager(sender).SendQuest(sender, offer))
        {
            throw std::logic_error("the offer was refused");
        }
        return *Manager(sender).GetSentQuest(receiver)->GetIQuestPtr();
    }

    // Takes ships and planet modules alike, since it asks only that the entity can be owned by a
    // player.
    Entity& QuestGame::Unit(const char16_t* definition, int owner)
    {
        Entity* unit = World().CreateEntity(EntityDefName(definition));
        if (unit == nullptr || unit->GetIPlayerOwnedPtr() == nullptr)
        {
            throw std::logic_error("no unit of that definition");
        }
        unit->GetIPlayerOwnedPtr()->SetPlayerIndex(owner, 0);
        return *unit;
    }

    // The tuning is in the world's constants before the system is created and started. The world
    // gets plain pointers to members of this object, so they hold only as long as it lives.
    PirateRaidSystem& QuestGame::StartPirates()
    {
        pirateDef.minSupply = 2.0f;
        pirateDef.maxSupply = 12.0f;
        pirateDef.pirateQuestCooldownTime = 20.0f;
        for (int i = 0; i < PirateRaidDef::LEVEL_COUNT; ++i)
        {
            pirateDef.raidStrengthThreshold[i] = 0.2f * float(i);
            // Doubles with each level: 100, 200, 400. The threshold above rises evenly instead: 0,
            // 0.2, 0.4.
            pirateDef.raidCost[i] = 100 << i;
        }
        World().constants.pirateRaidDef = &pirateDef;
        pirates = std::make_unique<PirateRaidSystem>(&World());
        World().pirateRaids = pirates.get();
        pirates->Start();
        capture.TakeAll();
        return *pirates;
    }

    void QuestGame::SetStocks(int player, float credits, float metal, float crystal)
    {
        IPlayer& p = Player(player);
        for (const auto& [resource, amount] :
             {std::pair{Resource::Credits, credits}, std::pair{Resource::Metal, metal}, std::pair{Resource::Crystal, crystal}})
        {
            // Adds the difference to the present stock: going from 250 to 100 passes -150.
            p.AddResourceAmount(resource, amount - p.GetResourceAmount(resource), ResourceChangeContext::GainedFromDebug);
        }
    }
}
