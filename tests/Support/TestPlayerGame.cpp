/*
 * Builds a running game in two phases: race and subject records are filled in first, then Start or
 * Load loads them, makes the world over them and points the global HUD colours and music at that
 * world's player system. Start creates its players one by one, while Load takes them from a saved
 * game. The look-ups run from player index to player to research subject and throw
 * std::logic_error where a step finds nothing.
 */
#include "Support/TestPlayerGame.h"

#include "Game/Entity/Types/Player.h"
#include "Game/Player/PlayerAlliance.h"
#include "Game/Entity/Types/ResearchSubject.h"
#include "Engine/Sound/MusicSystem.h"
#include "Game/Window/HUDColor.h"
#include "Support/ArchiveRoundTrip.h"

#include <stdexcept>

namespace Kvar::Test
{
    TestPlayerGame::TestPlayerGame()
    {
        m_Records.Register<Kvar::Player, PlayerDef>(EntityType::Player);
        m_Records.Register<ResearchSubject, ResearchSubjectDef>(EntityType::ResearchSubject);
        // AddSubject writes through this pointer after adding more records, so it relies on the
        // race record staying where it is.
        m_pRace = &m_Records.Add<PlayerDef>(EntityType::Player, RACE);
    }

    TestPlayerGame::~TestPlayerGame()
    {
        // Null when neither Start nor Load got as far as installing the states; the globals are
        // then left as they are.
        if (m_pColorState != nullptr)
        {
            g_HUDColor.SetGameState(nullptr);
            g_MusicSystem.SetGameState(nullptr);
        }
        // The world's entities go before their definitions.
        m_pWorld.reset();
    }

    ResearchSubjectDef& TestPlayerGame::AddSubject(const char16_t* name, ResearchField::Enum field, int maxLevels,
                                                  int tier)
    {
        ResearchSubjectDef& record = m_Records.Add<ResearchSubjectDef>(EntityType::ResearchSubject, name);
        IResearchSubjectDefinition& def = record.researchSubjectDef;
        def.researchField = field;
        def.maxNumResearchLevels = maxLevels;
        def.tier = tier;
        // The tier doubles as the x position in the research window; y is not set here.
        def.researchWindowLocation.pos.x = tier;
        def.baseUpgradeTime = 10.0f;
        def.perLevelUpgradeTime = 0.0f;
        def.nameStringID = name;
        // The race must list the subject before Start has the players create their subjects.
        m_pRace->playerDef.entities.researchInfo.names.Add(EntityDefName(name));
        return record;
    }

    void TestPlayerGame::Start(int playerCount, int otherCount)
    {
        m_Records.Load();
        m_pWorld = std::make_unique<TestWorld>();
        for (int i = 0; i < playerCount; ++i)
        {
            // The slot is marked before the player for it is created.
            m_pWorld->playerSetup.GetSlot(i).status = PlayerSetupSlotStatus::AI;
            m_pWorld->playerSystem.CreateNormalPlayer(i, RACE);
        }
        for (int i = 0; i < otherCount; ++i)
        {
            Entity& other = m_pWorld->Create<Kvar::Player>(RACE);
            // Indices follow the normal range: with ten normal players, i = 0 gives 10 and i = 1
            // gives 11.
            other.GetIPlayerPtr()->SetIndex(PlayerAlliance::NORMAL_PLAYER_COUNT + i);
            m_pWorld->playerSystem.AddNpcPlayer(other);
        }
        // Runs once both kinds of player are in the player system.
        m_pWorld->playerSystem.OnPlayersCreated();
        for (int i = 0; i < playerCount; ++i)
        {
            // Only normal players are counted: Start(10, 2) passes 10, and the two others get
            // neither a count nor subjects here.
            Player(i).SetPlayerCount(playerCount);
            Player(i).CreateResearchSubjects();
        }
        StartPlayerStates();
    }

    void TestPlayerGame::Load(const std::string& saved)
    {
        m_Records.Load();
        m_pWorld = std::make_unique<TestWorld>();
        // The players come out of the archive, so no slot is set and no player is created here.
        ReadArchiveFile(saved, *m_pWorld, u"world", true);
        StartPlayerStates();
    }

    // Needs m_pWorld, since both states are built over its player system. The globals receive raw
    // pointers, so the members keep the states alive until the destructor has cleared those
    // pointers.
    void TestPlayerGame::StartPlayerStates()
    {
        m_pColorState = std::make_unique<PlayerHUDColorState>(m_pWorld->playerSystem);
        m_pMusicState = std::make_unique<PlayerMusicState>(m_pWorld->playerSystem);
        g_HUDColor.SetGameState(m_pColorState.get());
        g_MusicSystem.SetGameState(m_pMusicState.get());
    }

    IPlayer& TestPlayerGame::Player(int index)
    {
        Entity* entity = m_pWorld->GetPlayer(index);
        if (entity == nullptr || entity->GetIPlayerPtr() == nullptr)
        {
            throw std::logic_error("no player of that index");
        }
        return *entity->GetIPlayerPtr();
    }

    Entity& TestPlayerGame::SubjectEntity(int playerIndex, const char16_t* name)
    {
        Entity* entity = Player(playerIndex).GetResearchSubject(EntityDefName(name));
        if (entity == nullptr)
        {
            throw std::logic_error("the player has no subject of that name");
        }
        return *entity;
    }

    IResearchSubject& TestPlayerGame::Subject(int playerIndex, const char16_t* name)
    {
        return *SubjectEntity(playerIndex, name).GetIResearchSubjectPtr();
    }
}
