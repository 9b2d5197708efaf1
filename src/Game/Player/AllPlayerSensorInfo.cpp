/*
 * Sums up what one player knows of the others: how many planets each is last known to own, who has
 * been discovered, and which star has the most of the player's ships around it. Update recomputes
 * the counts and the star from the per-body records, while discovery is set separately through
 * SetDiscovered and survives each update. Entry guards access by index for Get, Update and
 * SetDiscovered.
 */
#include "Game/Player/AllPlayerSensorInfo.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Debug/Verify.h"
#include "Game/Core/GalaxyGame.h"
#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IChild.h"
#include "Game/Entity/Interfaces/IOrbitBody.h"
#include "Game/Entity/Support/AllPlayerOrbitBodyInfo.h"
#include "Game/Entity/Support/ArchivableEntityPtr.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/Player/IPlayer.h"
#include "Game/Player/PlayerSetup.h"
#include "Game/Player/PlayerSetupSlot.h"

namespace Kvar
{
    namespace
    {
        // The player's knowledge of a body; NULL for a body without it.
        PlayerOrbitBodyInfo* InfoOf(Entity* body, int playerIndex)
        {
            IOrbitBody* orbitBody = body != nullptr ? body->GetIOrbitBodyPtr() : nullptr;
            AllPlayerOrbitBodyInfo* all = orbitBody != nullptr ? orbitBody->GetAllPlayerOrbitBodyInfo() : nullptr;
            // Get requires an index within its size, so one outside it is turned into a null here,
            // which callers treat as nothing known.
            if (all == nullptr || playerIndex < 0 || playerIndex >= all->Size())
            {
                return nullptr;
            }
            return &all->Get(playerIndex);
        }

        // Takes the place of an entry when an index is out of range. It is not part of m_Infos, so
        // it is neither saved nor counted in the checksum.
        PlayerSensorInfo& Scratch()
        {
            static PlayerSensorInfo scratch;
            return scratch;
        }
    }

    template <class IO>
    void PlayerSensorInfo::Transfer(IO& io)
    {
        io.UnsignedInt(u"ownedPlanetCount", ownedPlanetCount);
        io.Bool(u"isDiscovered", isDiscovered);
    }

    void PlayerSensorInfo::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void PlayerSensorInfo::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    // Meant to run once on an empty summary; a second call is reported and leaves the existing
    // entries as they are.
    void AllPlayerSensorInfo::Init(const EntityList& allPlayers)
    {
        if (!VerifyText(m_Infos.Size() == 0, u"info.Size() == 0"))
        {
            return;
        }
        // Fewer players than the normal slots is a broken galaxy; the
        // summary still covers exactly the players there are, and every
        // reader stays within them.
        VerifyText(allPlayers.Size() >= MAX_NORMAL_PLAYER_COUNT, u"allPlayers.Size() >= MaxNormalPlayerCount");
        m_Infos.SetSize(allPlayers.Size());
    }

    // Works in a fixed order: reset the counts, add up over the planets, then pick the star. Star
    // totals are kept in the player's own record of each star, so they must be zeroed first or
    // every call would add to the last one.
    void AllPlayerSensorInfo::Update(const Galaxy& galaxy, int playerIndex)
    {
        for (PlayerSensorInfo& info : m_Infos)
        {
            info.ownedPlanetCount = 0;
        }
        const EntityList* stars = galaxy.GetStarEntities();
        const EntityList* planets = galaxy.GetPlanetEntities();
        if (stars != nullptr)
        {
            for (Entity* star : *stars)
            {
                if (PlayerOrbitBodyInfo* info = InfoOf(star, playerIndex))
                {
                    info->SetStarShipCount(0);
                }
            }
        }
        if (planets != nullptr)
        {
            for (Entity* planet : *planets)
            {
                const PlayerOrbitBodyInfo* info = InfoOf(planet, playerIndex);
                if (info == nullptr)
                {
                    continue;
                }
                const int owner = info->GetLastDetectedPlayerOwnerIndex();
                // An owner of -1 means none was detected, and it has to be skipped before Entry,
                // which would report it as a bad index.
                if (owner != -1)
                {
                    ++Entry(owner).ownedPlanetCount;
                }
                const IChild* child = planet->GetIChildPtr();
                Entity* star = child != nullptr ? child->GetStar() : nullptr;
                // The owner has already been counted at this point, so a planet without a star is
                // missing only from the star totals.
                if (!VerifyText(star != nullptr, u"star != 0"))
                {
                    continue;
                }
                if (PlayerOrbitBodyInfo* starInfo = InfoOf(star, playerIndex))
                {
                    // With planets holding 3 and 5 of the player's capital ships and frigates
                    // around one star, that star's total comes to 8.
                    starInfo->AddStarShipCount(unsigned(info->GetOwnedCapitalShipsAndFrigates().Size()));
                }
            }
        }
        m_pStarWithMostShips = nullptr;
        unsigned int most = 0;
        if (stars != nullptr)
        {
            for (Entity* star : *stars)
            {
                const PlayerOrbitBodyInfo* info = InfoOf(star, playerIndex);
                // The comparison is strict, so the earlier star wins a tie and a star without
                // ships is never chosen. Totals of 0, 4, 4 and 2 pick the second star; all zeros
                // leave the pointer null.
                if (info != nullptr && info->GetStarShipCount() > most)
                {
                    most = info->GetStarShipCount();
                    m_pStarWithMostShips = star;
                }
            }
        }
    }

