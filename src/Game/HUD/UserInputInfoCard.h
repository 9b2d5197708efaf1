#pragma once
// The card of one user input (an action button of the HUD, a key action, a
// screen's shortcut): its icon and name, status lines that tell what the
// action would do right now (UserInputStatusLines), its description and the
// keys it is bound to. The record is built on the stack by the caller and
// filled in one call; the table of inputs is data, one row per input that
// has a card (any other input gives the empty entry and no line).

#include "Game/HUD/InfoCardStringInfo.h"

namespace Kvar
{
    class Brush;
    class Entity;
    class InfoCard;

    class UserInputInfoCard
    {
    public:
        // Where a row's icon comes from.
        enum class Icon
        {
            None,
            // The HUD skin's brush of the user action.
            ById,
            // The HUD's screenshot-mode button, as it shows now.
            ScreenShotButton,
            // The group move state of the selection.
            GroupMoveState,
            // The squad type of the row's slot (its digit) among the selection's squad owners.
            LaunchAll,
            DockAll,
            // The sub-selected squad under local command.
            SquadDock,
            SquadLaunch,
        };

        struct Row
        {
            int userInput;
            const char16_t* nameKey;
            const char16_t* descriptionKey;
            const char16_t* mappingLabelKey;
            Icon icon;
        };

        struct Entry
        {
            int userInput = -1;
            Brush* icon = nullptr;
            const char16_t* nameKey = nullptr;
            const char16_t* descriptionKey = nullptr;
            const char16_t* mappingLabelKey = nullptr;
        };

        UserInputInfoCard(InfoCard& card, float alpha, int userInput, int secondaryUserInput);

        static void Fill(UserInputInfoCard& record);
        static Entry GetEntry(int userInput);
        // The table's row of an input; NULL for an input without one.
        static const Row* FindRow(int userInput);
        static int GetRowCount();
        static const Row& GetRow(int index);

        static void AddMappingLines(UserInputInfoCard& record);
        static bool HasMapping(const Entry& entry);
        static InfoCardStringInfo MakeMappingTextItem(const Entry& entry, float alpha);
        static InfoCardStringInfo MakeMappingLabelItem(const Entry& entry, float alpha);

        static Brush* GetLaunchAllSquadsIcon(int slot);
        static Brush* GetDockAllSquadsIcon(int slot);
        static Brush* GetSquadLaunchIcon();
        static Brush* GetSquadDockIcon();

        // The local player (a normal player that has not lost) commands the
        // entity: it owns it (or, with shipBuilderVariant, the entity builds
        // ships), it is built, no fighter, and not docking on its own.
        static bool IsUnderLocalCommand(const Entity* entity, bool shipBuilderVariant = false);
        // The scuttle row's planet form: the sub-selected planet may be
        // scuttled by the local player.
        static bool IsScuttlePlanetForm();

        InfoCard& card;
        float alpha;
        int userInput;
        int secondaryUserInput;
    };
}
