#pragma once
// The header of a saved game, shown in the load lists: whether it is of this
// version, the picture of its scenario, its player count, its game time in
// seconds and its game options. A header of a version this build does not
// read is read no further than its version and stays invalid.

#include "Engine/Archive/Archivable.h"
#include "Engine/String/FixedString.h"
#include "Game/Core/GameOptions.h"

namespace Kvar
{
    class GameSaveInfo : public Archivable
    {
    public:
        static constexpr int VERSION_NUMBER = 23;
        // The oldest version still read: it lacks the records' later keys
        // (Archive::HoldsLaterValue), which then keep their defaults.
        static constexpr int OLDEST_READ_VERSION = 22;

        // The version decides whether anything after it is read.
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        // Set when read.
        bool isValid = false;
        int versionNumber = 0;
        FixedString<256> browsePictureName;
        int playerCount = 0;
        float gameTime = 0.0f;
        GameOptions gameOptions;
    };
}
