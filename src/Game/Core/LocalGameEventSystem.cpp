/*
 * Keeps the local player's list of game events: it decides which posted events are heard, which
 * are listed, and which one is selected, shown or focused. AddGameEvent runs an event through
 * filters and two throttles, plays its sound and appends a numbered copy to its category, where
 * older events may be removed. Update drops expired events and stale selections, and the query and
 * focus methods read the same lists and drive the focus target. Each category has its own
 * selection beside one overall selection, and both hold instance ids rather than pointers, so
 * removing an event leaves nothing dangling. LoadGameEventData supplies the definitions and times
 * these steps depend on.
 */
#include "Game/Core/LocalGameEventSystem.h"

#include "Engine/Archive/ArchiveCountedField.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Core/Core.h"
#include "Engine/Core/GameInfoFile.h"
#include "Engine/Debug/Report.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Sound/MusicSystem.h"
#include "Engine/Sound/SoundSystem.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Engine/Time/TimeSystem.h"
#include "Game/Core/GalaxyGame.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/EntityDefName.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/Interfaces/ICapitalShip.h"
#include "Game/Entity/Interfaces/ICapitalShipDefinition.h"
#include "Game/Entity/Interfaces/ChildAncestorType.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IFrigate.h"
#include "Game/Entity/Interfaces/IFrigateDefinition.h"
#include "Game/Entity/Interfaces/IGameEvent.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Interfaces/IPlayerOwned.h"
#include "Game/Entity/LocalState.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/HUD/GameEventFocusTarget.h"
#include "Game/Player/IPlayer.h"
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Game/Tutorial/GalaxyTutorialEventType.h"
#include "Game/Tutorial/GalaxyTutorialNotices.h"

namespace Kvar
{
    namespace
    {
        // Initialised at compile time, so a global object's constructor can take its address
        // whatever order the globals are built in.
        constinit GameEventFocusTarget s_NeutralFocusTarget;

        // Game time narrowed to float, the form in which the sound, selection and throttle times
        // here are stored.
        float EventClockNow() { return float(g_TimeSystem.GetGameSeconds()); }

        // Types index the definition and sound time arrays directly, so a type from outside or
        // from data has to pass this range check first.
        bool IsGameEventType(int type) { return type >= 0 && type < GameEventType::EnumSize; }

        // The orbit body whose throttle times count for the entity: itself
        // when it is one, its gravity well otherwise, its destination while it
        // jumps.
        Entity* GetThrottleEntity(const Entity* entity)
        {
            const IChild* child = entity != nullptr ? entity->GetIChildPtr() : nullptr;
            if (child == nullptr)
            {
                // Null is an ordinary answer: the callers read it as "no throttle applies", not as
                // an error.
                return nullptr;
            }
            Entity* throttleEntity = child->GetOrbitBody();
            // The throttle times live behind IGameEvent. Refusing a body without it here is what
            // lets IsThrottled and MarkThrottle dereference that interface unchecked.
            if (throttleEntity != nullptr &&
                !VerifyText(throttleEntity->GetIGameEventPtr() != nullptr,
                            u"throttleEntity->GetIGameEventPtr() != NULL"))
            {
                return nullptr;
            }
            return throttleEntity;
        }

        // An orbit body recorded in the event wins over the one its focus entity has now, so the
        // event stays tied to its place after the entity moves on. OnEntityReleased clears the
        // record, which brings the lookup through the focus entity back.
        Entity* GetEventThrottleEntity(const GameEvent& event)
        {
            return event.m_pThrottleEntity != nullptr ? event.m_pThrottleEntity : GetThrottleEntity(event.focusEntity);
        }
    }

    template <int N>
    void GameEvents<N>::Read(Archive& archive)
    {
        // The game never writes more than N: a longer list is a damaged save,
        // refused with one report. The surplus is still read, into the
        // scratch event (which outlives the saved game's fix-ups that its
        // entity pointer records), so the read stays in step.
        const int count = ArchiveCountedField::ReadCount(archive, u"eventCount", 1, 1, u"event", false);
        // Cleared before the count is judged, so events held before the load don't mix with those
        // read.
        events.Clear();
        if (count > N)
        {
            archive.FailRead(u"eventCount", u"More items than the list holds.");
        }
        for (int i = 0; i < count; ++i)
        {
            archive.ReadObject(u"event", i < N ? events.AddEmpty() : m_Surplus);
            // A missing item ends the loop at once, since the count can no longer be relied on for
            // the rest.
            if (!ArchiveCountedField::CheckItemFound(archive, u"event"))
            {
                return;
            }
        }
    }

    template <int N>
    void GameEvents<N>::Write(Archive& archive)
    {
        ArchiveCountedField::Write(archive, u"eventCount", u"event", events);
    }

