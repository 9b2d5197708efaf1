#pragma once
// The scripted tutorial's message: a text in a dark box above the bottom
// bar, an optional OK button, pulsing outlines around the parts of the HUD
// the message talks about (closing in from 104 to 4 pixels within 0.85
// seconds of opening) and a line with the keys bound to the actions it
// names. While blocking it swallows every click but one on the top bar's
// escape-menu button. The OK button, pressed with the primary cursor
// button, tells the tutorial "OKClicked". An empty text draws nothing, not
// even the highlights. Definition "TutorialWindow"; the rectangles are
// relative to the bottom bar's top-left corner.

#include "Engine/DataStructures/FixedVector.h"
#include "Engine/String/FixedString.h"
#include "Engine/Window/Window.h"
#include "Game/Window/FixedIconAndTextScreenButton.h"
#include "Game/Window/ScreenButtonCallback.h"
#include "Game/Window/WindowDef.h"

namespace Kvar
{
    class TutorialWindow final : public Window, public ScreenButtonCallback
    {
    public:
        static constexpr int MAX_HIGHLIGHTS = 10;
        static constexpr int MAX_KEYS = 4;
        static constexpr float OUTLINE_CLOSE_TIME = 0.85f;
        static constexpr int OUTLINE_WIDTH = 4;

        using Highlights = FixedVector<Rectangle, MAX_HIGHLIGHTS>;
        using Keys = FixedVector<int, MAX_KEYS>;

        class Def final : public WindowDef
        {
        public:
            explicit Def(TutorialWindow& window) : m_Window(window) {}
            void Read(Archive& archive) override;

            Rectangle backdropArea;
            Rectangle okButtonArea;
            Rectangle alternateBackdropArea;
            Rectangle alternateOkButtonArea;
            unsigned int messageWidth = 0;
            unsigned int borderWidth = 0;

        private:
            TutorialWindow& m_Window;
        };

        TutorialWindow();
        ~TutorialWindow() override;

        void Open(const char16_t* textStringID, bool isBlocking, bool isOKButtonShown, int highlightKind,
                  const Keys& keys);
        void Close();
        bool IsOpen() const { return isVisible; }
        // The areas a highlight kind marks, as the HUD's windows hold them now.
        static Highlights GetHighlightAreas(int highlightKind);
        void SetHighlights(const Highlights& highlights) { m_Highlights = highlights; }
        const Highlights& GetHighlights() const { return m_Highlights; }
        // How far the outline lies outside its area at the time (seconds of real time).
        int GetOutlineDistance(float now) const;

        Def& GetDef() { return m_Def; }
        ScreenButton& GetOKButton() { return m_OKButton; }

        void OnParentAreaChanged() override;
        bool OnCursorButtonDown(const Point& position, int button) override;
        bool OnCursorButtonClicked(const Point& position, int button) override;
        void Paint(const Point& cursorPosition) override;
        void OnButtonPressed(ScreenButton* screenButton, int source) override;

    private:
        bool ClaimsClickAt(const Point& position) const;

        Def m_Def;
        FixedIconAndTextScreenButton m_OKButton;
        FixedString<128> m_TextStringID;
        bool m_IsBlocking = false;
        Highlights m_Highlights;
        float m_OpenTime = 0.0f;
        Keys m_Keys;
    };
}
