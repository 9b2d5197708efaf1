#pragma once
// A game of four real players in the game (indices 0 to 3, AI slots; 4 to 9
// in closed slots), each with its
// diplomacy and sensor summary sized, nobody allied, everybody discovered by
// everybody) with the game's Quest class over one quest definition per type
// and the real units a quest counts: a frigate ("FrigateA"), a capital ship
// ("CapitalA") and a civilian and a tactical planet module
// ("ModuleCivilian", "ModuleTactical"), and the missions of the quest
// answers (the real attack-planet and foster-relationships missions). The shared diplomacy tuning has
// round numbers (maximum relationship 10, levels every 2 from -4, mission
// bonus 1 at every level, 300 s between quests) and lists each type's
// definition as its only level. Players are human (no computer control)
// until a test says otherwise; player 10 is the pirate raider. Real planets
// ("PlanetA") are known to every player. Game time starts at 100 s.
//
//     QuestGame q;
//     Entity* quest = q.Manager(0).CreateQuestOfType(QuestType::KillShips, 1);
//
// The quests a manager still holds are released before the game goes.

#include "Game/AI/PlayerDiplomacyAIDef.h"
#include "Game/AI/QuestManager.h"
#include "Game/Entity/Interfaces/IQuest.h"
#include "Game/Entity/Interfaces/IQuestDefinition.h"
#include "Game/Entity/Support/QuestType.h"
#include "Game/Galaxy/PirateRaidDef.h"
#include "Game/Galaxy/PirateRaidSystem.h"
#include "Support/ReportCapture.h"
#include "Support/TestPlayerGame.h"

#include <memory>

namespace Kvar::Test
{
    class QuestGame
    {
    public:
        static constexpr int PLAYERS = 4;
        static constexpr int PIRATE = 10;
        // The definition name of each quest type, in type order.
        static const char16_t* const DEFINITIONS[QuestType::EnumSize];

        // prepare runs before the records load (research subjects, more
        // records); without everybodyMet nobody has discovered anybody.
        explicit QuestGame(void (*prepare)(TestPlayerGame&) = nullptr, bool everybodyMet = true);
        ~QuestGame();

        static void SetTime(double seconds);
        // What the next draw of the deterministic stream gives, without taking it.
        static float NextDraw();
        TestWorld& World() { return game.World(); }
        IPlayer& Player(int i) { return game.Player(i); }
        QuestManager& Manager(int i);
        PlayerDiplomacyAIDef& Def() { return World().constants.playerDiplomacyAIDef; }
        // The loaded definition of the type (every quest of it reads it).
        IQuestDefinition& Definition(int questType);
        // A quest the sender offers the receiver against the target, made
        // through the sender's manager from an offer and recorded as sent.
        IQuest& Offer(int sender, int receiver, int target, int questType, float duration = 100.0f,
                      const Price& reward = Price(30.0f, 0.0f, 0.0f));
        // A planet of the owner (-1: nobody).
        Entity& Planet(int owner);
        // Units of the owner for the kill quests.
        Entity& Unit(const char16_t* definition, int owner);
        void SetStocks(int player, float credits, float metal, float crystal);
        // The galaxy's pirate raids, started: the cheapest raid costs 100 credits.
        PirateRaidSystem& StartPirates();
        float Credits(int player) { return Player(player).GetResourceAmount(Resource::Credits); }

        ReportCapture capture;
        TestPlayerGame game;
        PirateRaidDef pirateDef;
        std::unique_ptr<PirateRaidSystem> pirates;
    };
}
