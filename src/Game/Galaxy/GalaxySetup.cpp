#include "Game/Galaxy/GalaxySetup.h"

#include "Engine/Archive/ArchiveIntAsUnsigned.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"

namespace Kvar
{
    namespace
    {
        // The enumerations go through the unsigned-int operation, -1 as its
        // 32-bit pattern; a read that finds no value leaves -1.
        template <class IO, class E>
        void SetupEnumAsUnsigned(IO& io, const char16_t* label, E& value)
        {
            int number = static_cast<int>(value);
            if constexpr (IO::IS_READING)
                number = -1;
            IntAsUnsigned(io, label, number);
            value = static_cast<E>(number);
        }
    }

    template <class IO>
    void GalaxySetup::Transfer(IO& io)
    {
        io.Bool(u"isPreview", isPreview);
        io.Bool(u"useRandomScenario", useRandomScenario);
        io.Object(u"randomScenario", randomScenario);
        io.String(u"scenarioFileName", scenarioFileName);
        SetupEnumAsUnsigned(io, u"scenarioFileLocation", scenarioFileLocation);
        io.String(u"savedGameFileName", savedGameFileName);
        SetupEnumAsUnsigned(io, u"savedGameType", savedGameType);
        SetupEnumAsUnsigned(io, u"tutorialType", tutorialType);
        io.Object(u"gameOptions", gameOptions);
        io.Bool(u"arePlayerIndicesRandomized", arePlayerIndicesRandomized);
        io.Bool(u"isFullVisibilityEnabledWhenLost", isFullVisibilityEnabledWhenLost);
        io.Bool(u"isChatEnabledWhenLost", isChatEnabledWhenLost);
    }

    void GalaxySetup::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        Transfer(io);
    }

    void GalaxySetup::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }
}
