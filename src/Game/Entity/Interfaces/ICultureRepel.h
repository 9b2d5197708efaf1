#pragma once
// How strongly a capital ship or star base pushes back other players'
// culture at its gravity well: its base rate, scaled by its owner's research
// and by who owns the well.

namespace Kvar
{
    class Entity;

    class ICultureRepel
    {
    public:
        explicit ICultureRepel(Entity* owner) : m_pOwnerEntity(owner) {}
        virtual ~ICultureRepel() = default;
        ICultureRepel(const ICultureRepel&) = delete;
        ICultureRepel& operator=(const ICultureRepel&) = delete;

        virtual float GetBaseCultureRepelRate() const = 0;

        // In an unowned well (or none) the neutral multiplier applies, in an
        // enemy's well the enemy multiplier. An entity without an owner in an
        // owned well counts that well as neutral: it has no side to be an
        // enemy of.
        float GetCultureRepelRate() const;
        // 0 against a player the owner regards as friendly.
        float GetCultureRepelRateAgainstPlayer(int playerIndex) const;

    private:
        Entity* m_pOwnerEntity;
    };
}
