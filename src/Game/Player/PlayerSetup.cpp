/*
 * Holds the table of player slots a game is started from and decides who may change what in it. A
 * set-up method for a given kind of game begins with Reset, then fills, closes or opens slots. In
 * a network game a wish to change a slot is handed to the transport by RequestSlotChange.
 * SendSlotChange checks it against the edit rules and passes the accepted slot on, and
 * OnSlotChanged stores a settled slot and repairs the colours around it. Reset gives each slot a
 * colour of its own, and later code swaps colours instead of overwriting them. Random choices come
 * from one shared deterministic stream, so the number and order of draws are part of the
 * behaviour.
 */
#include "Game/Player/PlayerSetup.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/String/String.h"
#include "Engine/Window/PlainFileName.h"
#include "Game/Entity/Interfaces/IPlayerDef.h"
#include "Game/Player/LocalPlayerSetupTransport.h"
#include "Game/Player/PlayerRaceCatalog.h"
#include "Game/Player/PlayerSetupScenario.h"

#include <algorithm>

namespace Kvar
{
    namespace
    {
        // The stream is shared through the core, and each draw moves it on. Adding, dropping or
        // reordering a draw here changes what later callers get from the same starting state.
        RandomStream& Stream() { return g_Core.GetDeterministicRandomStream(); }

        // The integer part of scale times a unit draw, at most limit.
        int ScaledDraw(int scale, int limit)
        {
            // With a scale of 100 and a draw of 0.125 the product 12.5 is cut to 12. The cap
            // matters at the top end: a product that reaches 100 is brought down to a limit of 99,
            // so the result stays usable as an index.
            return std::min(static_cast<int>(static_cast<float>(scale) * Stream().NextUnit()), limit);
        }

        // Friend slots count as open only when the caller permits them. Human, AI and Closed slots
        // are not open in either case.
        bool IsOpen(int status, bool allowFriendSlots)
        {
            return status == PlayerSetupSlotStatus::Available ||
                   (allowFriendSlots && status == PlayerSetupSlotStatus::AvailableForFriend);
        }

        bool IsSkirmishNetworkType(int type)
        {
            return type == PlayerSetupType::MultiPlayerLANHostSkirmish ||
                   type == PlayerSetupType::MultiPlayerLANClientSkirmish ||
                   type == PlayerSetupType::MultiPlayerOrvixHostSkirmish ||
                   type == PlayerSetupType::MultiPlayerOrvixClientSkirmish;
        }

        bool IsHostType(int type)
        {
            // The numbering of the types carries meaning: an odd number up to
            // MultiPlayerOrvixHostMatch is a host, and the number after it is taken as the
            // matching client by OnHostSetupType and IsRequestAllowed. The unset type -1 falls
            // outside the range. A new type has to keep this pairing.
            return type >= 0 && type <= PlayerSetupType::MultiPlayerOrvixHostMatch && type % 2 == 1;
        }

        template <class IO>
        void NumberFromMinusOne(IO& io, const char16_t* key, int& value)
        {
            // The value travels as unsigned, so -1 is written as 0xFFFFFFFF and converts back to
            // -1. Reading starts from that same pattern, so if the reader leaves the variable
            // untouched the result is -1, the unset value.
            unsigned int stored = IO::IS_READING ? 0xFFFFFFFFu : static_cast<unsigned int>(value);
            io.UnsignedInt(key, stored);
            // Writing must leave the member alone, so the assignment back is compiled only for a
            // reading IO.
            if constexpr (IO::IS_READING)
            {
                value = static_cast<int>(stored);
            }
        }

        bool SameRace(const EntityDefName& a, const EntityDefName& b)
        {
            return String::IsEqual(a.GetText(), b.GetText());
        }

        // The caller picks the lower bound: 1 for a value used as a divisor, 0 where zero is
        // acceptable. It must not exceed MAX_HOST_TICK_FREQUENCY, since std::clamp needs ordered
        // bounds.
        int ClampFrequency(int value, int minimum)
        {
            return std::clamp(value, minimum, PlayerSetup::MAX_HOST_TICK_FREQUENCY);
        }
    }

    // The transport starts as the local one, so the methods can use m_pTransport without a null
    // check. Slot colours, races and teams are not dealt here; that is the work of Reset.
    PlayerSetup::PlayerSetup()
        : m_pTransport(&LocalPlayerSetupTransport::Get())
    {
    }

    // One body serves Read and Write, which keeps keys and order the same in both directions. The
    // scenario value and the saved game name are not archived, so Read leaves those two members as
    // they were.
    template <class IO>
    void PlayerSetup::Transfer(IO& io)
    {
        NumberFromMinusOne(io, u"type", m_Type);
        io.Counted(u"slotCount", u"slot", m_Slots);
        NumberFromMinusOne(io, u"gameType", m_GameType);
    }

    void PlayerSetup::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void PlayerSetup::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    // A bad index is reported and answered with slot 0, so the reference is valid but is not the
    // slot asked for. An index of -1, for example, edits slot 0 if the caller writes through the
    // result.
    PlayerSetupSlot& PlayerSetup::GetSlot(int slotIndex)
    {
        return m_Slots[VerifyText(slotIndex >= 0 && slotIndex < SLOT_COUNT, u"i < MAX_SIZE") ? slotIndex : 0];
    }

    const PlayerSetupSlot& PlayerSetup::GetSlot(int slotIndex) const
    {
        return m_Slots[VerifyText(slotIndex >= 0 && slotIndex < SLOT_COUNT, u"i < MAX_SIZE") ? slotIndex : 0];
    }

    bool PlayerSetup::IsHost() const { return IsHostType(m_Type); }

    // Brings the setup back to an unset type with open slots, a random race for each, distinct
    // colours and one team per slot. The slots are reset before the colours are dealt, and both
    // steps draw from the shared stream, so swapping them would change the outcome.
    void PlayerSetup::Reset(int defaultAvailableStatus)
    {
        // This check only reports. A status that is not an available one is still stored in the
        // slots below.
        VerifyText(PlayerSetupSlotStatus::IsAvailable(defaultAvailableStatus),
                   u"PlayerSetupSlotStatus::IsAvailable(defaultAvailableSlotStatus)");
        m_Type = -1;
        m_GameType = -1;
        m_ScenarioValue = 0;
        m_SavedGameName.Clear();
        for (PlayerSetupSlot& slot : m_Slots)
        {
            ResetSlot(slot, defaultAvailableStatus);
        }
        // The colours not yet dealt. Each one drawn is taken out, so no two slots receive the
        // same, which AssignColor and OnSlotChanged rely on when they look for the one holder of a
        // colour.
        FixedVector<int, SLOT_COUNT> colors;
        for (int color = 0; color < SLOT_COUNT; ++color)
        {
            colors.Add(color);
        }
        for (int i = 0; i < SLOT_COUNT; ++i)
        {
            // If the list holds 0, 1, 2, 3 and the draw is 0.5, position 2 is picked and 0, 1, 3
            // remain. The next draw of 0.5 gives 1.5, cut to position 1, which is colour 1.
            const int at = ScaledDraw(colors.Size(), colors.Size() - 1);
            m_Slots[i].colorIndex = colors[at];
            colors.RemoveAt(colors.begin() + at);
            // Each slot starts on a team of its own. ApplyScenario may put several slots on one
            // team afterwards.
            m_Slots[i].teamIndex = i;
        }
    }

