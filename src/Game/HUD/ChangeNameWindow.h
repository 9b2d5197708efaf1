#pragma once
// The rename window: a one-line entry above the bottom bar that gives one
// entity (anything with a name part) a new name. It is its own definition
// ("ChangeNameWindow.window": "size", "offsetFromBottomCenter"). Enter sends
// one rename command for a name that is not empty and closes the window;
// opening and closing tell the user actions the selection changed and
// refresh the action grid. The entity must be let go (Close) before the
// window is destroyed, and before the entity is.

#include "Engine/Math/Point.h"
#include "Engine/Window/TextEntry.h"
#include "Engine/Window/Window.h"
#include "Game/Window/WindowDef.h"

namespace Kvar
{
    class Entity;
    class HUD;

    class ChangeNameWindow final : public Window, public WindowDef
    {
    public:
        static constexpr int DEFAULT_MAX_LENGTH = 24;

        explicit ChangeNameWindow(HUD& hud);
        ~ChangeNameWindow() override;

        // The entity must have a name part (reported otherwise; it is still kept).
        void Open(Entity* entity);
        void Close();
        bool IsOpen() const { return isVisible; }
        Entity* GetEntity() const { return m_pEntity; }
        TextEntry& GetEntry() { return m_Entry; }

        bool OnKey(const KeyEvent& event) override;
        void OnParentAreaChanged() override;
        void Read(Archive& archive) override;

        Point size;
        Point offsetFromBottomCenter;

    private:
        class NameEntry final : public TextEntry
        {
        public:
            explicit NameEntry(ChangeNameWindow& window) : TextEntry(u"nameTextEntry"), m_Window(window) {}
            // Enter commits; the entry's own keys edit.
            bool OnKey(const KeyEvent& event) override;

        private:
            ChangeNameWindow& m_Window;
        };

        void Commit();
        void TellSelectionChanged();

        HUD& m_HUD;
        NameEntry m_Entry;
        Entity* m_pEntity = nullptr;
    };
}
