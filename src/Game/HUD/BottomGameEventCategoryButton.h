#pragma once
// One of the bottom bar's four game event buttons (Ping, Production,
// Alliance, Threat). It shows its category's event to display, fading, over
// the category's underlay; under the cursor, the category's current event
// (selected, else newest) at full strength. A click steps through the
// category's events (the secondary button toward newer ones); hovering
// shows the category's card and marks the current event's entity.

#include "Engine/DataStructures/FixedArray.h"
#include "Engine/Window/BrushRef.h"
#include "Game/Core/GameEventDef.h"
#include "Game/Window/ScreenWindow.h"

namespace Kvar
{
    class GameEvent;
    class LocalGameEventSystem;

    class BottomGameEventCategoryButton final : public ScreenWindow
    {
    public:
        // The look the four buttons share: an underlay per category
        // ("categoryUnderlayBrush-<category>") and "achievementIconArea",
        // read and kept; nothing draws with it.
        class Def final : public Archivable
        {
        public:
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            FixedArray<BrushRef, GameEventCategory::EnumSize> underlayBrushes;
            Rectangle achievementIconArea;
        };

        BottomGameEventCategoryButton(Def& def, GameEventCategory::Enum category);

        GameEventCategory::Enum GetCategory() const { return m_Category; }
        // The category's selected event, else its newest; NULL without events or a game event system.
        const GameEvent* GetCurrentEvent() const;

        void Write(Archive& archive) override;
        void Paint(const Point& cursorPosition) override;
        bool OnCursorOver(const Point& position) override;
        bool OnCursorButtonClicked(const Point& position, int button) override;

        // The local game event system the HUD's services hand out; NULL without one.
        static LocalGameEventSystem* GetGameEventSystem();

    private:
        Def& m_Def;
        GameEventCategory::Enum m_Category;
    };
}
