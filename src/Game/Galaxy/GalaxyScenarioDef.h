#pragma once
// The game-wide table that gives meaning to the type names of scenarios
// ("galaxyScenarioDef.galaxyScenarioDef"): which entity definitions a star or
// planet type may become, which one a planet item or player type stands for,
// the shared planet item templates, the valid picture and theme groups, and
// the players every galaxy gets (auto-added and militia players).
//
// The game owns one, loads it once at start-up and only reads it afterwards;
// until the game object exists its callers make and hand it in. Reading
// checks the names against the loaded entity definitions and the installed
// picture and theme systems, reporting each bad name and keeping the entry.

#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/ArchiveCountedField.h"
#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/String/FixedString.h"
#include "Game/Entity/EntityDefName.h"
#include "Game/Galaxy/GalaxyScenarioPlanetItems.h"
#include "Game/Galaxy/GalaxyScenarioPlayer.h"

namespace Kvar
{
    class RandomStream;

    class GalaxyScenarioDef final : public Archivable
    {
    public:
        static constexpr const char16_t* FILE_NAME = u"galaxyScenarioDef.galaxyScenarioDef";

        // One concrete orbit body type.
        class OrbitBodyTypeInfo final : public Archivable
        {
        public:
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            FixedString<256> typeName;
            EntityDefName entityDefName;
            // The planet item template a planet of this type uses by default.
            FixedString<256> defaultTemplateName;

        private:
            template <class IO>
            void Transfer(IO& io);
        };

        // A star or planet type as a scenario names it: a choice among orbit
        // body types (their typeName values).
        class MultipleOrbitBodyTypeInfo final : public Archivable
        {
        public:
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            FixedString<256> designName;
            FixedString<256> designStringId;
            DynamicVector<FixedString<256>, 1> orbitBodyTypes;

        private:
            template <class IO>
            void Transfer(IO& io);
        };

        // A planet item type or a player type.
        class SingleEntityTypeInfo final : public Archivable
        {
        public:
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            FixedString<256> designName;
            EntityDefName entityDefName;

        private:
            template <class IO>
            void Transfer(IO& io);
        };

        GalaxyScenarioDef() = default;

        // Finds the file below the data folder "GameInfo" and reads it; false,
        // without a report, when there is no such file or it does not open.
        bool LoadFile();
        // Read ends with the checks of the names (reports only).
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        // autoAddMiltiaPlayerCountPerGalaxy different militia players in an
        // order drawn from the stream; never more than the list holds.
        GalaxyScenarioPlayerVector GetRandomMilitiaPlayers(RandomStream& randomStream) const;
        // The entity definition name text of the first planet item type of
        // that design name (exact), or NULL.
        const char16_t* GetPlanetItemTypeEntityDefName(const char16_t* designName) const;

        DynamicVector<OrbitBodyTypeInfo, 1> orbitBodyTypes;
        DynamicVector<MultipleOrbitBodyTypeInfo, 1> planetTypes;
        DynamicVector<MultipleOrbitBodyTypeInfo, 1> starTypes;
        DynamicVector<SingleEntityTypeInfo, 1> planetItemTypes;
        DynamicVector<SingleEntityTypeInfo, 1> playerTypes;
        DynamicVector<GalaxyScenarioPlanetItemsTemplate, 1> planetItemsTemplates;
        DynamicVector<FixedString<256>, 1> validPictureGroups;
        DynamicVector<FixedString<256>, 1> validThemeGroups;
        GalaxyScenarioPlayerVector autoAddPlayers;
        int autoAddMiltiaPlayerCountPerGalaxy = 0;
        GalaxyScenarioPlayerVector autoAddMilitiaPlayers;

    private:
        template <class IO>
        void Transfer(IO& io);
        void CheckNames() const;
    };
}
