#pragma once
// A block of debug text lines as the music system writes its state: lines are
// added in order and the block is drawn once, at a top-left screen position.
// The width of the block (its widest line in the debug font) places it
// against the right edge of the screen. The debug tools implement it.

namespace Kvar
{
    class SoundDebugText
    {
    public:
        virtual void AddLine(const char16_t* text) = 0;
        virtual int GetBlockWidth() const = 0;
        virtual void Render(int x, int y) = 0;

    protected:
        ~SoundDebugText() = default;
    };
}