    void PlayerSetup::ResetSlot(PlayerSetupSlot& slot, int defaultAvailableStatus)
    {
        slot.canBeAvailable = true;
        // The slot opens as Available whatever default was passed. The default is only remembered,
        // and OnNetworkPlayerDisconnected returns the slot to it when its player goes.
        slot.status = PlayerSetupSlotStatus::Available;
        slot.defaultAvailableStatus = defaultAvailableStatus;
        slot.networkPlayerID = PlayerSetupSlot::INVALID_NETWORK_PLAYER_ID;
        PlayerRaceCatalog::RaceList races;
        PlayerRaceCatalog::Get().GetSelectableRaces(races);
        // The race is random, yet the first selectable one is kept as raceIfNotRandom so that
        // there is a definite race to fall back on. With no selectable race an empty name goes in,
        // and SetSlotRace reports the empty list.
        SetSlotRace(slot, races.IsEmpty() ? EntityDefName() : races[0], true);
        slot.aiDifficulty = GetDefaultAIDifficulty();
        slot.aiStyle = GetDefaultAIStyle();
        // Both indexes lie in 0 to 99 without regard to how many entries the race's group has.
        // ChooseRandomEntry wraps such values by the group's size before it compares them.
        slot.themeIndex = ScaledDraw(100, 99);
        slot.pictureIndex = ScaledDraw(100, 99);
    }

    // Keeps the three race fields in step. A fixed race fills both raceIfNotRandom and actualRace;
    // for a random one the given race is only remembered, and actualRace is drawn at once from the
    // selectable races.
    void PlayerSetup::SetSlotRace(PlayerSetupSlot& slot, const EntityDefName& race, bool isRandom)
    {
        slot.isRaceRandom = isRandom;
        slot.raceIfNotRandom = race;
        if (!isRandom)
        {
            slot.actualRace = race;
            return;
        }
        PlayerRaceCatalog::RaceList races;
        PlayerRaceCatalog::Get().GetSelectableRaces(races);
        // An empty list would leave nothing to draw from, so the slot gets an empty race name and
        // the stream is not advanced.
        if (!VerifyText(races.Size() > 0, u"players.Size() > 0"))
        {
            slot.actualRace = EntityDefName();
            return;
        }
        slot.actualRace = races[Stream().RandomIndex(races.Size())];
    }

    // Seats a player without a network identity: the ID is cleared, so a slot for a network player
    // needs it set afterwards. A null name becomes an empty one, and a long name is cut to the
    // slot's capacity. Colour, race and team stay as they are.
    void PlayerSetup::SetSlotHuman(PlayerSetupSlot& slot, const char16_t* name, int themeIndex, int pictureIndex)
    {
        slot.status = PlayerSetupSlotStatus::Human;
        slot.networkPlayerID = PlayerSetupSlot::INVALID_NETWORK_PLAYER_ID;
        slot.name.SetTruncated(name != nullptr ? name : u"");
        slot.themeIndex = themeIndex;
        slot.pictureIndex = pictureIndex;
    }

    void PlayerSetup::ApplyScenario(const PlayerSetupScenario& scenario, int status)
    {
        m_ScenarioValue = scenario.value;
        // Everything is closed first, so that after the loop at the end only the leading slots
        // wanted by the scenario are open, whatever their status was before.
        for (PlayerSetupSlot& slot : m_Slots)
        {
            slot.canBeAvailable = false;
            slot.status = PlayerSetupSlotStatus::Closed;
        }
        if (scenario.isScenarioFile)
        {
            // The count comes from the scenario, so it is capped before it indexes teamIndexes.
            // The writes to m_Slots also need MAX_TEAM_ENTRIES to be no larger than SLOT_COUNT.
            const int teams = std::min(scenario.playerCount, int(PlayerSetupScenario::MAX_TEAM_ENTRIES));
            for (int i = 0; i < teams; ++i)
            {
                // A team of -1 means that the scenario names none, and the slot keeps the one it
                // has. A value outside the range is reported and also leaves the slot's team
                // unchanged.
                const int team = scenario.teamIndexes[i];
                if (team < -1 || team > SLOT_COUNT - 1)
                {
                    ReportFormattedError(u"Scenario teamIndex is out of range. Must be between -1 and %d.\n",
                                         SLOT_COUNT - 1);
                }
                else if (team != -1)
                {
                    m_Slots[i].teamIndex = team;
                }
            }
        }
        // At least one slot is opened even for a player count of 0, so slot 0 is open after this
        // call. A count above SLOT_COUNT opens them all.
        const int open = std::clamp(scenario.playerCount, 1, int(SLOT_COUNT));
        for (int i = 0; i < open; ++i)
        {
            m_Slots[i].canBeAvailable = true;
            m_Slots[i].status = status;
        }
    }

    // The order matters: Reset wipes the type and the slots, ApplyScenario then overwrites each
    // status, and the seats for the human and the computer come last so that neither step undoes
    // them.
    void PlayerSetup::SetUpTutorial(const PlayerSetupScenario& scenario, const char16_t* playerName)
    {
        Reset(PlayerSetupSlotStatus::Available);
        m_Type = PlayerSetupType::SinglePlayerTutorial;
        ApplyScenario(scenario, PlayerSetupSlotStatus::Available);
        SetSlotHuman(m_Slots[0], playerName, 1, 0);
        const EntityDefName race(u"PlayerTech");
        m_Slots[0].isRaceRandom = false;
        m_Slots[0].raceIfNotRandom = race;
        m_Slots[0].actualRace = race;
        // Slot 0 is the only Human at this point, so no other Human can hold colour 0 and the
        // request cannot be refused. The slot that had colour 0 gets the old colour of slot 0.
        AssignColor(0, 0);
        // The opponent's seat is filled directly, also when the scenario opened only one slot.
        m_Slots[1].status = PlayerSetupSlotStatus::AI;
    }

    void PlayerSetup::SetUpSinglePlayerSkirmish(const PlayerSetupScenario& scenario, const char16_t* playerName,
                                                int themeIndex, int pictureIndex, int colorIndex)
    {
        Reset(PlayerSetupSlotStatus::Available);
        m_Type = PlayerSetupType::SinglePlayerSkirmish;
        // Has to come before the players are placed: the human's seat depends on the teams and
        // open slots set here, and slots closed here are not turned into computers.
        ApplyScenario(scenario, PlayerSetupSlotStatus::Available);
        PlaceLocalPlayerAmongComputers(playerName, themeIndex, pictureIndex, colorIndex);
    }

