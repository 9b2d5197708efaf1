#pragma once
// The back reference of an effect to the one outside object that holds a
// pointer to it (ReferenceToEffect): told when the effect is destroyed,
// before the effect leaves its parent.
//
// One holder at a time. Setting NULL changes nothing; setting a second
// holder is a caller fault, reported, and the first holder is told that it
// lost the effect before the second takes its place, so no holder keeps a
// pointer that nothing will clear.

namespace Kvar
{
    class ReferenceToEffect;

    class EffectWithReference
    {
    public:
        EffectWithReference() = default;
        // Tells the holder, if any.
        virtual ~EffectWithReference();
        EffectWithReference(const EffectWithReference&) = delete;
        EffectWithReference& operator=(const EffectWithReference&) = delete;

        void SetReference(ReferenceToEffect* holder);
        // The holder goes first: it is no longer told. Another holder's
        // detach is reported and changes nothing.
        void Detach(ReferenceToEffect* holder);
        ReferenceToEffect* GetReference() const { return m_pReference; }

    private:
        ReferenceToEffect* m_pReference = nullptr;
    };
}