    // The member bodies above are visible in this source file alone, so the size used by the
    // categories is instantiated here. A list of another size would need a line of its own to
    // link.
    template class GameEvents<LocalGameEventSystem::MAX_EVENTS_PER_CATEGORY>;

    // Just the events are stored: the category's selected id and time aren't part of a saved game.
    void LocalGameEventSystem::CategoryInfo::Read(Archive& archive) { archive.ReadObject(u"gameEvents", gameEvents); }

    void LocalGameEventSystem::CategoryInfo::Write(Archive& archive)
    {
        archive.WriteObject(u"gameEvents", gameEvents);
    }

    LocalGameEventSystem::LocalGameEventSystem() : m_pFocusTarget(&s_NeutralFocusTarget)
    {
        // As Reset leaves it, without reading a clock that may not run yet
        // (the game object is a global).
        for (float& time : m_LastSoundTime)
        {
            time = IGameEvent::NEVER;
        }
    }

    // Null brings the neutral target back. Like the constructor this leaves the pointer non-null,
    // which the methods below count on when they call through it without a check.
    void LocalGameEventSystem::SetFocusTarget(GameEventFocusTarget* target)
    {
        m_pFocusTarget = target != nullptr ? target : &s_NeutralFocusTarget;
    }

    void LocalGameEventSystem::LoadGameEventData()
    {
        ReadGameInfoFile(DATA_FILE_NAME, [this](Archive& archive) { ReadGameEventData(archive); });
    }

    // Reads the four display times, then one definition per event type, found by a label built
    // from the type's name, then the cull lists. Renaming a type in ToName therefore also changes
    // the label looked up in the data file.
    void LocalGameEventSystem::ReadGameEventData(Archive& archive)
    {
        ArchiveReader io{archive};
        io.Float(u"resetSelectedGameEventTime", resetSelectedGameEventTime);
        io.Float(u"showNewGameEventTime", showNewGameEventTime);
        io.Float(u"fadeGameEventTime", fadeGameEventTime);
        io.Float(u"removeExpiredGameEventTime", removeExpiredGameEventTime);
        for (int type = 0; type < GameEventType::EnumSize; ++type)
        {
            FixedString<300> label;
            String::Format(label, u"GameEventDef:%s", GameEventType::ToName(type));
            GameEventDef& def = (*m_Defs)[type];
            io.Object(label.Get(), def);
            // The check covers the listed categories its message speaks of:
            // Default needs no button and -1 is never listed.
            if (def.categoryId > GameEventCategory::Default && def.hudButtonBrush.GetBrush() == nullptr)
            {
                ReportError(u"GameEventDef:%s found with a valid categoryId but no valid hudButtonBrush.\n",
                            GameEventType::ToName(type));
            }
        }
        io.Counted(u"cullLists", u"cullList", m_CullLists);
    }

    // Empties the lists and forgets selections and sound times. Definitions, cull lists and the
    // focus target stay, and so does nextInstanceId, so ids go on growing across a reset.
    void LocalGameEventSystem::Reset()
    {
        const float now = EventClockNow();
        for (CategoryInfo& category : *m_Categories)
        {
            category.gameEvents.events.Clear();
            category.m_SelectedInstanceId = GameEvent::NO_INSTANCE_ID;
            category.m_SelectedTime = now;
        }
        m_SelectedInstanceId = GameEvent::NO_INSTANCE_ID;
        m_SelectedTime = now;
        // A raw entity pointer: if it were kept, the next selection step with the modifier held
        // would pass an entity of the old game to the focus target.
        m_pLastFocusedEntity = nullptr;
        for (float& time : m_LastSoundTime)
        {
            time = IGameEvent::NEVER;
        }
    }

    // Gives -1 without a galaxy, which AddGameEvent takes as "nobody is listening".
    int LocalGameEventSystem::GetLocalPlayerIndex() const
    {
        return m_pGalaxy != nullptr ? m_pGalaxy->GetGame().GetLocalPlayerIndex() : -1;
    }

    // Accepts any index: one outside the galaxy's player range, or a missing galaxy, gives null
    // instead of reaching GetPlayer.
    IPlayer* LocalGameEventSystem::FindPlayer(int playerIndex) const
    {
        if (m_pGalaxy == nullptr || playerIndex < 0 || playerIndex >= m_pGalaxy->GetPlayerCount())
        {
            return nullptr;
        }
        return PlayerOf(m_pGalaxy->GetPlayer(playerIndex));
    }

    IPlayer* LocalGameEventSystem::GetLocalPlayer() const
    {
        const int local = GetLocalPlayerIndex();
        // An index of 10 or more gives null as well, even if the galaxy holds that many players.
        return local >= 0 && local < 10 ? FindPlayer(local) : nullptr;
    }