    void PlayerSetup::SetUpRandomizerPreview(const char16_t* playerName, int themeIndex, int pictureIndex,
                                             int colorIndex)
    {
        Reset(PlayerSetupSlotStatus::Available);
        m_Type = PlayerSetupType::GalaxyRandomizerPreview;
        // No scenario is applied, so the slots are still open from Reset, and each one the human
        // does not take becomes a computer.
        PlaceLocalPlayerAmongComputers(playerName, themeIndex, pictureIndex, colorIndex);
    }

    void PlayerSetup::PlaceLocalPlayerAmongComputers(const char16_t* playerName, int themeIndex, int pictureIndex,
                                                     int colorIndex)
    {
        // The human is seated before the loop below, which turns the remaining open slots into
        // computers and would leave no seat free.
        const int human = FindSlotForJoiningPlayer(true);
        if (human != -1)
        {
            SetSlotHuman(m_Slots[human], playerName, themeIndex, pictureIndex);
            AssignColor(human, colorIndex);
        }
        for (int i = 0; i < SLOT_COUNT; ++i)
        {
            if (PlayerSetupSlotStatus::IsAvailable(m_Slots[i].status))
            {
                // The slots are filled one at a time. The theme and picture draws look at the
                // slots in the game at that moment, so each new computer tries to avoid what the
                // earlier ones show.
                m_Slots[i].status = PlayerSetupSlotStatus::AI;
                m_Slots[i].themeIndex = ChooseRandomTheme(i);
                m_Slots[i].pictureIndex = ChooseRandomPicture(i);
            }
        }
    }

    // Takes over the whole slot table and the type from the header. Callers therefore set their
    // own m_Type after this call, not before. The saved game name and the transport are not
    // copied.
    void PlayerSetup::ReadHeader(const PlayerSetup& header)
    {
        m_Type = header.m_Type;
        m_Slots = header.m_Slots;
        m_GameType = header.m_GameType;
        m_ScenarioValue = header.m_ScenarioValue;
    }

    void PlayerSetup::SetUpSinglePlayerSavedGame(const PlayerSetup& header, const char16_t* localPlayerName)
    {
        Reset(PlayerSetupSlotStatus::Available);
        ReadHeader(header);
        m_Type = PlayerSetupType::SinglePlayerLoadSavedGame;
        // Looks for the seat this player had in the saved game. The first Human slot with the name
        // wins, as the loop stops once local is set.
        int local = -1;
        for (int i = 0; i < SLOT_COUNT && local == -1; ++i)
        {
            if (m_Slots[i].status == PlayerSetupSlotStatus::Human && m_Slots[i].name == localPlayerName)
            {
                local = i;
            }
        }
        // With no Human of that name, slot 0 is given to the local player, and the other slots
        // stay as the header has them.
        if (local == -1)
        {
            m_Slots[0].status = PlayerSetupSlotStatus::Human;
            return;
        }
        for (int i = 0; i < SLOT_COUNT; ++i)
        {
            // Without a client connection IsLocalSlot treats each Human slot as local, so the
            // other Humans of the saved game are handed to the computer to leave a single local
            // player.
            if (i != local && m_Slots[i].status == PlayerSetupSlotStatus::Human)
            {
                m_Slots[i].status = PlayerSetupSlotStatus::AI;
            }
            else if (m_Slots[i].status == PlayerSetupSlotStatus::Closed)
            {
                m_Slots[i].canBeAvailable = false;
            }
        }
    }

    // Reopens the seats of a saved game for people to join. The header is read after Reset, as it
    // replaces the slots, and the host type is set after that, as the header brings its own.
    void PlayerSetup::SetUpHostSavedGame(int type, const PlayerSetup& header, const char16_t* savedGameName,
                                         int oldHumanSlotStatus)
    {
        VerifyText(type == PlayerSetupType::MultiPlayerLANHostLoadSavedGame ||
                       type == PlayerSetupType::MultiPlayerOrvixHostLoadSavedGame,
                   u"playerSetupType == PlayerSetupType::MultiPlayerLANHostLoadSavedGame || playerSetupType == "
                   u"PlayerSetupType::MultiPlayerOrvixHostLoadSavedGame");
        Reset(oldHumanSlotStatus);
        ReadHeader(header);
        m_Type = type;
        m_SavedGameName = savedGameName != nullptr ? savedGameName : u"";
        // The IDs in the header belong to the session in which the game was saved. Left in place,
        // one could match a player of the present session in GetSlotIndexOfNetworkPlayer.
        ClearNetworkPlayers();
        for (PlayerSetupSlot& slot : m_Slots)
        {
            slot.isReadyToStart = false;
            if (slot.status == PlayerSetupSlotStatus::Human)
            {
                // The seat opens again but keeps its name, so FindSlotByName can lead a returning
                // player back to the same slot. AI and Closed slots are left as saved.
                slot.status = oldHumanSlotStatus;
            }
        }
    }

    // Gives the first slot with the ID, or -1. Vacant and computer slots hold
    // INVALID_NETWORK_PLAYER_ID, so searching for that value can find one of them; callers that
    // mean a real player have to rule it out.
    int PlayerSetup::GetSlotIndexOfNetworkPlayer(int networkPlayerID) const
    {
        for (int i = 0; i < SLOT_COUNT; ++i)
        {
            if (m_Slots[i].networkPlayerID == networkPlayerID)
            {
                return i;
            }
        }
        return -1;
    }

    // The pointer leads into this setup's own table, so edits through it take effect at once, and
    // it must not outlive the setup. It is null when no slot has the ID.
    PlayerSetupSlot* PlayerSetup::GetSlotOfNetworkPlayer(int networkPlayerID)
    {
        const int index = GetSlotIndexOfNetworkPlayer(networkPlayerID);
        return index != -1 ? &m_Slots[index] : nullptr;
    }

    // Compares addresses, not contents: the slot must be an element of this table, and a copy of
    // one gives -1.
    int PlayerSetup::GetSlotIndex(const PlayerSetupSlot* slot) const
    {
        for (int i = 0; i < SLOT_COUNT; ++i)
        {
            if (&m_Slots[i] == slot)
            {
                return i;
            }
        }
        return -1;
    }

    // With a client connection the network ID decides. Without one there are no IDs to compare, so
    // any Human slot counts as local, and GetLocalSlotIndex returns the first of them.
    bool PlayerSetup::IsLocalSlot(const PlayerSetupSlot& slot) const
    {
        if (m_pTransport->IsClientConnected())
        {
            return slot.networkPlayerID == m_pTransport->GetLocalNetworkPlayerID();
        }
        return slot.status == PlayerSetupSlotStatus::Human;
    }

    int PlayerSetup::GetLocalSlotIndex() const
    {
        for (int i = 0; i < SLOT_COUNT; ++i)
        {
            if (IsLocalSlot(m_Slots[i]))
            {
                return i;
            }
        }
        return -1;
    }

