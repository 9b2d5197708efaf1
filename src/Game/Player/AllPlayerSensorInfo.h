#pragma once
// A computer player's summary of the other players as its own player has
// seen them: per player the planets it is believed to own and whether it has
// been met, and the star around which the player gathers most of its own
// capital ships and frigates. The computer part sizes it once when the
// galaxy is made (Init), refreshes it at the start of each of its updates
// (Update), saves it as "allPlayerSensorInfo" and adds its checksum. The
// orbit-body knowledge marks a player met (SetDiscovered) whenever the owner
// explores or detects that player's body; a summary never initialised (a
// player without a running computer part) takes no marks.

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/DynamicArray.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Game/Entity/EntityList.h"

#include <cstdint>

namespace Kvar
{
    class Entity;
    class Galaxy;

    class PlayerSensorInfo : public Archivable
    {
    public:
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        unsigned int ownedPlanetCount = 0;
        bool isDiscovered = false;

    private:
        template <class IO>
        void Transfer(IO& io);
    };

    class AllPlayerSensorInfo : public Archivable
    {
    public:
        static constexpr int MAX_NORMAL_PLAYER_COUNT = 10;
        using PlayerIndexList = FixedVector<int, MAX_NORMAL_PLAYER_COUNT>;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        // Once, with the galaxy's player entities.
        void Init(const EntityList& allPlayers);
        // playerIndex: the owning player.
        void Update(const Galaxy& galaxy, int playerIndex);
        // The other normal players met, still in the game and not beaten,
        // in index order. Alliances do not matter.
        void GetDiscoveredEnemyPlayers(const Galaxy& galaxy, int playerIndex, PlayerIndexList& out) const;
        void SetDiscovered(int playerIndex);
        uint32_t GetCheckSum() const;

        int Size() const { return m_Infos.Size(); }
        // 0 <= playerIndex < Size(); a bad index is reported and answered
        // with a scratch entry.
        const PlayerSensorInfo& Get(int playerIndex) const;
        Entity* GetStarWithMostShips() const { return m_pStarWithMostShips; }

    private:
        PlayerSensorInfo& Entry(int playerIndex);

        DynamicArray<PlayerSensorInfo> m_Infos;
        Entity* m_pStarWithMostShips = nullptr;
    };
}