    // The numbered steps depend on their order. A rejection in step 4 or 5 leaves the throttle
    // times alone, so the same event can still be announced once its entity is selected or out of
    // view, while step 3 marks them as if the player had been told. Sound comes before listing
    // because some types are heard without being listed.
    void LocalGameEventSystem::AddGameEvent(const GameEvent& event)
    {
        // 1. Only the local player of a running game hears events.
        if (GetLocalPlayerIndex() == -1 || m_pGalaxy == nullptr || !m_pGalaxy->GetGame().IsSimulationRunning() ||
            !Verify(IsGameEventType(event.type)))
        {
            return;
        }
        // 2.
        const GameEventDef& def = (*m_Defs)[event.type];
        // 3. Nothing to tell about where the camera already looks.
        if (def.onlyAddIfNotFocused)
        {
            const Entity* throttleEntity = GetEventThrottleEntity(event);
            const Entity* cameraEntity = GetThrottleEntity(m_pFocusTarget->GetCameraFocusEntity());
            // Two nulls compare equal too, so an event without an orbit body is dropped while the
            // camera's focus has none either.
            if (throttleEntity == cameraEntity)
            {
                // Marked although nothing is played: looking away right after doesn't set off the
                // event the player has just watched.
                MarkThrottle(event.focusEntity, event.type);
                return;
            }
        }
        // 4.
        if (def.onlyAddIfSelected && (event.focusEntity == nullptr || !m_pFocusTarget->IsSelected(*event.focusEntity)))
        {
            return;
        }
        // 5.
        if (def.onlyAddIfNotInView && event.focusEntity != nullptr)
        {
            if (const IChild* child = event.focusEntity->GetIChildPtr())
            {
                const Entity* orbitBody = child->FindAncestorOfType(ChildAncestorType::OrbitBody, true);
                if (orbitBody != nullptr && m_pFocusTarget->IsCameraInOrbitBodyView(*orbitBody))
                {
                    return;
                }
            }
        }
        // 6. and 7.
        if (IsThrottled(event.focusEntity, event.type))
        {
            return;
        }
        // Marked before the sound is tried, so an event silenced by the sound throttle still
        // starts the entity throttle.
        MarkThrottle(event.focusEntity, event.type);
        // 8.
        IPlayer* player = event.focusAction.playerIndex != -1 ? FindPlayer(event.focusAction.playerIndex) : nullptr;
        PlayEventSound(event.type, event.focusEntity, player);
        // 9. Heard, not listed.
        if (def.categoryId < 0 || def.categoryId >= GameEventCategory::EnumSize)
        {
            return;
        }
        // 10.
        GameEvent listed = event;
        // The id goes on a copy because the caller's event is const. Just the listed events use up
        // an id, and later ids are larger, which the stepping in SelectNextEventInCategory relies
        // on.
        listed.instanceId = nextInstanceId;
        AddToCategory((*m_Categories)[def.categoryId], listed, def.shouldRemoveAllSimilarEvents);
        nextInstanceId += 1;
        // With the overall selection cleared, FocusOnSelectedEvent goes to the event with the
        // highest id, normally the one just added.
        m_SelectedInstanceId = GameEvent::NO_INSTANCE_ID;
        m_SelectedTime = EventClockNow();
    }

    // True while less than the type's throttle time has passed at the entity's orbit body. With a
    // throttle time of 30 and a last event at 100, the type is held back at 120 (30 > 20) and let
    // through at 130 (30 > 30 is false). Without an orbit body nothing is held back.
    bool LocalGameEventSystem::IsThrottled(const Entity* entity, GameEventType::Enum type) const
    {
        const Entity* throttleEntity = GetThrottleEntity(entity);
        if (throttleEntity == nullptr)
        {
            return false;
        }
        const double elapsed =
            g_TimeSystem.GetGameSeconds() - double(throttleEntity->GetIGameEventPtr()->GetLastGameEventTime(type));
        return double((*m_Defs)[type].entityThrottleTime) > elapsed;
    }

    // Stamps the orbit body, not the entity itself, so events of one type from different ships at
    // the same body share one throttle.
    void LocalGameEventSystem::MarkThrottle(const Entity* entity, GameEventType::Enum type)
    {
        Entity* throttleEntity = GetThrottleEntity(entity);
        if (throttleEntity == nullptr)
        {
            return;
        }
        IGameEvent& times = *throttleEntity->GetIGameEventPtr();
        const float now = EventClockNow();
        times.SetLastGameEventTime(type, now);
        const int shared = (*m_Defs)[type].thottleSharedGameEventId;
        // Any value outside the type range means no shared type. A valid one is stamped as well
        // and is then held back for its own throttle time. This works one way unless the other
        // definition names this type in return.
        if (IsGameEventType(shared))
        {
            times.SetLastGameEventTime(shared, now);
        }
    }

    // With NoteEventTypePlayedFor this lets callers use the entity throttle without posting an
    // event: ask here first, then note it. Types out of range count as not recent.
    bool LocalGameEventSystem::IsEventTypeRecentFor(GameEventType::Enum type, const Entity& entity) const
    {
        return IsGameEventType(type) && IsThrottled(&entity, type);
    }

