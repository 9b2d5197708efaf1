#pragma once
// What activating a game event opens besides moving the view: a screen of
// the HUD on a player or a research field. Every field is -1 when the event
// opens nothing.

#include "Engine/Archive/Archivable.h"
#include "Engine/Archive/EnumText.h"
#include "Game/Research/ResearchField.h"

#define KVAR_GAME_EVENT_FOCUS_ACTION_TYPE(X, XN)                                                                  \
    X(OpenResearchWindow) X(OpenPlayerWindow) X(OpenPirateWindow) X(OpenMarketWindow) X(OpenRelationshipWindow)

namespace Kvar
{
    KVAR_NAMED_ENUM(GameEventFocusActionType, KVAR_GAME_EVENT_FOCUS_ACTION_TYPE)

    class GameEventFocusAction : public Archivable
    {
    public:
        GameEventFocusAction() = default;
        GameEventFocusAction(GameEventFocusActionType::Enum actionType, int player,
                             ResearchField::Enum field = ResearchField::Invalid)
            : type(actionType), playerIndex(player), researchField(field)
        {
        }
        GameEventFocusAction(const GameEventFocusAction&) = default;
        GameEventFocusAction& operator=(const GameEventFocusAction&) = default;
        virtual ~GameEventFocusAction() = default;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        GameEventFocusActionType::Enum type = GameEventFocusActionType::Invalid;
        int playerIndex = -1;
        ResearchField::Enum researchField = ResearchField::Invalid;

    private:
        template <class IO>
        void Transfer(IO& io);
    };
}
