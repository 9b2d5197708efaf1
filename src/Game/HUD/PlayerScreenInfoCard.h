#pragma once
// The card of a player screen page (and of the relationships screen): the
// page sets it to one of nine modes with the data of the panel or button
// under the cursor and shows it in the detailed info card window, which
// fills it each frame, so it always shows the game as it is: the
// relationship between two players with its thirteen factors (0), the quest
// panel (1), an alliance (2) or pact (3) button, the go-to-war button (4), a
// resource gift (5), the reject-mission button (6), the manage-pacts button
// (7) or the diplomatic points (8). Every opener starts from the reset
// state, so nothing of an earlier mode shows. The card is shown over the
// full-screen pages, at the top centre of the screen.

#include "Game/HUD/DetailedInfoCardContextCallback.h"
#include "Game/HUD/MissionInfoCard.h"

namespace Kvar
{
    class IPlayer;

    class PlayerScreenInfoCard final : public DetailedInfoCardContextCallback, public MissionInfoCard
    {
    public:
        enum Mode
        {
            None = -1,
            Relationship = 0,
            Quest = 1,
            Alliance = 2,
            Pact = 3,
            GoToWar = 4,
            GiveResources = 5,
            RejectMission = 6,
            ManagePacts = 7,
            DiplomaticPoints = 8,
        };

        PlayerScreenInfoCard() = default;

        // The openers, each reset, set and shown.
        void ShowRelationship(Entity* relationshipPlayer, int viewpoint);
        void ShowQuest(Entity* questEntity);
        void ShowAlliance(Entity* otherPlayer, int type);
        void ShowPact(Entity* otherPlayer, int type, bool proposingAllowed);
        void ShowGoToWar(Entity* otherPlayer, Brush* buttonIcon, const char16_t* buttonText);
        void ShowGiveResources(int resourceType);
        void ShowRejectMission();
        void ShowManagePacts(Brush* buttonIcon);
        void ShowDiplomaticPoints(Entity* pointsPlayer, int viewpoint);

        // DetailedInfoCardContextCallback.
        void FillDetailedInfoCard(InfoCard& card) override;
        // Always: the card belongs to a full-screen page and goes to the top centre.
        bool HasContextChanged() override { return true; }

        // MissionInfoCard.
        void Reset() override;
        void ShowDetailedInfoCard() override;

        // "%02.0f:%02.0f" of the minutes and seconds left (hours dropped).
        static void FormatGraceTime(float seconds, char16_t (&text)[16]);
        // The named colour of a relationship factor: 112 below 0, 50 above, 137 at 0.
        static int GetFactorColourIndex(float value);
        // The string key of a relationship level's name; NULL outside the levels.
        static const char16_t* GetRelationshipLevelNameID(int level);

        int mode = None;
        int allianceType = -1;
        int resource = -1;
        Brush* titleIcon = nullptr;
        const char16_t* titleText = nullptr;
        int viewpointPlayerIndex = -1;
        bool isProposingAllowed = true;
        Brush* managePactsIcon = nullptr;
        Entity* pactResearchSubject = nullptr;

    private:
        void FillRelationship(InfoCard& card);
        void AddRelationshipLines(InfoCard& card, const IPlayer& from, int toIndex);
        void FillQuest(InfoCard& card);
        void FillAlliance(InfoCard& card);
        void AddPactBonusLines(InfoCard& card);
        void FillGoToWar(InfoCard& card);
        void FillGiveResources(InfoCard& card);
        void FillDiplomaticPoints(InfoCard& card);
        int GetViewpointIndex() const;
    };
}