    void LocalGameEventSystem::NoteEventTypePlayedFor(GameEventType::Enum type, const Entity& entity)
    {
        if (IsGameEventType(type))
        {
            MarkThrottle(&entity, type);
        }
    }

    // Plays the sound of the given player, or of the local player when that is null. The throttle
    // is per type for the whole game, unlike the one per orbit body in IsThrottled.
    void LocalGameEventSystem::PlayEventSound(GameEventType::Enum type, const Entity* focusEntity, IPlayer* player)
    {
        IPlayer* local = GetLocalPlayer();
        if (local == nullptr)
        {
            return;
        }
        const float now = EventClockNow();
        // The elapsed time has to exceed the throttle time. Even with a throttle of 0, a second
        // event of the type at the same clock reading gives 0 < 0 and stays silent.
        if (!((*m_Defs)[type].globalSoundThrottleTime < now - m_LastSoundTime[type]))
        {
            return;
        }
        // Stamped before the sound is looked up, so a type without a sound name uses up its turn
        // too.
        m_LastSoundTime[type] = now;
        const IPlayer* voice = player != nullptr ? player : local;
        const char16_t* sound = voice->GetGameEventSound(type);
        if (sound != nullptr && sound[0] != 0)
        {
            g_SoundSystem.PlayStereo(sound);
        }
        // Reached only when the sound throttle let the event through, so a burst of discoveries
        // doesn't switch the music again and again.
        if (type == GameEventType::NewPlanetDiscovered && focusEntity != nullptr)
        {
            const IPlayerOwned* owned = focusEntity->GetIPlayerOwnedPtr();
            if (owned != nullptr && owned->GetPlayerIndex() != -1)
            {
                g_MusicSystem.PickRandomTrack(owned->GetPlayerIndex());
            }
        }
    }

    // Appends the event, which keeps each list in posting order with the oldest first. Update,
    // GetNewestEvent and the display methods read the ends of the list on that basis. Clearing the
    // category's selection lets the new event be shown instead of the one picked earlier.
    void LocalGameEventSystem::AddToCategory(CategoryInfo& category, const GameEvent& event, bool removeSimilar)
    {
        FixedVector<GameEvent, MAX_EVENTS_PER_CATEGORY>& events = category.gameEvents.events;
        category.m_SelectedInstanceId = GameEvent::NO_INSTANCE_ID;
        category.m_SelectedTime = EventClockNow();
        if (events.IsFull())
        {
            // Add needs a free place, so a full list gives up its oldest event.
            events.RemoveAt(events.Begin());
        }
        if (removeSimilar)
        {
            RemoveSimilarEvents(category, event);
        }
        events.Add(event);
        // Runs after the add, so the new event is counted as well and, being last, is the first of
        // its type to be counted.
        ApplyCullLists(category);
    }

    // Removes held events of the same type that share either the orbit body or the focus entity
    // with the new one. It has to run before the new event is added, or that event would match
    // itself.
    void LocalGameEventSystem::RemoveSimilarEvents(CategoryInfo& category, const GameEvent& event)
    {
        // An event that carries a focus action is distinct by that action, so it replaces nothing.
        if (event.focusAction.type != GameEventFocusActionType::Invalid)
        {
            return;
        }
        FixedVector<GameEvent, MAX_EVENTS_PER_CATEGORY>& events = category.gameEvents.events;
        const Entity* throttleEntity = GetEventThrottleEntity(event);
        // Walks backwards because RemoveAt shifts the later events down: the indices still to be
        // visited stay valid.
        for (int i = events.Size() - 1; i >= 0; --i)
        {
            const GameEvent& held = events[i];
            if (held.type == event.type &&
                (GetEventThrottleEntity(held) == throttleEntity || held.focusEntity == event.focusEntity))
            {
                events.RemoveAt(events.Begin() + i);
            }
        }
    }

    // Each list caps its types together, not one by one. The types are counted in list order and
    // each from newest to oldest, so earlier types and newer events win. With maxCount 2, types A
    // then B and events A1 B2 A3 B4, A3 and A1 bring the counter to 2, then B4 and B2 are removed.
    void LocalGameEventSystem::ApplyCullLists(CategoryInfo& category)
    {
        FixedVector<GameEvent, MAX_EVENTS_PER_CATEGORY>& events = category.gameEvents.events;
        for (const GameEventCullList& list : m_CullLists)
        {
            // Unsigned: a list without "maxCount" (all bits set) caps nothing.
            unsigned int counter = 0;
            for (GameEventType::Enum type : list.events)
            {
                for (int i = events.Size() - 1; i >= 0; --i)
                {
                    if (events[i].type != type)
                    {
                        continue;
                    }
                    if (counter >= list.maxCount)
                    {
                        events.RemoveAt(events.Begin() + i);
                    }
                    else
                    {
                        ++counter;
                    }
                }
            }
        }
    }

