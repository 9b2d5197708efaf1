#pragma once
// A game of real players for the tests of the player parts: race and
// research subject records filled in code (RecordDefinitions) with the
// game's Player and ResearchSubject classes over them, then a TestWorld
// whose player system makes the normal players 0 to count - 1 of a race in
// AI slots, each with its per-player alliance infos and its research
// subjects. While it runs, the interface colours and the music ask its
// player system (PlayerHUDColorState, PlayerMusicState).
//
//     TestPlayerGame game;
//     game.AddSubject(u"Armor", ResearchField::Combat, 3);
//     game.Start(2);
//     game.Subject(0, u"Armor").StartUpgrade(true);

#include "Game/Entity/Interfaces/IResearchSubject.h"
#include "Game/Entity/Interfaces/IResearchSubjectDefinition.h"
#include "Game/Entity/Types/PlayerDef.h"
#include "Game/Entity/Types/ResearchSubjectDef.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerHUDColorState.h"
#include "Game/Player/PlayerMusicState.h"
#include "Support/RecordDefinitions.h"
#include "Support/TestWorld.h"

#include <memory>
#include <string>

namespace Kvar::Test
{
    class TestPlayerGame
    {
    public:
        static constexpr const char16_t* RACE = u"RaceA";

        TestPlayerGame();
        ~TestPlayerGame();

        // Before Start. The race lists every subject added, in order.
        PlayerDef& Race() { return *m_pRace; }
        ResearchSubjectDef& AddSubject(const char16_t* name, ResearchField::Enum field, int maxLevels, int tier = 0);
        RecordDefinitions& Records() { return m_Records; }

        // Loads the records and makes the world and its players: the normal
        // players 0 to playerCount - 1, then otherCount players of the race
        // with indices 10 and up, as the generator adds its other players
        // (they need all ten normal players before them).
        void Start(int playerCount, int otherCount = 0);
        // Instead of Start: loads the records and reads the world from the
        // saved game of a game whose records were built alike.
        void Load(const std::string& saved);

        TestWorld& World() { return *m_pWorld; }
        IPlayer& Player(int index);
        Entity& SubjectEntity(int playerIndex, const char16_t* name);
        IResearchSubject& Subject(int playerIndex, const char16_t* name);

    private:
        void StartPlayerStates();

        RecordDefinitions m_Records;
        PlayerDef* m_pRace;
        std::unique_ptr<TestWorld> m_pWorld;
        std::unique_ptr<PlayerHUDColorState> m_pColorState;
        std::unique_ptr<PlayerMusicState> m_pMusicState;
    };
}
