#pragma once
// The game events of the local player (the game object's gameEventSystem).
// Anything in the game layer posts a GameEvent through AddGameEvent; the
// event type's definition decides whether it is shown at all (camera focus,
// selection, view), repeats are throttled per orbit body and type (the times
// live in the orbit bodies' IGameEvent) and sounds per type, the race's sound
// plays, and a listed event is filed into one of five categories of at most
// ten events each, where cull lists cap a few types. The HUD reads the newest
// or the selected event of a category with a fading alpha and steps through
// a category; the event jump focuses the system-wide selection. Update drops
// expired events and stale selections once per game second.
//
// Events are per machine, never synchronised: nothing here draws from the
// game's random stream, and while a synchronisation snapshot is written
// (g_IsWritingLocalState off) the saved form is the empty one.
//
// The galaxy is the one whose players and entities the events are about
// (SetGalaxy); the focus target is the local interface (SetFocusTarget,
// never NULL). Definitions, durations and cull lists come from
// LoadGameEventData once; Reset forgets events and selections only.
//
// The game's one is g_Game.gameEvents, which gameEventSystem and the galaxy's
// GetGameEventSystem hand out; beside it, g_Game.achievements. Start-up steps
// 26 and 35 read their data files and the user's achievements file; the
// running core calls Update here and Achievements::Update from the simulation
// step through the game's GameEventServices, and the galaxy's win reaches
// Achievements::OnPlayerWon through Game::OnPlayerWon. Achievements, too,
// draw nothing from the game's random stream and take no part in the
// checksums.

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/BuiltOnFirstUse.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Game/Core/GameEvent.h"
#include "Game/Core/GameEventDef.h"
#include "Game/Core/GameEventSystem.h"
#include "Game/Core/PlayerFleetType.h"

namespace Kvar
{
    class Galaxy;
    class GameEventFocusTarget;
    class IPlayer;

    // The events of one category in posting order, oldest first: "eventCount",
    // then one "event" per event. A saved list longer than N keeps its first N
    // (reported).
    template <int N>
    class GameEvents : public Archivable
    {
    public:
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        FixedVector<GameEvent, N> events;

    private:
        GameEvent m_Surplus;
    };

    class LocalGameEventSystem final : public GameEventSystem, public Archivable
    {
    public:
        static constexpr int MAX_EVENTS_PER_CATEGORY = 10;
        static constexpr int MAX_CULL_LISTS = 10;
        static constexpr const char16_t* DATA_FILE_NAME = u"GameEventData.gameeventdata";
        // Without the data file: an event shows for 10 s and stays listed
        // for a minute, a selection lasts 10 s, the last 2 s fade.
        static constexpr float DEFAULT_RESET_SELECTED_TIME = 10.0f;
        static constexpr float DEFAULT_SHOW_NEW_TIME = 10.0f;
        static constexpr float DEFAULT_FADE_TIME = 2.0f;
        static constexpr float DEFAULT_REMOVE_EXPIRED_TIME = 60.0f;

        struct CategoryInfo : public Archivable
        {
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            GameEvents<MAX_EVENTS_PER_CATEGORY> gameEvents;
            unsigned int m_SelectedInstanceId = GameEvent::NO_INSTANCE_ID;
            float m_SelectedTime = 0.0f;
        };

        LocalGameEventSystem();

        void SetGalaxy(Galaxy* galaxy) { m_pGalaxy = galaxy; }
        // NULL puts back the neutral target.
        void SetFocusTarget(GameEventFocusTarget* target);

        // Reads the data file from the "GameInfo" data folder, once at start-up.
        void LoadGameEventData();
        // The data file's keys (definitions, durations, cull lists).
        void ReadGameEventData(Archive& archive);
        void Reset();

        // GameEventSystem.
        void AddGameEvent(const GameEvent& event) override;
        bool IsEventTypeRecentFor(GameEventType::Enum type, const Entity& entity) const override;
        void NoteEventTypePlayedFor(GameEventType::Enum type, const Entity& entity) override;
        bool IsVisibleAllyEntity(const Entity& entity) const override;
        void RemoveEventsOf(const Entity& entity) override { OnEntityReleased(entity); }

