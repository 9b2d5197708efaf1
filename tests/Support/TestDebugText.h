#pragma once
// A debug text block for tests: keeps the lines in order, measures a line as
// 8 pixels per character and records where the block was drawn.

#include "Engine/Sound/SoundDebugText.h"

#include <string>
#include <vector>

namespace Kvar::Test
{
    class TestDebugText final : public SoundDebugText
    {
    public:
        static constexpr int CHARACTER_WIDTH = 8;

        void AddLine(const char16_t* text) override { lines.emplace_back(text); }
        int GetBlockWidth() const override;
        void Render(int x, int y) override
        {
            renderX = x;
            renderY = y;
            ++renderCount;
        }

        std::vector<std::u16string> lines;
        int renderX = 0;
        int renderY = 0;
        int renderCount = 0;
    };
}
