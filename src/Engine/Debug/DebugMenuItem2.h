#pragma once
// One entry of a game debug menu page: a label (or a text it makes each
// frame), a colour and an action. Execute's forward is true for the normal
// action; entries that step a value step it down with false.

#include "Engine/Render/Color.h"
#include "Engine/String/FixedString.h"

namespace Kvar
{
    class DebugMenuItem2
    {
    public:
        // The label is not owned: a literal, or NULL for an entry whose
        // GetDisplayText makes its text.
        explicit constexpr DebugMenuItem2(const char16_t* label = nullptr)
            : m_Label(label)
        {
        }
        virtual ~DebugMenuItem2() = default;
        DebugMenuItem2(const DebugMenuItem2&) = delete;
        DebugMenuItem2& operator=(const DebugMenuItem2&) = delete;

        // Opaque white.
        virtual Color GetColor() const { return Color(1.0f, 1.0f, 1.0f, 1.0f); }
        virtual void Execute(bool forward) = 0;
        // Once a frame for every entry of the page shown.
        virtual void Update() {}
        virtual void GetDisplayText(FixedString<256>& text) const { text = u""; }

        // The label, else the display text.
        void GetMenuText(FixedString<256>& text) const;
        const char16_t* GetLabel() const { return m_Label; }

    protected:
        const char16_t* m_Label;
    };
}