    // Matches open slots only, which works because a slot keeps its name when its player leaves or
    // when a saved game is reopened. A name on an occupied slot is not a match.
    int PlayerSetup::FindSlotByName(const char16_t* name, bool allowFriendSlots) const
    {
        for (int i = 0; i < SLOT_COUNT; ++i)
        {
            if (IsOpen(m_Slots[i].status, allowFriendSlots) && m_Slots[i].name == name)
            {
                return i;
            }
        }
        return -1;
    }

    // Picks a seat on the team with the most open slots, which helps to even out the teams as
    // players arrive. If the open slots belong to teams 0, 1, 1 and 2, team 1 has two, and its
    // lowest open slot is returned.
    int PlayerSetup::FindSlotForJoiningPlayer(bool allowFriendSlots) const
    {
        int openPerTeam[SLOT_COUNT] = {};
        for (const PlayerSetupSlot& slot : m_Slots)
        {
            // The range check keeps a slot with an odd team number from indexing outside the
            // array. Such a slot is not counted and cannot be chosen either.
            if (IsOpen(slot.status, allowFriendSlots) && slot.teamIndex >= 0 && slot.teamIndex < SLOT_COUNT)
            {
                ++openPerTeam[slot.teamIndex];
            }
        }
        int bestTeam = 0;
        for (int team = 1; team < SLOT_COUNT; ++team)
        {
            // The strict comparison lets the lower team win a tie. With no open slot team 0 stays
            // the best, and the search below then finds nothing and gives -1.
            if (openPerTeam[team] > openPerTeam[bestTeam])
            {
                bestTeam = team;
            }
        }
        for (int i = 0; i < SLOT_COUNT; ++i)
        {
            if (IsOpen(m_Slots[i].status, allowFriendSlots) && m_Slots[i].teamIndex == bestTeam)
            {
                return i;
            }
        }
        return -1;
    }

    // Gives a slot a colour by swapping, so that no colour is held twice or lost. If slot 2 has
    // colour 5 and wants colour 1 from a computer in slot 4, slot 4 ends with 5 and slot 2 with 1.
    // A colour held by a Human, or by no slot, changes nothing, and the caller is not told.
    void PlayerSetup::AssignColor(int slotIndex, int colorIndex)
    {
        if (!VerifyText(slotIndex >= 0 && slotIndex < SLOT_COUNT, u"i < MAX_SIZE"))
        {
            return;
        }
        for (PlayerSetupSlot& holder : m_Slots)
        {
            if (holder.colorIndex == colorIndex)
            {
                if (holder.status != PlayerSetupSlotStatus::Human)
                {
                    // The holder takes the old colour before the next line overwrites it.
                    holder.colorIndex = m_Slots[slotIndex].colorIndex;
                    m_Slots[slotIndex].colorIndex = colorIndex;
                }
                return;
            }
        }
    }

    int PlayerSetup::ChooseRandomTheme(int slotIndex) const { return ChooseRandomEntry(slotIndex, false); }

    int PlayerSetup::ChooseRandomPicture(int slotIndex) const { return ChooseRandomEntry(slotIndex, true); }

    // Picks at random an entry of the race's theme or picture group that no other slot in the game
    // uses. If there is no usable group, or every entry is taken, it returns a plain draw from 0
    // to 100 instead. The method is const but advances the shared stream.
    int PlayerSetup::ChooseRandomEntry(int slotIndex, bool isPicture) const
    {
        // Drawn up front on each call, needed or not, so one draw is spent in every case. A second
        // is spent only when there are candidates to pick from.
        const int fallback = ScaledDraw(101, 100);
        if (!VerifyText(slotIndex >= 0 && slotIndex < SLOT_COUNT, u"i < MAX_SIZE"))
        {
            return fallback;
        }
        const PlayerRaceCatalog& catalog = PlayerRaceCatalog::Get();
        const IPlayerDef* race = catalog.FindRace(m_Slots[slotIndex].actualRace);
        if (!VerifyText(race != nullptr, u"raceRef != 0"))
        {
            return fallback;
        }
        const int count = isPicture ? catalog.GetPictureCount(race->playerPictureGroupName.Get())
                                    : catalog.GetThemeCount(race->playerThemeGroupName.Get());
        // A missing group, with count -1, is reported, while an empty one is passed over quietly.
        // Both must leave here, as the count is a divisor below.
        if (!VerifyText(count != -1, isPicture ? u"pictureGroupIndex != -1" : u"themeGroupIndex != -1") || count <= 0)
        {
            return fallback;
        }
        // The indexes the other slots in the game use, each at most once;
        // the candidates are all the others, and the draw picks the k-th.
        FixedVector<int, SLOT_COUNT> used;
        for (int other = 0; other < SLOT_COUNT; ++other)
        {
            const PlayerSetupSlot& slot = m_Slots[other];
            if (other != slotIndex && slot.IsInGame())
            {
                const int index = isPicture ? slot.pictureIndex : slot.themeIndex;
                // Stored indexes may lie beyond the group, so they are wrapped to the entry they
                // stand for. With a count of 5, 103 becomes 3. The remainder takes the sign of its
                // left side, so -3 stays -3 and needs the count added to become 2.
                const int wrapped = index % count;
                used.AddUnique(wrapped < 0 ? wrapped + count : wrapped);
            }
        }
        // The subtraction is exact because the used indexes are distinct and each lies between 0
        // and count - 1.
        const int candidateCount = count - used.Size();
        if (candidateCount <= 0)
        {
            return fallback;
        }
        int remaining = Stream().RandomIndex(candidateCount);
        for (int j = 0; j < count; ++j)
        {
            bool isUsed = false;
            for (int index : used)
            {
                isUsed = isUsed || index == j;
            }
            // With 5 entries, 1 and 3 used and a draw of 1, entry 0 lowers remaining to 0, entry 1
            // is skipped without touching it, and entry 2 is returned. The test for used must come
            // first, or used entries would be counted too.
            if (!isUsed && remaining-- == 0)
            {
                return j;
            }
        }
        return fallback;
    }

    // Counts distinct teams among the slots in the game: teams 0, 0 and 3 make two. A team number
    // out of range is not counted.
    int PlayerSetup::CountTeams() const
    {
        bool isTeamUsed[SLOT_COUNT] = {};
        int teams = 0;
        for (const PlayerSetupSlot& slot : m_Slots)
        {
            if (slot.IsInGame() && slot.teamIndex >= 0 && slot.teamIndex < SLOT_COUNT && !isTeamUsed[slot.teamIndex])
            {
                isTeamUsed[slot.teamIndex] = true;
                ++teams;
            }
        }
        return teams;
    }

