#pragma once
// An effect that can wait under another one. While it has a parent its pool
// neither counts its delay down nor starts it: a hit effect hung under its
// projectile starts only once the projectile is gone. The parent link is set
// and cleared by EffectParent alone, so the two sides always agree; a child
// destroyed first leaves its parent.

namespace Kvar
{
    class EffectParent;

    class EffectChild
    {
    public:
        EffectChild() = default;
        virtual ~EffectChild();
        EffectChild(const EffectChild&) = delete;
        EffectChild& operator=(const EffectChild&) = delete;

        EffectParent* GetParent() const { return m_pParent; }

    private:
        friend class EffectParent;

        EffectParent* m_pParent = nullptr;
    };
}