    // Clears a selection once more than the reset time has passed since it was made. With a reset
    // time of 10 and a selection at 100 it holds at 110 and goes at 111. The caller passes the id
    // and time of either a category or the overall selection.
    void LocalGameEventSystem::ResetIfStale(unsigned int& selectedId, float& selectedTime, float now) const
    {
        if (now - selectedTime > resetSelectedGameEventTime)
        {
            selectedId = GameEvent::NO_INSTANCE_ID;
            selectedTime = now;
        }
    }

    void LocalGameEventSystem::Update()
    {
        // The cleanup runs on every hundredth tick, so an expired event or selection can linger
        // until the next one.
        if (g_TimeSystem.GetGameTimeTick() % 100 != 0)
        {
            return;
        }
        const float now = EventClockNow();
        for (CategoryInfo& category : *m_Categories)
        {
            FixedVector<GameEvent, MAX_EVENTS_PER_CATEGORY>& events = category.gameEvents.events;
            // The list is oldest first, so the loop can stop at the first event that is still
            // young enough.
            while (!events.IsEmpty() && now - events[0].gameTime > removeExpiredGameEventTime)
            {
                events.RemoveAt(events.Begin());
            }
            ResetIfStale(category.m_SelectedInstanceId, category.m_SelectedTime, now);
        }
        ResetIfStale(m_SelectedInstanceId, m_SelectedTime, now);
    }

    // Has to be called while the entity can still answer GetIChildPtr, since its parent is asked
    // for here. Listed events move their focus to the parent, or to null without one, so they stay
    // listed without pointing at the released entity.
    void LocalGameEventSystem::OnEntityReleased(const Entity& entity)
    {
        Entity* parent = nullptr;
        if (const IChild* child = entity.GetIChildPtr())
        {
            parent = child->GetParent();
        }
        for (CategoryInfo& category : *m_Categories)
        {
            for (GameEvent& event : category.gameEvents.events)
            {
                if (event.focusEntity == &entity)
                {
                    event.focusEntity = parent;
                }
                if (event.m_pThrottleEntity == &entity)
                {
                    event.m_pThrottleEntity = nullptr;
                }
            }
        }
        if (m_pLastFocusedEntity == &entity)
        {
            m_pLastFocusedEntity = nullptr;
        }
    }

    // Compares just the last event of each category, which is its newest because events are
    // appended in posting order.
    const GameEvent* LocalGameEventSystem::GetNewestEvent() const
    {
        const GameEvent* newest = nullptr;
        for (const CategoryInfo& category : *m_Categories)
        {
            const FixedVector<GameEvent, MAX_EVENTS_PER_CATEGORY>& events = category.gameEvents.events;
            // Strictly greater: on equal times the lower category stays.
            if (!events.IsEmpty() && (newest == nullptr || events[events.Size() - 1].gameTime > newest->gameTime))
            {
                newest = &events[events.Size() - 1];
            }
        }
        return newest;
    }

    // The pointer leads into the category's list, so it is good only until that list next changes.
    // Null means that nothing is selected or that the selected event has since been removed.
    const GameEvent* LocalGameEventSystem::GetSelectedEvent(GameEventCategory::Enum category) const
    {
        if (!Verify(category >= 0 && category < GameEventCategory::EnumSize))
        {
            return nullptr;
        }
        const CategoryInfo& info = (*m_Categories)[category];
        for (const GameEvent& event : info.gameEvents.events)
        {
            if (event.instanceId == info.m_SelectedInstanceId)
            {
                return &event;
            }
        }
        return nullptr;
    }

    const GameEvent* LocalGameEventSystem::GetSelectedOrNewestEvent(GameEventCategory::Enum category) const
    {
        if (const GameEvent* selected = GetSelectedEvent(category))
        {
            return selected;
        }
        // GetSelectedEvent has already reported a bad category but returns null for it as for
        // "none selected", so the range is checked again before indexing.
        if (category < 0 || category >= GameEventCategory::EnumSize)
        {
            return nullptr;
        }
        const FixedVector<GameEvent, MAX_EVENTS_PER_CATEGORY>& events = (*m_Categories)[category].gameEvents.events;
        return events.IsEmpty() ? nullptr : &events[events.Size() - 1];
    }

    // With start 100, duration 10 and a fade time of 2, the result is 1 up to 108, then 1 - (109 -
    // 108) / 2 = 0.5 at 109 and 0 from 110 on. The clamp covers the times before and after the
    // fade.
    float LocalGameEventSystem::Fade(float start, float duration, float now) const
    {
        // Full until the last fadeGameEventTime seconds, then linear to 0; a
        // zero fade time cuts off at the end.
        if (fadeGameEventTime <= 0.0f)
        {
            return now - start <= duration ? 1.0f : 0.0f;
        }
        const float alpha = 1.0f - (now - (start + duration - fadeGameEventTime)) / fadeGameEventTime;
        return alpha < 0.0f ? 0.0f : alpha > 1.0f ? 1.0f : alpha;
    }