    bool PlayerSetup::CanStartGame() const
    {
        int inGame = 0;
        int humans = 0;
        // Starts as true and only Human slots can clear it, so computers are never waited for.
        bool isAllReady = true;
        for (const PlayerSetupSlot& slot : m_Slots)
        {
            inGame += slot.IsInGame() ? 1 : 0;
            if (slot.status == PlayerSetupSlotStatus::Human)
            {
                ++humans;
                isAllReady = isAllReady && slot.isReadyToStart;
            }
        }
        switch (m_Type)
        {
        case PlayerSetupType::SinglePlayerTutorial:
        case PlayerSetupType::GalaxyRandomizerPreview:
            return true;
        case PlayerSetupType::SinglePlayerSkirmish:
        case PlayerSetupType::SinglePlayerLoadSavedGame:
        case PlayerSetupType::SinglePlayerPlayRecording:
            return inGame >= 1;
        case PlayerSetupType::MultiPlayerLANHostSkirmish:
        case PlayerSetupType::MultiPlayerLANHostLoadSavedGame:
        case PlayerSetupType::MultiPlayerOrvixHostSkirmish:
        case PlayerSetupType::MultiPlayerOrvixHostLoadSavedGame:
            // Network hosts need all Humans ready and at least two slots in the game. Client types
            // fall to the default, so a client cannot start a game by this test.
            return isAllReady && inGame >= 2;
        case PlayerSetupType::MultiPlayerOrvixHostMatch:
            // A match wants exactly the number of Humans its game type asks for; neither readiness
            // nor computers count here.
            return humans == m_pTransport->GetMatchPlayerCount(m_GameType);
        default:
            return false;
        }
    }

    void PlayerSetup::CloseOpenSlots()
    {
        for (PlayerSetupSlot& slot : m_Slots)
        {
            // canBeAvailable is left alone, so a slot closed here still counts as usable in the
            // edit rules.
            if (PlayerSetupSlotStatus::IsAvailable(slot.status))
            {
                slot.status = PlayerSetupSlotStatus::Closed;
            }
        }
    }

    void PlayerSetup::ClearNetworkPlayers()
    {
        for (PlayerSetupSlot& slot : m_Slots)
        {
            slot.networkPlayerID = PlayerSetupSlot::INVALID_NETWORK_PLAYER_ID;
        }
    }

    // Tallies the slots by status for the lobby. The flags are passed through without being read
    // here, and Closed slots appear in none of the counts.
    PlayerSetupGameInfo PlayerSetup::GetGameInfo(bool firstFlag, bool secondFlag) const
    {
        PlayerSetupGameInfo info;
        info.firstFlag = firstFlag;
        info.secondFlag = secondFlag;
        for (const PlayerSetupSlot& slot : m_Slots)
        {
            info.humanCount += slot.status == PlayerSetupSlotStatus::Human ? 1 : 0;
            info.aiCount += slot.status == PlayerSetupSlotStatus::AI ? 1 : 0;
            info.availableCount += slot.status == PlayerSetupSlotStatus::Available ? 1 : 0;
            info.availableForFriendCount += slot.status == PlayerSetupSlotStatus::AvailableForFriend ? 1 : 0;
        }
        return info;
    }

    PlayerSlotEditRules PlayerSetup::GetSlotEditRules(int slotIndex) const
    {
        if (!VerifyText(slotIndex >= 0 && slotIndex < SLOT_COUNT, u"i < MAX_SIZE"))
        {
            return PlayerSlotEditRules{};
        }
        return ComputeEditRules(m_Slots[slotIndex], m_Type, IsLocalSlot(m_Slots[slotIndex]));
    }

    // Answers what could be edited if the slot had the content of asSlot, without storing that
    // content first.
    PlayerSlotEditRules PlayerSetup::GetSlotEditRules(int slotIndex, const PlayerSetupSlot& asSlot) const
    {
        if (!VerifyText(slotIndex >= 0 && slotIndex < SLOT_COUNT, u"i < MAX_SIZE"))
        {
            return PlayerSlotEditRules{};
        }
        // Whose slot it is stays the slot's own, whatever the content.
        return ComputeEditRules(asSlot, m_Type, IsLocalSlot(m_Slots[slotIndex]));
    }

    // Each case grants what its type allows on top of a default-made set of rules, and the steps
    // after the switch trim and complete the result. IsRequestAllowed judges network requests by
    // the same rules, so a right granted here is also one the host will accept.
    PlayerSlotEditRules PlayerSetup::ComputeEditRules(const PlayerSetupSlot& slot, int type, bool isLocal) const
    {
        using Status = PlayerSetupSlotStatus;
        PlayerSlotEditRules rules;
        rules.usable = slot.canBeAvailable;
        if (!rules.usable)
        {
            // A slot the scenario has closed for good gets the default rules, with nothing granted
            // by the code below.
            return rules;
        }
        const bool isHuman = slot.status == Status::Human;
        const bool isAI = slot.status == Status::AI;
        const bool isReady = slot.isReadyToStart;
        auto allowEdits = [&rules](bool allowed) {
            rules.mayChangeRace = allowed;
            rules.mayChangeTeam = allowed;
            rules.mayChangeColorAndTheme = allowed;
        };
        switch (type)
        {
        case PlayerSetupType::SinglePlayerSkirmish:
            rules.showsPlayer = slot.IsInGame();
            allowEdits(true);
            rules.mayChangeStatus = !isLocal;
            rules.statuses.Add(Status::Closed);
            rules.statuses.Add(Status::AI);
            break;
        case PlayerSetupType::SinglePlayerLoadSavedGame:
            rules.showsPlayer = slot.IsInGame();
            // A seat that was Closed in the saved game cannot be opened. Choosing Human for
            // another seat moves the player there, as OnSlotChanged then turns the other seats
            // into computers.
            rules.mayChangeStatus = !isLocal && slot.status != Status::Closed;
            rules.statuses.Add(Status::Human);
            rules.statuses.Add(Status::AI);
            break;
        case PlayerSetupType::MultiPlayerLANHostSkirmish:
        case PlayerSetupType::MultiPlayerOrvixHostSkirmish:
            rules.showsPlayer = slot.IsInGame();
            rules.isHuman = isHuman;
            rules.mayToggleReady = isLocal;
            // Being ready locks the slot: its player has to withdraw that before changing race,
            // team or look. The host may also edit computer slots, but not those of other people.
            allowEdits(!isReady && (isLocal || isAI));
            rules.mayChangeStatus = !isLocal;
            rules.statuses.Add(Status::AI);
            rules.statuses.Add(Status::Closed);
            rules.statuses.Add(Status::Available);
            if (type == PlayerSetupType::MultiPlayerOrvixHostSkirmish)
            {
                rules.statuses.Add(Status::AvailableForFriend);
            }
            break;
        case PlayerSetupType::MultiPlayerLANClientSkirmish:
        case PlayerSetupType::MultiPlayerOrvixClientSkirmish:
            rules.showsPlayer = slot.IsInGame();
            rules.isHuman = isHuman;
            rules.mayToggleReady = isLocal;
            allowEdits(!isReady && isLocal);
            break;
        // allowEdits is not called for saved games, as race, team and colour come from the save.
        // The host can still decide who fills a seat.
        case PlayerSetupType::MultiPlayerLANHostLoadSavedGame:
        case PlayerSetupType::MultiPlayerOrvixHostLoadSavedGame:
            rules.showsPlayer = slot.status != Status::Closed;
            rules.isHuman = isHuman;
            rules.mayToggleReady = isLocal;
            rules.mayChangeStatus = !isLocal && slot.status != Status::Closed;
            rules.statuses.Add(Status::AI);
            rules.statuses.Add(Status::Available);
            if (type == PlayerSetupType::MultiPlayerOrvixHostLoadSavedGame)
            {
                rules.statuses.Add(Status::AvailableForFriend);
            }
            break;
        case PlayerSetupType::MultiPlayerLANClientLoadSavedGame:
        case PlayerSetupType::MultiPlayerOrvixClientLoadSavedGame:
            rules.showsPlayer = slot.status != Status::Closed;
            rules.isHuman = isHuman;
            rules.mayToggleReady = isLocal;
            break;
        default:
            break;
        }
        if (!rules.mayChangeStatus)
        {
            // The cases list the statuses without regard to whose slot it is, so the list is
            // emptied here when the status may not be changed.
            rules.statuses.Clear();
        }
        if (rules.mayChangeColorAndTheme)
        {
            // The offered colours are those AssignColor could swap for, held by slots that are not
            // Human. A Human's own colour is therefore not in the list, and IsRequestAllowed
            // accepts an unchanged colour separately.
            for (const PlayerSetupSlot& other : m_Slots)
            {
                if (other.status != Status::Human)
                {
                    rules.colors.Add(other.colorIndex);
                }
            }
            // With no colour to offer, the right to change the theme goes too, as one flag covers
            // both.
            rules.mayChangeColorAndTheme = !rules.colors.IsEmpty();
        }
        if (isAI)
        {
            rules.showsDifficulty = true;
            rules.showsStyle = true;
            // Follows the right to change the status, so a client sees a computer's difficulty and
            // style but cannot edit them.
            rules.mayChangeDifficulty = rules.mayChangeStatus;
            rules.mayChangeStyle = rules.mayChangeStatus;
        }
        if (isHuman)
        {
            rules.showsLobbyInfo = m_pTransport->IsLobbyClientConnected();
        }
        return rules;
    }

