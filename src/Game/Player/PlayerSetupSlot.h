#pragma once
// One of the ten seats of a game before the galaxy exists: who holds it
// (status and machine), the player's name, race, colour, theme, picture and
// team, and for a computer player its difficulty and style. A slot is a
// value; copying one copies every field, the race names with their cached
// definition indexes.
//
// Saved with the three enumerations as numbers; a value that cannot be read
// comes back as -1.

#include "Engine/Archive/Archivable.h"
#include "Engine/String/FixedString.h"
#include "Game/Entity/EntityDefName.h"
#include "Game/Player/PlayerAIDifficulty.h"
#include "Game/Player/PlayerAIStyle.h"
#include "Game/Player/PlayerSetupSlotStatus.h"

namespace Kvar
{
    class PlayerSetupSlot : public Archivable
    {
    public:
        // The network player ID of a slot that no machine plays.
        static constexpr int INVALID_NETWORK_PLAYER_ID = -1;
        static constexpr int NAME_CAPACITY = 50;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        // Human or AI.
        bool IsInGame() const { return status == PlayerSetupSlotStatus::Human || status == PlayerSetupSlotStatus::AI; }
        // "name Status:status PlayerId:id", for the debug lines.
        FixedString<256> GetDebugText() const;

        bool canBeAvailable = true;
        int status = PlayerSetupSlotStatus::Available;
        // What the slot returns to when its player leaves.
        int defaultAvailableStatus = PlayerSetupSlotStatus::Available;
        int networkPlayerID = INVALID_NETWORK_PLAYER_ID;
        FixedString<NAME_CAPACITY> name;
        EntityDefName actualRace;
        EntityDefName raceIfNotRandom;
        bool isRaceRandom = true;
        bool isReadyToStart = false;
        int colorIndex = 0;
        int themeIndex = 0;
        int pictureIndex = 0;
        // Every reset gives slot i team i; never negative after that.
        int teamIndex = 0;
        int aiDifficulty = PlayerAIDifficulty::Medium;
        int aiStyle = PlayerAIStyle::Random;

    private:
        template <class IO>
        void Transfer(IO& io);
    };
}
