#pragma once
// The card of one entity: a live entity of the running game (the card of
// the entity under the cursor) or a reference entity of a definition that
// lives in no galaxy (the card of a build button, with the builder at
// which it would be built). Built on the stack for one fill: Fill runs the
// line builders in one fixed order, and each decides alone whether its
// lines apply to this entity, writing nothing (and no gap) otherwise.
//
// Values come from the user-interface context, so a change the local
// player has requested shows before the game carries it out; nothing is
// written to the game.

#include "Engine/String/FixedString.h"
#include "Game/Entity/Interfaces/IOrder.h"
#include "Game/HUD/InfoCardStringInfo.h"
#include "Game/Player/Price.h"

namespace Kvar
{
    class Brush;
    class Entity;
    class InfoCard;
    class ISquadOwner;

    class EntityInfoCard
    {
    public:
        EntityInfoCard(InfoCard& card, Entity* builder, Entity& entity, bool showNextLevel, int userInput,
                       int secondaryUserInput);

        void Fill();

        // The name with the class descriptor after its first word
        // ("Vanguard Cruiser" gives "Vanguard <descriptor> Cruiser").
        static FixedString<256> AppendClassDescriptor(const char16_t* name);
        // Nothing before the first item, the last separator before the last,
        // the middle one before the others.
        static const char16_t* GetItemSeparator(int index, int count);
        // The local player's mines at a live orbit body against its limit;
        // nothing when it has none there.
        static void AddSpaceMineCountLine(InfoCard& card, const Entity& orbitBody);

        // The value items of the current and maximum values, shared with
        // the HUD windows that show the same figures.
        static InfoCardStringInfo GetHullValueItem(const Entity& entity, float alpha);
        static InfoCardStringInfo GetMaxHullValueItem(const Entity& entity, float alpha);
        static InfoCardStringInfo GetShieldsValueItem(const Entity& entity, float alpha);
        static InfoCardStringInfo GetMaxShieldsValueItem(const Entity& entity, float alpha);
        static InfoCardStringInfo GetAntiMatterValueItem(const Entity& entity, float alpha);
        static InfoCardStringInfo GetMaxAntiMatterValueItem(const Entity& entity, float alpha);

        // The line of one order; an empty line for an order the card does
        // not describe.
        InfoCardStringInfo::Line& GetOrderLine(const IOrder::OrderSegment& segment, bool isQueued) const;

    private:
        void AddTitle();
        void AddArtifactLines();
        void AddPrerequisiteLines();
        void AddResearchSubjectLines();
        void AddResearchCardLines();
        void AddPlanetTypeLine();
        // A planet's details, as much as the local player knows.
        void AddPlanetDetailsLines();
        // An ability's or a star base upgrade's own card.
        void AddPartCard();
        void AddUnexploredLine();
        void AddResearchLabLine();
        void AddLastObservedLines();
        void AddCanBuildModuleLine();
        void AddCanRequestShipLine();
        void AddConstructionLine();
        void AddCapitalShipTypeLine();
        void AddStarBaseTypeLine();
        void AddCanUseAbilityLine();
        void AddAutoCastLine();
        void AddScuttleLine();
        void AddMovementAndOrderLines();
        void AddCostLine();
        void AddBuildTimeLine();
        void AddModuleSlotLine();
        void AddShipSlotLine();
        bool AddHealthLines();
        bool AddMaxHealthLines();
        bool AddDestroyRewardLine();
        bool AddCapitalShipExperienceLine();
        bool AddCultureProtectLine();
        void AddStarBaseIncomeLines();
        void AddCapitalShipAbilityPointLines();
        void AddFighterConstructionRateLine(const Entity& carrier, bool gapFirst);
        void AddResourceAsteroidLine();
        void AddCapitalShipAbilityDescriptionLines();
        void AddSpaceMineCountLine();
        void AddPlanetModuleLines();
        void AddSquadOwnerLines();
        void AddSquadTypeLines(const ISquadOwner& owner, int type);
        void AddSquadLines();
        void AddFighterLines();
        void AddCanRequestSquadLine();
        bool AddWeaponLines();
        bool AddBombingDamageLine();
        void AddUnitDescription();
        void AddDescription();
        void AddBuffLines();
        void AddKeyMappingLines();

        // The literal-text colour of a line: white at full alpha.
        static Color Plain();
        // The definition's text of a string ID; empty for none.
        static const char16_t* Text(const char16_t* stringID);
        InfoCardStringInfo Item(const char16_t* text, const Color& colour) const;
        InfoCardStringInfo Icon(Brush* brush) const;
        bool IsShip() const;
        // Whether the acting entity may build for the local player now:
        // owned by it, the player still in the game, the entity finished,
        // not a fighter, not docking on its own; a star base builds
        // frigates only with a frigate build rate.
        static bool IsActingBuilderReady(const Entity* acting, bool forFrigate);
        // The build time and price of the entity at the builder; false
        // without a builder that builds it.
        bool GetBuildValues(float* time, Price* price) const;

        InfoCard& m_Card;
        Entity& m_Entity;
        Entity* m_pBuilder;
        bool m_ShowNextLevel;
        bool m_IsReference;
        bool m_IsOwnedByLocalPlayer;
        bool m_IsVisibleToLocalPlayer;
        float m_Alpha;
        int m_UserInput;
        int m_SecondaryUserInput;
    };
}
