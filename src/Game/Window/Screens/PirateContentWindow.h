#pragma once
// The NPC screen's pirate page: the pirate faction's portrait (with the
// dead-pirates overlay while the raid state is 0), the strength of the
// coming raid, the current raid target with the bounty on it, the bounty
// rows of every player and the countdown to the next raid. While a raid is
// announced its tab button carries the attention animation. The rows are
// assigned again at every opening of the screen (AssignRows).
//
// Definition (after the tab page's "tabButtonIcon" and "tabButtonText"):
// "portraitFrameArea", "portraitPictureArea", "portraitUnderlay",
// "portraitOverlay", "portraitOverlayWhenPiratesDead", "strengthWindowDef",
// "targetWindowDef", "bountyWindowDef", "countdownWindowDef",
// "createMissionWindowDef", "offerMissionWindowDef". Writing it is refused.
//
// The mission-offer part (the local player's quest for the pirates, with its
// composer) exists from the simulation's start on: CreateOfferMissionPart
// replaces it with one for the pirate player of the new simulation. While
// its composer is open the pirate panels and the portrait hide; selecting
// the tab or closing the screen shuts the composer.

#include "Engine/Archive/Archivable.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/Window/BrushRef.h"
#include "Game/HUD/PirateScreenInfoCard.h"
#include "Game/Window/FixedIconAndTextTabContentWindow.h"
#include "Game/Window/Screens/PirateBountyWindow.h"
#include "Game/Window/Screens/PirateCountdownWindow.h"
#include "Game/Window/Screens/PirateStrengthWindow.h"
#include "Game/Window/Screens/PirateTargetWindow.h"
#include "Game/Window/Screens/PlayerCreateMissionWindow.h"
#include "Game/Window/Screens/PlayerOfferMissionWindow.h"

#include <memory>

namespace Kvar
{
    class InGameScreen;
    class OfferMissionWindowInterface;

    class PirateContentWindow final : public FixedIconAndTextTabContentWindow
    {
    public:
        class Def final : public Archivable
        {
        public:
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            Rectangle portraitFrameArea;
            Rectangle portraitPictureArea;
            BrushRef portraitUnderlay;
            BrushRef portraitOverlay;
            BrushRef portraitOverlayWhenPiratesDead;
            PirateStrengthWindow::Def strengthWindowDef;
            PirateTargetWindow::Def targetWindowDef;
            PirateBountyWindow::Def bountyWindowDef;
            PirateCountdownWindow::Def countdownWindowDef;
            PlayerCreateMissionWindowDef createMissionWindowDef;
            PlayerOfferMissionWindow::Def offerMissionWindowDef;
        };

        // The screen gives the animations (none without a screen).
        explicit PirateContentWindow(const InGameScreen* screen = nullptr);
        ~PirateContentWindow() override;

        void Read(Archive& archive) override;

        // Replaces the mission-offer part with one offering quests to the
        // pirate player (index in the player list).
        void CreateOfferMissionPart(int piratePlayerIndex);
        // Takes the part's windows off the page and destroys it (none: nothing).
        void DeleteOfferMissionPart();
        // NULL before the simulation's start.
        OfferMissionWindowInterface* GetOfferMissionPart() const { return m_pOfferPart.get(); }
        // The mission-offer part's composer is open (never without a part).
        bool IsComposerOpen() const;
        void CloseComposer();
        // Whether the four pirate panels and the portrait show now.
        bool ArePiratePanelsShown() const { return !IsComposerOpen(); }

        PirateStrengthWindow& GetStrengthWindow() { return m_Strength; }
        PirateTargetWindow& GetTargetWindow() { return m_Target; }
        PirateBountyWindow& GetBountyWindow() { return m_Bounty; }
        PirateCountdownWindow& GetCountdownWindow() { return m_Countdown; }
        PirateScreenInfoCard& GetInfoCard() { return m_InfoCard; }

        // While a raid is announced: the attention animation's current frame over the tab's button.
        void PaintTabButtonIndicator(const Rectangle& buttonArea) override;
        void Paint(const Point& cursorPosition) override;
        void OnTabActivated() override { CloseComposer(); }

        Def def;

    private:
        const InGameScreen* m_pScreen;
        PirateStrengthWindow m_Strength;
        PirateTargetWindow m_Target;
        PirateBountyWindow m_Bounty;
        PirateCountdownWindow m_Countdown;
        PirateScreenInfoCard m_InfoCard;
        std::unique_ptr<OfferMissionWindowInterface> m_pOfferPart;
    };
}
