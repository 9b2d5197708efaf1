#pragma once
// The race definition: the whole body of a player definition record. It
// names the race and says whether it is offered for selection and can
// colonise, how its ships and star bases draw random names, what it builds
// (entities), its presentation data, its taunt words, research tab titles,
// theme and picture groups and how its computer players regard other races.
//
// Read and Write override both bases', so either base reads or writes the
// whole definition; a record that holds it passes it on through one base.
// The taunt lists are rebuilt after every read (see PlayerDiplomacyDef).

#include "Engine/DataStructures/DynamicArray.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Engine/String/FixedString.h"
#include "Game/Player/PlayerDataDef.h"
#include "Game/Player/PlayerDefEntities.h"
#include "Game/Player/PlayerDiplomacyDef.h"
#include "Game/Research/ResearchField.h"

namespace Kvar
{
    class IPlayerDef : public PlayerDataDef, public PlayerDiplomacyDef
    {
    public:
        static constexpr int MAX_RESEARCH_FIELD_TITLES = ResearchField::EnumSize;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        // The first modifier for the other race's name key, or 0 and 0.
        void GetRaceRelationsModifier(const char16_t* raceNameStringID, float& min, float& max) const;

        FixedString<256> raceNameStringID;
        // Files always hold the three flags and the priority.
        bool canColonize = false;
        bool isPsi = false;
        bool isSelectable = false;
        unsigned int selectablePriorty = 0;
        FixedString<256> randomCapitalShipNamePrefix;
        FixedString<256> randomStarBaseNamePrefix;
        PlayerDefEntities entities;
        FixedVector<FixedString<256>, MAX_RESEARCH_FIELD_TITLES> researchFieldTitles;
        FixedString<256> playerThemeGroupName;
        FixedString<256> playerPictureGroupName;
        DynamicArray<RaceRelationsModifier> raceRelationsModifiers;

    private:
        template <class IO>
        void Transfer(IO& io);
    };
}