        // Once per simulation tick; acts on multiples of 100 ticks only.
        void Update();
        // The galaxy releases the entity: events about it point at its
        // parent, throttles through it and the last focused entity forget it.
        void OnEntityReleased(const Entity& entity);

        // For the HUD.
        const GameEvent* GetNewestEvent() const;
        const GameEvent* GetSelectedEvent(GameEventCategory::Enum category) const;
        const GameEvent* GetSelectedOrNewestEvent(GameEventCategory::Enum category) const;
        // NULL leaves alpha as it was.
        const GameEvent* GetDisplayEvent(GameEventCategory::Enum category, float& alpha) const;
        const GameEvent* SelectNextEventInCategory(GameEventCategory::Enum category, bool newer);
        // The event jump.
        void FocusOnSelectedEvent();
        // What activating an event does: its screen, then its entity.
        void ExecuteFocusAction(const GameEvent& event);
        void FocusOnEntity(const GameEvent& event);

        // For the posters.
        bool IsVisibleAllyEntity(int playerIndex, const Entity& entity) const;
        PlayerFleetType::Enum GetPlayerFleetType(const Entity* orbitBody, int playerIndex) const;
        static const char16_t* GetFleetTypeText(int fleetType);

        const GameEventDef& GetDef(GameEventType::Enum type) const { return (*m_Defs)[type]; }
        const CategoryInfo& GetCategory(GameEventCategory::Enum category) const { return (*m_Categories)[category]; }
        int GetCullListCount() const { return m_CullLists.Size(); }
        unsigned int GetNextInstanceId() const { return nextInstanceId; }
        unsigned int GetSelectedInstanceId() const { return m_SelectedInstanceId; }
        const Entity* GetLastFocusedEntity() const { return m_pLastFocusedEntity; }

        // "nextInstanceId", then one object per category under its name.
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        float resetSelectedGameEventTime = DEFAULT_RESET_SELECTED_TIME;
        float showNewGameEventTime = DEFAULT_SHOW_NEW_TIME;
        float fadeGameEventTime = DEFAULT_FADE_TIME;
        float removeExpiredGameEventTime = DEFAULT_REMOVE_EXPIRED_TIME;

    private:
        int GetLocalPlayerIndex() const;
        IPlayer* GetLocalPlayer() const;
        IPlayer* FindPlayer(int playerIndex) const;
        bool IsThrottled(const Entity* entity, GameEventType::Enum type) const;
        void MarkThrottle(const Entity* entity, GameEventType::Enum type);
        void PlayEventSound(GameEventType::Enum type, const Entity* focusEntity, IPlayer* player);
        void AddToCategory(CategoryInfo& category, const GameEvent& event, bool removeSimilar);
        void RemoveSimilarEvents(CategoryInfo& category, const GameEvent& event);
        void ApplyCullLists(CategoryInfo& category);
        void ResetIfStale(unsigned int& selectedId, float& selectedTime, float now) const;
        float Fade(float start, float duration, float now) const;

        // Some 130 KB that a run without a game never reads: built at their
        // first use (the data file's load or the first event).
        BuiltOnFirstUse<FixedArray<GameEventDef, GameEventType::EnumSize>> m_Defs;
        BuiltOnFirstUse<FixedArray<CategoryInfo, GameEventCategory::EnumSize>> m_Categories;
        unsigned int m_SelectedInstanceId = GameEvent::NO_INSTANCE_ID;
        float m_SelectedTime = 0.0f;
        unsigned int nextInstanceId = 0;
        Entity* m_pLastFocusedEntity = nullptr;
        FixedVector<GameEventCullList, MAX_CULL_LISTS> m_CullLists;
        FixedArray<float, GameEventType::EnumSize> m_LastSoundTime;
        Galaxy* m_pGalaxy = nullptr;
        GameEventFocusTarget* m_pFocusTarget;
    };
}