    // Seats a newcomer on the host, first in an open slot with the same name, otherwise on the
    // team with the most room, and then sends out the whole setup. With no open slot it reports
    // and leaves the table unchanged.
    void PlayerSetup::PlaceJoiningPlayer(const char16_t* name, int networkPlayerID, bool allowFriendSlots,
                                         int themeIndex, int pictureIndex, int colorIndex)
    {
        int slotIndex = FindSlotByName(name, allowFriendSlots);
        if (slotIndex == -1)
        {
            slotIndex = FindSlotForJoiningPlayer(allowFriendSlots);
        }
        if (!VerifyText(slotIndex != -1, u"slotIndex != -1"))
        {
            return;
        }
        // Ignores case, so names that differ only in capitals count as the same.
        auto isHumanName = [this](const char16_t* candidate) {
            for (const PlayerSetupSlot& slot : m_Slots)
            {
                if (slot.status == PlayerSetupSlotStatus::Human && String::IsEqualNoCase(slot.name.Get(), candidate))
                {
                    return true;
                }
            }
            return false;
        };
        FixedString<PlayerSetupSlot::NAME_CAPACITY> uniqueName;
        uniqueName.SetTruncated(name != nullptr ? name : u"");
        // Tries numbers until no Human has the name. If Ann is taken, Ann0 is tried, then Ann1.
        // The slot being filled is still open here, so its own old name does not clash.
        for (int counter = 0; isHumanName(uniqueName.Get()); ++counter)
        {
            FixedString<16> suffix;
            String::Format(suffix, u"%d", counter);
            // Room is kept for the number, so the name is shortened and not the suffix. Under a
            // limit of 15, a suffix of 12 leaves 13 characters of the name.
            const int copyNameLength = MAX_UNIQUE_NAME_LENGTH - suffix.GetLength();
            if (!VerifyText(copyNameLength > 0, u"copyNameLength > 0"))
            {
                break;
            }
            FixedString<PlayerSetupSlot::NAME_CAPACITY> cut;
            // Cuts from the name as given, not from the last attempt, or the numbers would pile up
            // as in Ann01.
            String::CopySubString(0, cut, copyNameLength, name);
            String::Format(uniqueName, u"%s%s", cut.Get(), suffix.Get());
        }
        PlayerSetupSlot& slot = m_Slots[slotIndex];
        slot.status = PlayerSetupSlotStatus::Human;
        slot.name = uniqueName;
        slot.networkPlayerID = networkPlayerID;
        // In a skirmish the newcomer brings a look of their own. For other types the slot keeps
        // the one it has, such as that of the saved game.
        if (IsSkirmishNetworkType(m_Type))
        {
            slot.themeIndex = themeIndex;
            slot.pictureIndex = pictureIndex;
            // If another Human holds the wished colour, the slot keeps the colour it already had.
            AssignColor(slotIndex, colorIndex);
        }
        VerifyText(IsHost(), u"IsHost()");
        BroadcastSetupType();
        // Every slot is sent, not just the new one: the newcomer needs the full table, and the
        // colour swap may have changed a second slot.
        for (int i = 0; i < SLOT_COUNT; ++i)
        {
            // SendSlot is handed this setup as well, so it gets a copy that stays unchanged should
            // the table be written to during the call.
            const PlayerSetupSlot copy = m_Slots[i];
            m_pTransport->SendSlot(*this, i, copy);
        }
    }

    // Tells the other machines what is being set up, along with the program details and settings
    // that OnHostSetupType compares and applies. On a machine that is not the host it does
    // nothing.
    void PlayerSetup::BroadcastSetupType()
    {
        if (!IsHost())
        {
            return;
        }
        m_pTransport->SendGalaxyCreationInfo(*this, m_ScenarioValue);
        HostExeInfo info;
        info.exeStats = m_pTransport->GetLocalExeStats();
        info.savedGameName = m_SavedGameName;
        info.settings = m_pTransport->GetLocalHostSettings();
        m_pTransport->SendHostSetupType(*this, m_Type, info);
        m_pTransport->UpdateLobbyStatus(GetGameInfo(false, false));
    }

