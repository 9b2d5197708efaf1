#pragma once
// The status lines of the user-input card: what a toggle would change, the
// state of the selection an order would act on, the costs and limits of a
// purchase. Each builder tests the record's user input first and adds
// nothing for any other; UserInputInfoCard::Fill calls the first group
// before the description and the second after it. The entity they speak of
// is the selection's sub-selected entity.

namespace Kvar
{
    class Entity;
    class UserInputInfoCard;

    namespace UserInputStatusLines
    {
        // Before the description, in their order.
        void AddBeforeDescription(UserInputInfoCard& record);
        // After it.
        void AddAfterDescription(UserInputInfoCard& record);

        // One at a time, for the tests and the callers that want one.
        void AddZoomToCursorLine(UserInputInfoCard& record);
        void AddScreenShotModeLine(UserInputInfoCard& record);
        void AddSquadLaunchStateLines(UserInputInfoCard& record);
        void AddSquadHealthLines(UserInputInfoCard& record);
        void AddAutoAttackLine(UserInputInfoCard& record);
        void AddAutoAttackRangeLine(UserInputInfoCard& record);
        void AddCohesionRangeLine(UserInputInfoCard& record);
        void AddGroupMoveLine(UserInputInfoCard& record);
        void AddCapitalShipLevelLines(UserInputInfoCard& record);
        void AddFactoryLines(UserInputInfoCard& record);
        void AddPlanetUpgradePathLines(UserInputInfoCard& record);
        void AddModuleSlotLines(UserInputInfoCard& record);
        void AddSettingLine(UserInputInfoCard& record);
        void AddPlanetUpgradeCard(UserInputInfoCard& record);
        void AddStarBaseUpgradeLines(UserInputInfoCard& record);
        void AddCameraZoomTips(UserInputInfoCard& record);
        void AddScuttleRefundLine(UserInputInfoCard& record);
        void AddResearchLabLine(UserInputInfoCard& record, int field);
        void AddQueuedResearchLines(UserInputInfoCard& record);
        void AddRallyPointLine(UserInputInfoCard& record);

        // Squad lines past this many are summed up in one overflow line.
        constexpr int MAX_SQUAD_LINES = 24;
    }
}
