/*
 * Moves the host's options to and from an archive and compares two sets of them. Read and Write
 * share one Transfer, which passes flags as booleans and the enum options through OptionAsInt as
 * plain numbers.
 */
#include "Game/Core/GameOptions.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"

namespace Kvar
{
    namespace
    {
        // Works in both directions through a local int: when writing, the same value is assigned
        // back; when reading, the number that arrived replaces the option. Since the enumerators'
        // numbers are what is stored, renumbering one changes the meaning of existing data.
        template <class IO, class E>
        void OptionAsInt(IO& io, const char16_t* label, E& value)
        {
            int number = static_cast<int>(value);
            io.Int(label, number);
            value = static_cast<E>(number);
        }
    }

    // A new option needs a line here to be stored or sent, and a term in operator== if a change to
    // it is to be noticed.
    template <class IO>
    void GameOptions::Transfer(IO& io)
    {
        io.Bool(u"arePiratesActive", arePiratesActive);
        io.Bool(u"areTeamsLocked", areTeamsLocked);
        io.Bool(u"useQuickStart", useQuickStart);
        OptionAsInt(io, u"buildSpeed", buildSpeed);
        OptionAsInt(io, u"cultureSpeed", cultureSpeed);
        OptionAsInt(io, u"researchSpeed", researchSpeed);
        OptionAsInt(io, u"incomeSpeed", incomeSpeed);
        OptionAsInt(io, u"shipPhysicsSpeed", shipPhysicsSpeed);
        OptionAsInt(io, u"fleetSupplyScalar", fleetSupplyScalar);
        io.Bool(u"diplomaticVictoryEnabled", diplomaticVictoryEnabled);
        OptionAsInt(io, u"numberOfVictors", numberOfVictors);
        OptionAsInt(io, u"diplomaticPointsSpeed", diplomaticPointsSpeed);
    }

    void GameOptions::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void GameOptions::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    // Equal does not mean interchangeable: two records may still differ in useQuickStart, so do
    // not skip a copy because this returns true.
    bool GameOptions::operator==(const GameOptions& other) const
    {
        return arePiratesActive == other.arePiratesActive && areTeamsLocked == other.areTeamsLocked &&
               buildSpeed == other.buildSpeed && cultureSpeed == other.cultureSpeed &&
               researchSpeed == other.researchSpeed && incomeSpeed == other.incomeSpeed &&
               shipPhysicsSpeed == other.shipPhysicsSpeed && fleetSupplyScalar == other.fleetSupplyScalar &&
               diplomaticVictoryEnabled == other.diplomaticVictoryEnabled &&
               numberOfVictors == other.numberOfVictors && diplomaticPointsSpeed == other.diplomaticPointsSpeed;
    }
}