    void PlayerSetup::OnNetworkPlayerDisconnected(int networkPlayerID)
    {
        const int slotIndex = GetSlotIndexOfNetworkPlayer(networkPlayerID);
        // The invalid ID is ruled out as well, since the search would match a slot that has no
        // network player and reopen it.
        if (slotIndex == -1 || networkPlayerID == PlayerSetupSlot::INVALID_NETWORK_PLAYER_ID)
        {
            return;
        }
        // The change is made on a copy and handed to the transport, not written to the table here.
        // The name stays in the slot, so the same player can find the seat again on return.
        PlayerSetupSlot slot = m_Slots[slotIndex];
        slot.networkPlayerID = PlayerSetupSlot::INVALID_NETWORK_PLAYER_ID;
        slot.status = slot.defaultAvailableStatus;
        slot.isReadyToStart = false;
        m_pTransport->SendSlot(*this, slotIndex, slot);
        m_pTransport->UpdateLobbyStatus(GetGameInfo(false, false));
    }

    // Checks a request field by field against what the sender may edit in the current slot. One
    // forbidden or invalid change refuses the whole request. accepted is filled in along the way
    // and is meaningful only when the result is true. The slot index must already be in range.
    bool PlayerSetup::IsRequestAllowed(int senderNetworkPlayerID, int slotIndex, const PlayerSetupSlot& requested,
                                       PlayerSetupSlot& accepted) const
    {
        using Status = PlayerSetupSlotStatus;
        const PlayerSetupSlot& current = m_Slots[slotIndex];
        const bool isFromHost = senderNetworkPlayerID == m_pTransport->GetLocalNetworkPlayerID();
        // A slot without a network player holds the invalid ID, so a sender with that ID must not
        // pass as its holder.
        const bool isHolder = senderNetworkPlayerID != PlayerSetupSlot::INVALID_NETWORK_PLAYER_ID &&
                              current.status == Status::Human && current.networkPlayerID == senderNetworkPlayerID;
        if (!isFromHost && !isHolder)
        {
            return false;
        }
        // A client sees the slot as its client type does, and its own slot as local.
        const int viewType = isFromHost || !IsHostType(m_Type) ? m_Type : m_Type + 1;
        // The rules come from the slot as it is now, not as requested. One request can therefore
        // change the race and become ready, but one that withdraws ready and changes the race is
        // refused, because the slot still counts as ready.
        const PlayerSlotEditRules rules =
            isFromHost ? GetSlotEditRules(slotIndex) : ComputeEditRules(current, viewType, true);
        accepted = current;
        bool isAllowed = true;
        auto take = [&isAllowed](bool isChanged, bool isGranted, bool isValid) {
            // An unchanged field passes even if the sender may not edit it, so a request can carry
            // the full slot. Once a change has failed, isAllowed stays false.
            isAllowed = isAllowed && (!isChanged || (isGranted && isValid));
            return isChanged && isGranted && isValid;
        };
        const bool isRaceChanged = requested.isRaceRandom != current.isRaceRandom ||
                                   !SameRace(requested.actualRace, current.actualRace) ||
                                   !SameRace(requested.raceIfNotRandom, current.raceIfNotRandom);
        const PlayerRaceCatalog& catalog = PlayerRaceCatalog::Get();
        // The race must exist in the catalogue. If it is not marked random, both race fields have
        // to name the same one, as SetSlotRace leaves them.
        const bool isRaceValid = catalog.FindRace(requested.actualRace) != nullptr &&
                                 (requested.isRaceRandom || SameRace(requested.actualRace, requested.raceIfNotRandom));
        if (take(isRaceChanged, rules.mayChangeRace, isRaceValid))
        {
            accepted.actualRace = requested.actualRace;
            accepted.raceIfNotRandom = requested.raceIfNotRandom;
            accepted.isRaceRandom = requested.isRaceRandom;
        }
        if (take(requested.teamIndex != current.teamIndex, rules.mayChangeTeam,
                 requested.teamIndex >= 0 && requested.teamIndex < SLOT_COUNT))
        {
            accepted.teamIndex = requested.teamIndex;
        }
        const bool isLookChanged = requested.colorIndex != current.colorIndex ||
                                   requested.themeIndex != current.themeIndex ||
                                   requested.pictureIndex != current.pictureIndex;
        // A colour held by a Human is not to be had, as with AssignColor.
        bool isColorFree = requested.colorIndex == current.colorIndex;
        for (int color : rules.colors)
        {
            isColorFree = isColorFree || color == requested.colorIndex;
        }
        const bool isLookValid = isColorFree && requested.themeIndex >= 0 && requested.pictureIndex >= 0;
        if (take(isLookChanged, rules.mayChangeColorAndTheme, isLookValid))
        {
            accepted.colorIndex = requested.colorIndex;
            accepted.themeIndex = requested.themeIndex;
            accepted.pictureIndex = requested.pictureIndex;
        }
        // Only the host may change a status, whatever the rules say for the slot's holder.
        if (take(requested.status != current.status, isFromHost && rules.mayChangeStatus,
                 rules.AllowsStatus(requested.status)))
        {
            accepted.status = requested.status;
        }
        if (take(requested.isReadyToStart != current.isReadyToStart, rules.mayToggleReady, true))
        {
            accepted.isReadyToStart = requested.isReadyToStart;
        }
        // Difficulty and style belong to a computer slot, also one the same request makes.
        const bool isAIAfter = accepted.status == Status::AI;
        const bool mayChangeAI = isAIAfter && isFromHost && rules.mayChangeStatus;
        if (take(requested.aiDifficulty != current.aiDifficulty, mayChangeAI,
                 requested.aiDifficulty >= 0 && requested.aiDifficulty < PlayerAIDifficulty::EnumSize))
        {
            accepted.aiDifficulty = requested.aiDifficulty;
        }
        if (take(requested.aiStyle != current.aiStyle, mayChangeAI,
                 requested.aiStyle >= 0 && requested.aiStyle < PlayerAIStyle::EnumSize))
        {
            accepted.aiStyle = requested.aiStyle;
        }
        // Who holds the slot, its name and its availability are the host's alone.
        const bool isIdentityChanged = requested.networkPlayerID != current.networkPlayerID ||
                                       requested.canBeAvailable != current.canBeAvailable ||
                                       requested.defaultAvailableStatus != current.defaultAvailableStatus ||
                                       !(requested.name == current.name.Get());
        return isAllowed && !isIdentityChanged;
    }

    void PlayerSetup::SendSlotChange(int senderNetworkPlayerID, int slotIndex, const PlayerSetupSlot& requested)
    {
        PlayerSetupSlot accepted;
        const bool isValidIndex = slotIndex >= 0 && slotIndex < SLOT_COUNT;
        // The machine need not be a host type when the transport is not networked, so local games
        // pass and are checked like the rest.
        if (!IsHost() && m_Type != -1 && m_pTransport->IsNetworked())
        {
            ReportFormattedError(u"A setup slot request reached a machine that is not the host.\n");
            return;
        }
        // The index is tested first, because IsRequestAllowed uses it on the table without a
        // check.
        if (!isValidIndex || !IsRequestAllowed(senderNetworkPlayerID, slotIndex, requested, accepted))
        {
            ReportFormattedError(u"Refused the change of setup slot %d requested by network player %d.\n", slotIndex,
                                 senderNetworkPlayerID);
            return;
        }
        m_pTransport->SendSlot(*this, slotIndex, accepted);
    }

