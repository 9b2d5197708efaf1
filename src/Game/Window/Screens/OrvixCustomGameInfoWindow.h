#pragma once
// The settings of one custom game of the lobby's list, or nothing: a row per
// setting, each with a label, a value and for some an icon, placed by the
// row's areas of the definition (relative to the window's top-left; the
// window takes its "area" in its parent). A saved game keeps its own
// options, so only the counts, the file name and the password state are
// shown for it. Whether the game has a password is the list's flag: the
// password itself is never kept.

#include "Engine/Archive/Archivable.h"
#include "Engine/String/FixedString.h"
#include "Engine/Window/BrushRef.h"
#include "Engine/Window/Window.h"
#include "Game/Network/OrvixRecords.h"
#include "Game/Window/WindowDef.h"

namespace Kvar
{
    class OrvixCustomGameInfoWindow : public Window, public WindowDef
    {
    public:
        // Both texts of every row.
        static constexpr int FONT = 18;

        struct ValueAreas : public Archivable
        {
            void Read(Archive& archive) override;
            // Reports "false"; nothing is written.
            void Write(Archive& archive) override;

            Rectangle area;
            int labelOffsetFromLeft = 0;
            int valueOffsetFromLeft = 0;
            int iconOffsetFromLeft = 0;
            int iconWidth = 0;
        };

        enum Row
        {
            HumanPlayerCount,
            AiPlayerCount,
            AvailableSlotCount,
            AvailableForFriendSlotCount,
            AreTeamsLocked,
            ArePiratesActive,
            IsBlackMarketActive,
            UseQuickStart,
            DiplomaticVictoryEnabled,
            NumberOfVictors,
            DiplomaticPointsSpeed,
            BuildSpeed,
            CultureSpeed,
            FleetSupplyScalar,
            IncomeSpeed,
            ResearchSpeed,
            ShipPhysicsSpeed,
            ScenarioName,
            HasPassword,
            RowCount,
        };

        // The texts (and icons) of an option's values, by value.
        static constexpr int MAX_OPTION_VALUES = 10;
        struct OptionValues
        {
            BrushRef icons[MAX_OPTION_VALUES];
            FixedString<256> textIds[MAX_OPTION_VALUES];
        };

        OrvixCustomGameInfoWindow();
        ~OrvixCustomGameInfoWindow() override = default;

        void Read(Archive& archive) override;
        void OnParentAreaChanged() override;
        void Paint(const Point& cursorPosition) override;

        // NULL shows nothing.
        void Show(const OrvixCustomGameInfo* game);
        // NULL while nothing is shown.
        const OrvixCustomGameInfo* GetShownGame() const { return m_HasGame ? &m_Game : nullptr; }

        Rectangle definitionArea;
        ValueAreas rowAreas[RowCount];
        BrushRef countIcons[4];
        OptionValues buildSpeed;
        OptionValues cultureSpeed;
        OptionValues fleetSupplyScalar;
        OptionValues incomeSpeed;
        OptionValues researchSpeed;
        OptionValues shipPhysicsSpeed;
        OptionValues numberOfVictors;
        OptionValues diplomaticPointsSpeed;

    private:
        void PaintRow(Row row, const char16_t* labelId, const char16_t* value, const Color& valueColour,
                      Brush* icon);

        OrvixCustomGameInfo m_Game;
        bool m_HasGame = false;
    };
}
