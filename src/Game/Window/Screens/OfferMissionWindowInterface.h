#pragma once
// The mission-offer part of a player page (and of the pirate page): the
// quest being composed for one receiver (sender: the local player), the
// mission composer and the mission-offer button's window. The owner adds the
// two windows as its children where they paint, calls Update every frame and
// closes the composer when its page is activated.
//
// Sending posts one SendQuestCommand with the composed quest, its reward cut
// to the local player's stock as the interface sees it; the command takes
// the reward when it runs (capped again at that tick) and gives it back when
// no quest comes of it, so no separate resource command goes out.

#include "Game/Entity/Support/QuestInfo.h"
#include "Game/Window/Screens/PlayerCreateMissionWindow.h"
#include "Game/Window/Screens/PlayerOfferMissionWindow.h"

namespace Kvar
{
    class Entity;
    class InGameScreen;
    class IPlayer;
    class MissionInfoCard;

    class OfferMissionWindowInterface final
    {
    public:
        // The card and the screen (where commands go) may be NULL: no card
        // is shown, nothing is sent.
        OfferMissionWindowInterface(int receiverIndex, bool isPirateQuest, MissionInfoCard* card,
                                    PlayerCreateMissionWindowDef& createDef, PlayerOfferMissionWindow::Def& offerDef,
                                    const InGameScreen* screen);
        ~OfferMissionWindowInterface() = default;
        OfferMissionWindowInterface(const OfferMissionWindowInterface&) = delete;
        OfferMissionWindowInterface& operator=(const OfferMissionWindowInterface&) = delete;

        // The quest entity the local player sent to the receiver; NULL for none.
        Entity* GetSentQuest() const;

        int GetReceiverIndex() const { return m_ReceiverIndex; }
        bool IsPirateQuest() const { return m_Quest.isPirateQuest; }
        // The receiver's player entity; NULL (reported) outside the player list.
        Entity* GetPlayer() const;
        MissionInfoCard* GetCard() const { return m_pCard; }
        QuestInfo& GetQuest() { return m_Quest; }

        // Cuts the reward to the local stock, closes the composer and posts the quest.
        void SendQuest();
        // Every frame: validates the composer once it has just opened and
        // shows the composer while open, the mission-offer window while it
        // is not and the owner shows another player.
        void Update(bool showsOtherPlayer);

        PlayerCreateMissionWindow& GetComposer() { return m_Composer; }
        PlayerOfferMissionWindow& GetOfferWindow() { return m_OfferWindow; }

        bool isComposerOpen = false;
        bool wasComposerOpen = false;

    private:
        int m_ReceiverIndex;
        MissionInfoCard* m_pCard;
        const InGameScreen* m_pScreen;
        QuestInfo m_Quest;
        PlayerCreateMissionWindow m_Composer;
        PlayerOfferMissionWindow m_OfferWindow;
    };
}
