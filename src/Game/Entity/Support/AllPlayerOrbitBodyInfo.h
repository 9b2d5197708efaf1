#pragma once
// Every player's knowledge of one orbit body: one PlayerOrbitBodyInfo per
// player entity of the galaxy, at the player's index. The body's parent part
// hands it every child that enters or leaves; each entry sees it in index
// order. Saved with the body as a sub-object ("orbitBodyInfoCount", then
// that many "orbitBodyInfo" objects; a read first sizes the entries to the
// count, bounded by what the input can hold).

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/DynamicArray.h"
#include "Game/Entity/EntityList.h"
#include "Game/Entity/Support/PlayerOrbitBodyInfo.h"

#include <cstdint>

namespace Kvar
{
    class Entity;

    class AllPlayerOrbitBodyInfo : public Archivable
    {
    public:
        explicit AllPlayerOrbitBodyInfo(Entity* orbitBody) : m_pOrbitBody(orbitBody) {}
        virtual ~AllPlayerOrbitBodyInfo() = default;
        AllPlayerOrbitBodyInfo(const AllPlayerOrbitBodyInfo&) = delete;
        AllPlayerOrbitBodyInfo& operator=(const AllPlayerOrbitBodyInfo&) = delete;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        // One entry per player of the list, entry i for the list's i-th player.
        void Init(const EntityList& players);
        // A read keeps what each entry knew but not whose it is: entry i is
        // the list's i-th player's again (entries beyond the list keep none).
        void SetPlayers(const EntityList& players);
        int Size() const { return m_Infos.Size(); }
        // 0 <= playerIndex < Size(); a bad index is reported and answered
        // with a scratch entry.
        // Inline, as the route searches and the computer players ask it at
        // every step.
        PlayerOrbitBodyInfo& Get(int playerIndex)
        {
            return playerIndex >= 0 && playerIndex < m_Infos.Size() ? m_Infos.GetData()[playerIndex]
                                                                    : ReportBadIndex(playerIndex);
        }
        const PlayerOrbitBodyInfo& Get(int playerIndex) const
        {
            return playerIndex >= 0 && playerIndex < m_Infos.Size() ? m_Infos.GetData()[playerIndex]
                                                                    : ReportBadIndex(playerIndex);
        }
        PlayerOrbitBodyInfo& GetInfo(int playerIndex) { return Get(playerIndex); }
        Entity* GetOrbitBody() const { return m_pOrbitBody; }

        void OnEntityAdded(Entity& child);
        void OnEntityRemoved(Entity& child);
        // After an alliance change: every entry's attackable lists again
        // from every entry's owned children.
        void RebuildAttackableLists();
        uint32_t GetCheckSum() const;

    private:
        PlayerOrbitBodyInfo& ReportBadIndex(int playerIndex) const;

        Entity* m_pOrbitBody;
        DynamicArray<PlayerOrbitBodyInfo> m_Infos;
    };
}