    // Prefers the selected event, then the newest while it is recent. alpha is written only when
    // an event is returned, so callers mustn't read it after null.
    const GameEvent* LocalGameEventSystem::GetDisplayEvent(GameEventCategory::Enum category, float& alpha) const
    {
        const float now = EventClockNow();
        if (const GameEvent* selected = GetSelectedEvent(category))
        {
            // Fading over the reset time brings the event to 0 just as ResetIfStale becomes due to
            // clear the selection.
            alpha = Fade((*m_Categories)[category].m_SelectedTime, resetSelectedGameEventTime, now);
            return selected;
        }
        if (category < 0 || category >= GameEventCategory::EnumSize)
        {
            return nullptr;
        }
        const FixedVector<GameEvent, MAX_EVENTS_PER_CATEGORY>& events = (*m_Categories)[category].gameEvents.events;
        if (events.IsEmpty())
        {
            return nullptr;
        }
        const GameEvent& newest = events[events.Size() - 1];
        // Too old to be shown by itself, but the event stays in the list and can still be selected
        // until Update removes it.
        if (now - newest.gameTime > showNewGameEventTime)
        {
            return nullptr;
        }
        alpha = Fade(newest.gameTime, showNewGameEventTime, now);
        return &newest;
    }

    // Steps the selection to the neighbouring event and focuses its entity. The selection may be
    // an id whose event is gone: comparing ids still finds the neighbour. Null means that nothing
    // was stepped to, either because the list is empty or because a pending action took the
    // entity.
    const GameEvent* LocalGameEventSystem::SelectNextEventInCategory(GameEventCategory::Enum category, bool newer)
    {
        if (!Verify(category >= 0 && category < GameEventCategory::EnumSize))
        {
            return nullptr;
        }
        CategoryInfo& info = (*m_Categories)[category];
        FixedVector<GameEvent, MAX_EVENTS_PER_CATEGORY>& events = info.gameEvents.events;
        // 1. Instance ids grow with posting order; -1 means none selected.
        const unsigned int reference = info.m_SelectedInstanceId;
        const bool hasReference = reference != GameEvent::NO_INSTANCE_ID;
        // Newer looks for the smallest id above the reference, older for the largest below it.
        // With ids 4, 7, 9 and 7 selected that gives 9 or 4. Without a reference newer starts at 4
        // and older at 9.
        GameEvent* next = nullptr;
        for (GameEvent& event : events)
        {
            if (newer)
            {
                if ((!hasReference || event.instanceId > reference) &&
                    (next == nullptr || event.instanceId < next->instanceId))
                {
                    next = &event;
                }
            }
            else if ((!hasReference || event.instanceId < reference) &&
                     (next == nullptr || event.instanceId > next->instanceId))
            {
                next = &event;
            }
        }
        if (next == nullptr && !events.IsEmpty())
        {
            // Past either end the step wraps round: newer than 9 returns to the first event, older
            // than 4 to the last.
            next = newer ? &events[0] : &events[events.Size() - 1];
        }
        // 2. A pending attack or move takes the event's entity as its target.
        const bool modifier = m_pFocusTarget->IsModifierKeyHeld();
        if (!modifier && m_pFocusTarget->IsTargetedActionPending())
        {
            // The target is the event selected now, or the newest, and not the neighbour found
            // above. The selection doesn't move in this case.
            const GameEvent* target = GetSelectedOrNewestEvent(category);
            if (target != nullptr && target->focusEntity != nullptr)
            {
                m_pFocusTarget->SetPendingActionTarget(*target->focusEntity);
                return nullptr;
            }
        }
        // 3.
        if (next == nullptr)
        {
            return nullptr;
        }
        // 4.
        if (!modifier)
        {
            // Without the modifier the event's entity replaces the whole selection. With it, just
            // the entity added by the previous step is taken out, so the player's other selected
            // entities stay.
            m_pFocusTarget->ClearSelectionForEvent();
        }
        else if (m_pLastFocusedEntity != nullptr)
        {
            m_pFocusTarget->RemoveFromSelection(*m_pLastFocusedEntity);
            m_pLastFocusedEntity = nullptr;
        }
        // 5.
        const float now = EventClockNow();
        // Both selections are set: the category's serves the display and the next step, the
        // overall one serves FocusOnSelectedEvent. The shared time makes them go stale together.
        info.m_SelectedInstanceId = next->instanceId;
        info.m_SelectedTime = now;
        m_SelectedInstanceId = next->instanceId;
        m_SelectedTime = now;
        // 6.
        FocusOnEntity(*next);
        m_pLastFocusedEntity = next->focusEntity;
        return next;
    }

