#pragma once
// The lobby service's address ("OrvixServerAddress"): each use takes the
// next of two fixed endpoints, the setting's default and the loopback
// address (an address typed by hand becomes the first), saved at once.

#include "Engine/Debug/DebugMenuItem2.h"

namespace Kvar
{
    class OrvixServerAddressDebugMenuItem final : public DebugMenuItem2
    {
    public:
        static constexpr const char16_t* ENDPOINTS[] = {u"localhost", u"127.0.0.1"};

        constexpr OrvixServerAddressDebugMenuItem() = default;

        // Yellow.
        Color GetColor() const override { return Color(1.0f, 1.0f, 0.0f, 1.0f); }
        void Execute(bool forward) override;
        // "OrvixServerAddress             localhost".
        void GetDisplayText(FixedString<256>& text) const override;
    };
}
