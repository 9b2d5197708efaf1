#pragma once
// What the emitter and the affector kinds share. ParticlePartOfKind is the
// frame of every kind: Kind::TransferKind runs after the base keys
// (Base::TransferBase), in both directions. ParticleKindMaker is a row of a
// kind table: the kind's value and how to make a part of it, none where the
// kind has no class a file could be read into; a table lists its rows by
// kind value (IsInKindOrder) and makes a part by it (MakeOfKind: NULL for a
// value out of range or without a class).

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"

namespace Kvar
{
    class ParticleSimulationDefinition;

    template <class Base, class Kind, auto KIND>
    class ParticlePartOfKind : public Base
    {
    public:
        static constexpr decltype(KIND) KIND_VALUE = KIND;

        explicit ParticlePartOfKind(ParticleSimulationDefinition* owner)
            : Base(KIND, owner)
        {
        }

        void Read(Archive& archive) override
        {
            ArchiveReader io{archive};
            this->TransferBase(io);
            static_cast<Kind*>(this)->TransferKind(io);
        }

        void Write(Archive& archive) override
        {
            ArchiveWriter io{archive};
            this->TransferBase(io);
            static_cast<Kind*>(this)->TransferKind(io);
        }
    };

    template <class Base, class KindEnum>
    struct ParticleKindMaker
    {
        KindEnum kind;
        Base* (*make)(ParticleSimulationDefinition* owner);

        template <class Kind>
        static constexpr ParticleKindMaker Of()
        {
            return {Kind::KIND_VALUE, [](ParticleSimulationDefinition* owner) -> Base* { return new Kind(owner); }};
        }
    };

    template <class Maker, int N>
    constexpr bool IsInKindOrder(const Maker (&kinds)[N])
    {
        for (int i = 0; i < N; ++i)
        {
            if (kinds[i].kind != i)
            {
                return false;
            }
        }
        return true;
    }

    template <class Maker, int N>
    auto MakeOfKind(const Maker (&kinds)[N], int kind, ParticleSimulationDefinition* owner)
        -> decltype(kinds[0].make(owner))
    {
        if (kind < 0 || kind >= N || kinds[kind].make == nullptr)
        {
            return nullptr;
        }
        return kinds[kind].make(owner);
    }
}
