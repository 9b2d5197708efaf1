#pragma once
// A list of names the engine's debug tools show but do not own (the buff
// definitions' names the game loaded), in the owner's order.

namespace Kvar
{
    class DebugNameList
    {
    public:
        virtual int GetNameCount() const = 0;
        virtual const char16_t* GetName(int index) const = 0;

    protected:
        ~DebugNameList() = default;
    };
}
