#pragma once
// The music system's debug text as a debug text block: the lines it adds,
// measured in the debug font so that the music system can set the block
// against the right edge of the screen, then drawn once at the place it gives.

#include "Engine/Debug/DebugTextRender.h"
#include "Engine/Sound/SoundDebugText.h"

namespace Kvar
{
    class MusicDebugTextBlock final : public SoundDebugText
    {
    public:
        void AddLine(const char16_t* text) override;
        // The widest line in font 0; 0 without the font.
        int GetBlockWidth() const override;
        void Render(int x, int y) override;

        const DebugTextRender::StringList& GetLines() const { return m_Lines; }

    private:
        DebugTextRender::StringList m_Lines;
    };
}
