#pragma once
// The HUD icons of an entity, from its definition's HUD part, resolved on
// first use. Classes that draw their icons from their own state (planets,
// resource asteroids, star base upgrades, a research subject's HUD icon)
// override them.

namespace Kvar
{
    class Brush;
    class IHUDDefinition;

    class IHUD
    {
    public:
        explicit IHUD(IHUDDefinition* definition) : m_pDefinition(definition) {}
        virtual ~IHUD() = 0;
        IHUD(const IHUD&) = delete;
        IHUD& operator=(const IHUD&) = delete;

        // NULL without a definition or brush.
        virtual Brush* GetHUDIcon() const;
        virtual Brush* GetSmallHUDIcon() const;
        virtual Brush* GetInfoCardIcon() const;
        // NULL without one.
        IHUDDefinition* GetHUDDefinition() const { return m_pDefinition; }

    private:
        IHUDDefinition* m_pDefinition;
    };
}
