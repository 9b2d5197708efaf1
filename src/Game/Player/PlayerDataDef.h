#pragma once
// The presentation records of a race definition, each stored as an object
// of the race's file ("debrisData", "shieldData", ...). Keys that are one
// per enumeration value are labelled with the value's name.
//

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/Render/Color.h"
#include "Engine/Sound/SoundID.h"
#include "Engine/Sound/SoundIDVector.h"
#include "Engine/String/FixedString.h"
#include "Engine/Window/BrushRef.h"
#include "Game/Core/GameEventType.h"
#include "Game/HUD/HUDSkinBrushID.h"
#include "Game/Render/Particle/ParticleSimulationDefinitionRef.h"
#include "Game/Render/PlanetElevatorType.h"
#include "Game/Research/ResearchField.h"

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

    class PlayerHyperspaceData : public Archivable
    {
    public:
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        ParticleSimulationDefinitionRef chargeUpEffectName;
        ParticleSimulationDefinitionRef chargeUpEffectNameBetweenStars;
        ParticleSimulationDefinitionRef chargeUpEffectNameDestabilized;
        SoundID chargeUpEffectSoundID;
        ParticleSimulationDefinitionRef travelEffectName;
        ParticleSimulationDefinitionRef travelEffectNameBetweenStars;
        ParticleSimulationDefinitionRef travelEffectNameDestabilized;
        SoundID travelEffectSoundID;
        ParticleSimulationDefinitionRef exitEffectName;
        SoundID exitEffectSoundID;
        // Files always hold the five; zero until read.
        float baseHyperspaceSpeed = 0.0f;
        float hyperspaceSpeedBetweenStarsMultiplier = 0.0f;
        float hyperspaceSpeedToFriendlyOrbitBodiesMultiplier = 0.0f;
        float baseHyperspaceAntiMatterCost = 0.0f;
        float baseHyperspaceChargeUpTime = 0.0f;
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

    // The race's HUD skin: a load-screen brush, at most ten fleet icons and
    // one brush per HUDSkinBrushID, keyed by the ID's name. The fleet icons
    // come before the skin brushes in files, though declared after them.
    class PlayerHUDSkinData : public Archivable
    {
    public:
        static constexpr int MAX_FLEET_ICONS = 10;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        LoadOnDemandBrushRef loadScreenCharacterBrush;
        FixedArray<BrushRef, HUDSkinBrushID::EnumSize> skinBrushes;
        FixedVector<BrushRef, MAX_FLEET_ICONS> fleetIcons;
    };

    // The research screen's layout: per field (PactBonus has no page) at
    // most three blocks. A read marks the layout changed, so the screen
    // rebuilds it.
    class PlayerResearchScreenData : public Archivable
    {
    public:
        static constexpr int MAX_BLOCKS = 3;

        class BlockInfo : public Archivable
        {
        public:
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            Rectangle area{};
            BrushRef backdrop;
            BrushRef tierIndicatorBackdrop;
            FixedString<256> title;
            BrushRef picture;
        };

        class FieldInfo : public Archivable
        {
        public:
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            FixedVector<BlockInfo, MAX_BLOCKS> blocks;
        };

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        static constexpr int SLOT_LEVEL_PICTURES = 9;

        FixedArray<FieldInfo, ResearchField::EnumSize> fields;
        FixedArray<BrushRef, SLOT_LEVEL_PICTURES> capitalShipSlotLevelPictures;
        FixedArray<BrushRef, SLOT_LEVEL_PICTURES> shipSlotLevelPictures;
        bool hasChanged = true;
    };

    class PlayerGameOverWindowData : public Archivable
    {
    public:
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        LoadOnDemandBrushRef hasWonPicture;
        LoadOnDemandBrushRef hasLostPicture;
        LoadOnDemandBrushRef themeBackdropBrush;
        FixedString<256> hasWonMilitaryStatusFormatStringId;
        FixedString<256> hasLostMilitaryStatusFormatStringId;
        FixedString<256> hasWonDiplomaticStatusFormatStringId;
        FixedString<256> hasLostDiplomaticStatusFormatStringId;
        FixedString<256> hasWonMilitaryPhraseStringId;
        FixedString<256> hasLostMilitaryPhraseStringId;
        FixedString<256> hasWonDiplomaticPhraseStringId;
        FixedString<256> hasLostDiplomaticPhraseStringId;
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

    // The race's presentation data: ten records, each an object at the level
    // of the race definition ("debrisData" ... "aiNameData"). The computer
    // names are declared before the game-over window but stored after it.
    class PlayerDataDef : public Archivable
    {
    public:
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        PlayerDebrisData debrisData;
        PlayerHyperspaceData hyperspaceData;
        PlayerShieldData shieldData;
        PlayerGameEventData gameEventData;
        PlayerPlanetElevatorData planetElevatorData;
        PlayerMusicThemeData musicThemeData;
        PlayerHUDSkinData hudSkinData;
        PlayerResearchScreenData researchScreenData;
        PlayerAINameData aiNameData;
        PlayerGameOverWindowData gameOverWindowData;

    protected:
        // The ten keys, for a record that holds this part among its own keys.
        template <class IO>
        void TransferData(IO& io);
    };
}
