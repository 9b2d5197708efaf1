#pragma once

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Game/Entity/Support/Resource.h"

namespace Kvar
{
    // What a purchase costs: credits, metal and crystal. A plain value,
    // copied and never shared.
    class Price : public Archivable
    {
    public:
        Price() = default;
        Price(float credits, float metal, float crystal) : m_Credits(credits), m_Metal(metal), m_Crystal(crystal) {}

        void Read(Archive& archive) override { ArchiveReader io{archive}; Transfer(io); }
        void Write(Archive& archive) override { ArchiveWriter io{archive}; Transfer(io); }

        // Any other resource is reported and gives 0 / changes nothing.
        float GetAmount(int resource) const;
        void SetAmount(int resource, float value);
        // Each part becomes the larger of the two (the other's on a tie).
        void SetToMax(const Price& other);

        float m_Credits = 0.0f;
        float m_Metal = 0.0f;
        float m_Crystal = 0.0f;

    private:
        template <class IO>
        void Transfer(IO& io)
        {
            io.Float(u"credits", m_Credits);
            io.Float(u"metal", m_Metal);
            io.Float(u"crystal", m_Crystal);
        }
    };
}