    // Centres on what the player has selected, if anything. Otherwise it responds to an event: the
    // overall selected one if it is still listed, else the nearest earlier one.
    void LocalGameEventSystem::FocusOnSelectedEvent()
    {
        if (m_pFocusTarget->HasSelection())
        {
            m_pFocusTarget->CentreOnSelection();
            return;
        }
        const GameEvent* found = nullptr;
        for (const CategoryInfo& category : *m_Categories)
        {
            for (const GameEvent& event : category.gameEvents.events)
            {
                if (event.instanceId == m_SelectedInstanceId)
                {
                    found = &event;
                    break;
                }
            }
            if (found != nullptr)
            {
                break;
            }
        }
        if (found == nullptr)
        {
            // The newest event below the selection (the newest of all
            // without one).
            const bool hasSelection = m_SelectedInstanceId != GameEvent::NO_INSTANCE_ID;
            // With 7 selected but removed and 3, 5 and 9 left over all categories, this picks 5.
            // If nothing lies below the selected id, nothing is found and the call does nothing.
            for (const CategoryInfo& category : *m_Categories)
            {
                for (const GameEvent& event : category.gameEvents.events)
                {
                    if ((!hasSelection || event.instanceId < m_SelectedInstanceId) &&
                        (found == nullptr || event.instanceId > found->instanceId))
                    {
                        found = &event;
                    }
                }
            }
        }
        if (found != nullptr)
        {
            // A copy, because running the focus action may change the lists that found points
            // into, and the event is needed again afterwards.
            const GameEvent event = *found;
            ExecuteFocusAction(event);
            FocusOnEntity(event);
        }
    }

    void LocalGameEventSystem::ExecuteFocusAction(const GameEvent& event)
    {
        if (event.focusAction.type != GameEventFocusActionType::Invalid)
        {
            m_pFocusTarget->ExecuteFocusAction(event.focusAction);
        }
    }

    void LocalGameEventSystem::FocusOnEntity(const GameEvent& event)
    {
        // An entity that is already selected isn't added twice.
        if (event.focusEntity != nullptr && !m_pFocusTarget->IsSelected(*event.focusEntity))
        {
            m_pFocusTarget->AddToSelection(*event.focusEntity);
        }
        // The tutorial is told even when the event has no entity: responding to the event is what
        // counts.
        if (m_pGalaxy != nullptr)
        {
            m_pGalaxy->GetTutorialNotices().NotifyTutorialEvent(GalaxyTutorialEventType::GameEventResponded,
                                                                EntityDefName(), GetLocalPlayerIndex());
        }
    }

    // Takes the owner from the entity itself, with -1 for an entity that has none.
    bool LocalGameEventSystem::IsVisibleAllyEntity(const Entity& entity) const
    {
        const IPlayerOwned* owned = entity.GetIPlayerOwnedPtr();
        return IsVisibleAllyEntity(owned != nullptr ? owned->GetPlayerIndex() : -1, entity);
    }

    // The local player's own entities don't count: the index has to belong to another, friendly
    // player, and the local player has to detect the entity.
    bool LocalGameEventSystem::IsVisibleAllyEntity(int playerIndex, const Entity& entity) const
    {
        const IPlayer* local = GetLocalPlayer();
        return local != nullptr && playerIndex != local->GetPlayerIndex() && local->IsFriendlyPlayer(playerIndex) &&
               local->IsDetected(entity);
    }

