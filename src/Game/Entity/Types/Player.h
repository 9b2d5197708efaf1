#pragma once
// The player entity: a shell around IPlayer, which holds all of a player's
// state. Its saved state and checksum are the player's; its sync-log line is
// "Player Checksum: <sum>".

#include "Game/Entity/Entity.h"
#include "Game/Entity/Interfaces/IArchive.h"
#include "Game/Entity/Interfaces/ICheckSum.h"
#include "Game/Player/IPlayer.h"

namespace Kvar
{
    class PlayerDef;

    class Player final : public Entity, public IArchive, public ICheckSum, public IPlayer
    {
    public:
        explicit Player(PlayerDef& def);
        ~Player() override;
        KVAR_ENTITY_ACCESSORS(IArchive)
        KVAR_ENTITY_ACCESSORS(ICheckSum)
        KVAR_ENTITY_ACCESSORS(IPlayer)

        void Load(Archive& archive) override { IPlayer::Read(archive); }
        void Save(Archive& archive) override { IPlayer::Write(archive); }
        uint32_t GetCheckSum() const override { return IPlayer::GetCheckSum(); }
        void WriteCheckSumText() const override;

        IPlayerDef* GetPlayerDef() const override { return m_pRace; }
        // A loaded player definition of that name.
        bool ChangeRace(const EntityDefName& race) override;

    private:
        IPlayerDef* m_pRace;
    };
}