    // Nothing is checked or changed in the table here; the index and the rights are tested in
    // SendSlotChange.
    void PlayerSetup::RequestSlotChange(int slotIndex, const PlayerSetupSlot& slot)
    {
        m_pTransport->RequestSlot(*this, slotIndex, slot);
    }

    void PlayerSetup::OnSlotChanged(int slotIndex, const PlayerSetupSlot& slot)
    {
        if (!VerifyText(slotIndex >= 0 && slotIndex < SLOT_COUNT, u"i < MAX_SIZE"))
        {
            return;
        }
        KVAR_DEBUG_PRINT(u"OnChangePlayerSetupSlotCommand: %d = %s\n", slotIndex, slot.GetDebugText().Get());
        // The host has already settled the colour: the slot takes it and its
        // local holder takes the slot's old one, even a Human holder, so that
        // a copy whose colours differ from the host's still ends as the
        // host's once every slot has been sent.
        const int localColor = m_Slots[slotIndex].colorIndex;
        const int oldStatus = m_Slots[slotIndex].status;
        m_Slots[slotIndex] = slot;
        for (int i = 0; i < SLOT_COUNT; ++i)
        {
            if (i != slotIndex && m_Slots[i].colorIndex == slot.colorIndex)
            {
                m_Slots[i].colorIndex = localColor;
                // Colours are distinct across the slots, so there is one other holder at most.
                break;
            }
        }
        // A single-player saved game has one human seat. When a slot becomes Human, the other
        // seats that are not Closed go to the computer, which is how the player changes seats.
        if (m_Type == PlayerSetupType::SinglePlayerLoadSavedGame && slot.status == PlayerSetupSlotStatus::Human)
        {
            for (int i = 0; i < SLOT_COUNT; ++i)
            {
                if (i != slotIndex && m_Slots[i].status != PlayerSetupSlotStatus::Closed)
                {
                    m_Slots[i].status = PlayerSetupSlotStatus::AI;
                }
            }
        }
        // The lobby service counts players by status: only a change of it is news.
        if (slot.status != oldStatus)
        {
            m_pTransport->UpdateLobbyStatus(GetGameInfo(false, false));
        }
    }

    void PlayerSetup::OnHostSetupType(int hostType, const HostExeInfo& hostInfo)
    {
        // Equal types mean that this machine is the host itself. A client holds the number after
        // the host's, so it goes on and repeats the checks at each broadcast.
        if (m_Type == hostType)
        {
            return;
        }
        switch (hostType)
        {
        case PlayerSetupType::MultiPlayerLANHostSkirmish:
        case PlayerSetupType::MultiPlayerLANHostLoadSavedGame:
        case PlayerSetupType::MultiPlayerOrvixHostSkirmish:
        case PlayerSetupType::MultiPlayerOrvixHostLoadSavedGame:
        case PlayerSetupType::MultiPlayerOrvixHostMatch:
            // The client type directly follows its host type in the numbering, which each host
            // type listed above relies on.
            m_Type = hostType + 1;
            break;
        default:
            VerifyText(false, u"false");
            break;
        }
        const ExeStats local = m_pTransport->GetLocalExeStats();
        const ExeStats& host = hostInfo.exeStats;
        // Settings are taken over only when both programs match in full. Otherwise the code below
        // looks for the difference to show.
        if (local == host)
        {
            // The name comes from another machine: only a plain file name may become a path here.
            const char16_t* savedGame = hostInfo.savedGameName.Get();
            // The name is tested before the lookup, so a name with a path in it is not searched
            // for on disk. An empty name means that no saved game is involved.
            if (!hostInfo.savedGameName.IsEmpty() &&
                (!IsPlainFileName(savedGame) || !m_pTransport->DoesSavedGameExist(savedGame)))
            {
                m_pTransport->ShowMessage(NETWORK_ERROR_TITLE, u"IDS_NETWORKERROR_SAVEDGAMENOTFOUND",
                                          hostInfo.savedGameName.Get(), nullptr);
                m_pTransport->LeaveGame();
                return;
            }
            // A frequency divides tick counts: the host's value is kept within bounds.
            HostSettings settings = hostInfo.settings;
            // A frequency of 0 from the host becomes 1 here, while the snapshot frequency below
            // may stay 0.
            settings.calculateCheckSumTickFrequency = ClampFrequency(settings.calculateCheckSumTickFrequency, 1);
            settings.autoSaveTickFrequency = ClampFrequency(settings.autoSaveTickFrequency, 1);
            settings.saveCheckSumSnapShotsInGameTickFrequency =
                ClampFrequency(settings.saveCheckSumSnapShotsInGameTickFrequency, 0);
            settings.calculateCheckSumDetail =
                std::clamp(settings.calculateCheckSumDetail, 0, PlayerSetup::MAX_HOST_CHECKSUM_DETAIL);
            m_pTransport->ApplyHostSettings(settings);
            return;
        }
        const char16_t* text = nullptr;
        const char16_t* argument0 = nullptr;
        const char16_t* argument1 = nullptr;
        // Only the first difference found is shown, from the broadest to the finest: a different
        // version would usually bring different checksums along, and naming those would say less.
        if (!(local.versionLabel == host.versionLabel))
        {
            text = u"IDS_NETWORKERROR_GAMEVERSIONDIFFERFROMHOST";
        }
        else if (local.exeCheckSum != host.exeCheckSum)
        {
            text = u"IDS_NETWORKERROR_EXEDIFFERFROMHOST";
        }
        else if (!(local.modName == host.modName))
        {
            // The names differ at this point, so at most one is empty, and that tells which side
            // runs without a mod. The arguments name the mod or mods concerned and stay null for
            // the other messages.
            if (host.modName.IsEmpty())
            {
                text = u"IDS_NETWORKERROR_HOSTISNOTRUNNINGMOD";
                argument0 = local.modName.Get();
            }
            else if (local.modName.IsEmpty())
            {
                text = u"IDS_NETWORKERROR_HOSTISRUNNINGMOD";
                argument0 = host.modName.Get();
            }
            else
            {
                text = u"IDS_NETWORKERROR_MODNAMEDIFFERSFROMHOST";
                argument0 = local.modName.Get();
                argument1 = host.modName.Get();
            }
        }
        else if (local.modCheckSum != host.modCheckSum)
        {
            text = u"IDS_NETWORKERROR_MODCHECKSUMDIFFERSFROMHOST";
        }
        else if (local.meshCheckSum != host.meshCheckSum)
        {
            text = u"IDS_NETWORKERROR_MESHESDIFFERFROMHOST";
        }
        else
        {
            // Reached when the comparison of the whole found a difference that none of the single
            // tests above explains.
            text = u"IDS_NETWORKERROR_GAMEINFODIFFERFROMHOST";
        }
        m_pTransport->ShowMessage(NETWORK_ERROR_TITLE, text, argument0, argument1);
    }
}