    // Sorts the ships one player has at an orbit body into a type for messages. The tests run from
    // narrow to broad and the first match wins, so their order matters: a lone frigate would
    // otherwise fall under the slot limit of step 5.
    PlayerFleetType::Enum LocalGameEventSystem::GetPlayerFleetType(const Entity* orbitBody, int playerIndex) const
    {
        // 1.
        IOrbitBody* body = orbitBody != nullptr ? const_cast<Entity*>(orbitBody)->GetIOrbitBodyPtr() : nullptr;
        if (!VerifyText(body != nullptr, u"orbitBody != NULL && orbitBody->GetIOrbitBodyPtr() != NULL"))
        {
            return PlayerFleetType::Fleet;
        }
        // 2.
        bool own = false;
        if (const IPlayer* local = GetLocalPlayer())
        {
            const IPlayerOwned* owned = orbitBody->GetIPlayerOwnedPtr();
            // This is about the orbit body, not the ships: a group at a body the local player owns
            // or is friendly with is called Defense in steps 5 and 6.
            own = (owned != nullptr && owned->GetPlayerIndex() == local->GetPlayerIndex()) ||
                  local->IsFriendly(orbitBody);
        }
        // 3.
        int capitalShips = 0;
        int frigates = 0;
        float slots = 0.0f;
        // Starts true and is cleared by the first ship that isn't a scout, so it also holds when
        // no ships are counted.
        bool allScouts = true;
        if (const PlayerOrbitBodyInfo* info = body->GetConstPlayerOrbitBodyInfo(playerIndex))
        {
            for (const Entity* ship : info->GetOwnedCapitalShipsAndFrigates())
            {
                if (const ICapitalShip* capitalShip = ship->GetICapitalShipPtr())
                {
                    ++capitalShips;
                    allScouts = false;
                    const ICapitalShipDefinition* def = capitalShip->GetCapitalShipDef();
                    // A ship without a definition is still counted but adds no slots.
                    slots += def != nullptr ? def->slotCount : 0.0f;
                }
                else if (const IFrigate* frigate = ship->GetIFrigatePtr())
                {
                    ++frigates;
                    const IFrigateDefinition* def = frigate->GetFrigateDef();
                    slots += def != nullptr ? def->slotCount : 0.0f;
                    if (def == nullptr || !def->HasRole(FrigateRoleType::Scout))
                    {
                        allScouts = false;
                    }
                }
            }
        }
        // 4.
        if (frigates == 1 && capitalShips == 0)
        {
            return allScouts ? PlayerFleetType::Scout : PlayerFleetType::Ship;
        }
        // 5.
        if (slots < 21.0f && capitalShips == 0)
        {
            // Frigates with 20 slots at a foreign body are ScoutingParty if all are scouts, else
            // Small. At 21 slots, or with a capital ship present, this step is passed over.
            return own ? PlayerFleetType::Defense : allScouts ? PlayerFleetType::ScoutingParty : PlayerFleetType::Small;
        }
        // 6. Huge is never given.
        if (capitalShips == 1 && frigates == 0)
        {
            // One capital ship alone gets its own type whoever owns the body. With a single
            // frigate beside it the group becomes Defense or Large.
            return PlayerFleetType::CapitalShip;
        }
        return own ? PlayerFleetType::Defense : PlayerFleetType::Large;
    }

    const char16_t* PlayerFleetType::GetTextId(int fleetType)
    {
        // The order has to follow the enum. Index 0 belongs to the value -1, hence the shift by
        // one in the lookup, and a new type needs an entry at its own place.
        static constexpr const char16_t* TEXT_IDS[] = {
            u"IDS_GAMEMESSAGE_PLAYERFLEETTYPE_FLEET",       u"IDS_GAMEMESSAGE_PLAYERFLEETTYPE_SCOUT",
            u"IDS_GAMEMESSAGE_PLAYERFLEETTYPE_SHIP",        u"IDS_GAMEMESSAGE_PLAYERFLEETTYPE_SCOUTINGPARTY",
            u"IDS_GAMEMESSAGE_PLAYERFLEETTYPE_CAPITALSHIP", u"IDS_GAMEMESSAGE_PLAYERFLEETTYPE_DEFENSE",
            u"IDS_GAMEMESSAGE_PLAYERFLEETTYPE_SMALL",       u"IDS_GAMEMESSAGE_PLAYERFLEETTYPE_LARGE",
            u"IDS_GAMEMESSAGE_PLAYERFLEETTYPE_HUGE"};
        return fleetType >= Fleet && fleetType <= Huge ? TEXT_IDS[fleetType + 1] : nullptr;
    }

    const char16_t* LocalGameEventSystem::GetFleetTypeText(int fleetType)
    {
        const char16_t* textId = PlayerFleetType::GetTextId(fleetType);
        // A type out of range gives null, not an empty text, so callers need to check.
        return textId != nullptr ? g_StringSystem.GetString(textId) : nullptr;
    }

    // Restoring nextInstanceId with the events keeps new ids above the loaded ones. Selections
    // aren't stored, so they keep whatever they held before.
    void LocalGameEventSystem::Read(Archive& archive)
    {
        archive.ReadUnsignedInt(u"nextInstanceId", nextInstanceId);
        for (int category = 0; category < GameEventCategory::EnumSize; ++category)
        {
            archive.ReadObject(GameEventCategory::ToName(category), (*m_Categories)[category]);
        }
    }

    void LocalGameEventSystem::Write(Archive& archive)
    {
        // Events are per machine: the state machines compare holds none.
        if (!g_IsWritingLocalState)
        {
            // The same fields are written in the same order as below, with a zero id and empty
            // categories, so Read can take either form.
            archive.WriteUnsignedInt(u"nextInstanceId", 0);
            CategoryInfo empty;
            for (int category = 0; category < GameEventCategory::EnumSize; ++category)
            {
                archive.WriteObject(GameEventCategory::ToName(category), empty);
            }
            return;
        }
        archive.WriteUnsignedInt(u"nextInstanceId", nextInstanceId);
        for (int category = 0; category < GameEventCategory::EnumSize; ++category)
        {
            archive.WriteObject(GameEventCategory::ToName(category), (*m_Categories)[category]);
        }
    }
}
