#pragma once
// The presentation records of a race definition, each stored as an object
// of the race's file ("debrisData", "shieldData", ...). Keys that are one
// per enumeration value are labelled with the value's name.
//
// The records that hold brush and particle references (hyperspace, HUD
// skin, research screen, game-over window) and the PlayerDataDef that holds
// all ten are not here yet.

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Engine/Render/Color.h"
#include "Engine/Sound/SoundID.h"
#include "Engine/Sound/SoundIDVector.h"
#include "Engine/String/FixedString.h"
#include "Game/Core/GameEventType.h"
#include "Game/Render/PlanetElevatorType.h"

namespace Kvar
{
    class PlayerDebrisData : public Archivable
    {
    public:
        static constexpr int MAX_MESH_NAMES = 10;
        using MeshNames = FixedVector<FixedString<256>, MAX_MESH_NAMES>;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        MeshNames largeMeshNames;
        MeshNames smallMeshNames;
    };

    class PlayerShieldData : public Archivable
    {
    public:
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        // Files always hold the three; zero until read.
        float shieldAbsorbGrowthPerDamage = 0.0f;
        float shieldAbsorbDecayRate = 0.0f;
        float shieldAbsorbBaseMin = 0.0f;
        Color shieldColor{0.0f, 0.0f, 0.0f, 0.0f};
    };

    // One sound per game event type, keyed "GameEventSound:<type name>".
    class PlayerGameEventData : public Archivable
    {
    public:
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        FixedArray<SoundID, GameEventType::EnumSize> sounds;
    };

    // One mesh name per elevator type, keyed "elevatorMeshName:<type name>".
    class PlayerPlanetElevatorData : public Archivable
    {
    public:
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        FixedArray<FixedString<256>, PlanetElevatorType::EnumSize> meshNames;
    };

    // Three lists told apart by their count keys; all three use the item
    // key "musicTheme".
    class PlayerMusicThemeData : public Archivable
    {
    public:
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        SoundIDVector musicThemes;
        SoundIDVector scareThemes;
        SoundIDVector announcements;
    };

    class PlayerAINameData : public Archivable
    {
    public:
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        DynamicVector<FixedString<256>, 1> names;
    };

    // How this race's computer players regard another race, found by that
    // race's name key.
    class RaceRelationsModifier : public Archivable
    {
    public:
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        FixedString<256> raceRelationsModRace;
        float raceRelationsModMin = 0.0f;
        float raceRelationsModMax = 0.0f;
    };
}