    // Replaces the contents of out with the indexes, in ascending order, of other players who are
    // in the game, discovered and not yet beaten. The same index is used for the setup slot, the
    // summary entry and the galaxy's player.
    void AllPlayerSensorInfo::GetDiscoveredEnemyPlayers(const Galaxy& galaxy, int playerIndex,
                                                        PlayerIndexList& out) const
    {
        out.Clear();
        const PlayerSetup* setup = galaxy.GetGame().GetPlayerSetup();
        // Indexes past the summary (a galaxy of fewer players) have no entry.
        const int count = m_Infos.Size() < MAX_NORMAL_PLAYER_COUNT ? m_Infos.Size() : MAX_NORMAL_PLAYER_COUNT;
        for (int i = 0; i < count; ++i)
        {
            // Without a player setup every index is skipped and the list stays empty.
            if (i == playerIndex || setup == nullptr || !setup->GetSlot(i).IsInGame() || !m_Infos[i].isDiscovered)
            {
                continue;
            }
            const Entity* player = galaxy.GetPlayer(i);
            const IPlayer* iPlayer = player != nullptr ? player->GetIPlayerPtr() : nullptr;
            if (iPlayer != nullptr && iPlayer->GetVictoryStatus() != IPlayer::VICTORY_LOST)
            {
                out.Add(i);
            }
        }
    }

    void AllPlayerSensorInfo::SetDiscovered(int playerIndex)
    {
        // A summary that has not been filled yet ignores the call quietly. Once it has entries, a
        // bad index is reported by Entry and the flag lands in the scratch entry.
        if (m_Infos.Size() == 0)
        {
            return;
        }
        Entry(playerIndex).isDiscovered = true;
    }

    // Two players, one discovered with 3 planets and one undiscovered with 2, give 4 + 2; a chosen
    // star with ID 10 brings the sum to 16. Without a star nothing is added for it.
    uint32_t AllPlayerSensorInfo::GetCheckSum() const
    {
        uint32_t sum = 0;
        for (const PlayerSensorInfo& info : m_Infos)
        {
            sum += (info.isDiscovered ? 1u : 0u) + info.ownedPlanetCount;
        }
        return sum + (m_pStarWithMostShips != nullptr ? uint32_t(m_pStarWithMostShips->GetEntityID()) : 0u);
    }

    const PlayerSensorInfo& AllPlayerSensorInfo::Get(int playerIndex) const
    {
        // The cast lets both access paths share one range check. Entry changes no member itself,
        // and the result goes out as const again.
        return const_cast<AllPlayerSensorInfo*>(this)->Entry(playerIndex);
    }

    PlayerSensorInfo& AllPlayerSensorInfo::Entry(int playerIndex)
    {
        // The checks run in this order so that a negative index is reported once and never reaches
        // the size check.
        if (!VerifyText(playerIndex >= 0, u"i >= 0") || !VerifyText(playerIndex < m_Infos.Size(), u"i < size"))
        {
            return Scratch();
        }
        return m_Infos[playerIndex];
    }

    // Must take the entries and then the star in the same order as Write. The entry count comes
    // from the archive, not from Init.
    void AllPlayerSensorInfo::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.Counted(u"playerCount", u"playerSensorInfo", m_Infos);
        TransferEntityPtr(io, u"starWithMostShips", m_pStarWithMostShips);
    }

    void AllPlayerSensorInfo::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        io.Counted(u"playerCount", u"playerSensorInfo", m_Infos);
        TransferEntityPtr(io, u"starWithMostShips", m_pStarWithMostShips);
    }
}
