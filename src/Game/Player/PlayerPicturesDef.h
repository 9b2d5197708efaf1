#pragma once
// "PlayerPicturesDef.playerPicturesDef": the default picture group.
// Read-only: nothing writes it.

#include "Engine/Archive/Archivable.h"
#include "Engine/String/FixedString.h"

namespace Kvar
{
    class PlayerPicturesDef : public Archivable
    {
    public:
        void Read(Archive& archive) override;
        // Not supported: reported, nothing written.
        void Write(Archive& archive) override;

        FixedString<256> defaultPlayerPictureGroupName;
    };
}
