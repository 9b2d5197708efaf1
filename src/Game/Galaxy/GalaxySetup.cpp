/*
 * Archives a galaxy setup, judges one that was read, and hands out the scenario it describes. Read
 * and Write share the field list in Transfer. Read then lets IsAcceptable look at the values and
 * keeps the verdict in m_IsValid, which GetScenario asks before it fills its output.
 */
#include "Game/Galaxy/GalaxySetup.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveIntAsUnsigned.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Debug/Report.h"
#include "Engine/Debug/Verify.h"
#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"
#include "Engine/Window/PlainFileName.h"
#include "Game/Galaxy/GalaxyScenarioFileSystem.h"

#include <utility>

namespace Kvar
{
    namespace
    {
        // The enumerations go through the unsigned-int operation, -1 as its
        // 32-bit pattern; a read that finds no value leaves -1.
        template <class IO, class E>
        void SetupEnumAsUnsigned(IO& io, const char16_t* label, E& value)
        {
            // E may be a plain int as well: tutorialType passes through here, and its casts change
            // nothing.
            int number = static_cast<int>(value);
            if constexpr (IO::IS_READING)
                number = -1;
            IntAsUnsigned(io, label, number);
            value = static_cast<E>(number);
        }
    }

    // Both directions follow this order. isElevationEnabled and isOutOfPlaneMovementEnabled are
    // not in the list, so a read leaves them as they were.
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
        // The archive's own failure is asked first, so a broken read is not judged on half-filled
        // fields and gets no second report from here. The verdict is formed anew at each read.
        m_IsValid = !archive.HasReadFailed() && IsAcceptable(archive);
    }

    void GalaxySetup::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    // Stops at the first fault. Each path that gives false has also failed the archive's read, so
    // a caller that looks at the archive alone learns of it too.
    bool GalaxySetup::IsAcceptable(Archive& archive) const
    {
        FixedString<256> text;
        const auto refuse = [&](const char16_t* label, const char16_t* what, int value) {
            String::Format(text, u"Galaxy setup refused: %s %d is not one of its values.", what, value);
            archive.FailRead(label, text.Get());
            return false;
        };
        // An empty name is no name (a random map, a new game); any other
        // must be able to name only a file inside its folder.
        for (const auto& [label, name] : {std::pair{u"scenarioFileName", &scenarioFileName},
                                          std::pair{u"savedGameFileName", &savedGameFileName}})
        {
            if (!name->IsEmpty() && !IsPlainFileName(name->Get()))
            {
                String::Format(text, u"Galaxy setup refused: '%s' is not a plain file name.", name->Get());
                archive.FailRead(label, text.Get());
                return false;
            }
        }
        // Invalid itself passes, because a random map or a saved game needs no location;
        // GetScenario turns it down where a file is needed. EnumSize is the first value past the
        // end.
        if (scenarioFileLocation < GalaxyScenarioFileLocation::Invalid ||
            scenarioFileLocation >= GalaxyScenarioFileLocation::EnumSize)
        {
            return refuse(u"scenarioFileLocation", u"the scenario location", scenarioFileLocation);
        }
        if (savedGameType < GameSaveType::Invalid || savedGameType >= GameSaveType::EnumSize)
        {
            return refuse(u"savedGameType", u"the saved-game type", savedGameType);
        }
        // The values -1 to 3 pass, with -1 for no tutorial; 4 is refused.
        if (tutorialType < -1 || tutorialType > MAX_TUTORIAL_TYPE)
        {
            return refuse(u"tutorialType", u"the tutorial", tutorialType);
        }
        // The parameters report their own first fault.
        if (!randomScenario.randomizerParams.CheckParams())
        {
            // Sets the failure without a text, since a report has already been made. The
            // parameters are judged even when useRandomScenario is false, as they are archived
            // either way.
            archive.SetReadFailed();
            return false;
        }
        return true;
    }

    bool GalaxySetup::GetScenario(GalaxyScenario& scenario) const
    {
        // Meant for new games: a setup that carries a saved-game type does not belong here.
        VerifyText(savedGameType == GameSaveType::Invalid, u"savedGameType == GameSaveType::Invalid");
        if (!m_IsValid)
        {
            ReportError(u"No scenario from a refused galaxy setup.\n");
            return false;
        }
        // The random scenario goes before any file name or location the setup also holds.
        if (useRandomScenario)
        {
            scenario = randomScenario;
            return true;
        }
        if (!VerifyText(scenarioFileLocation != GalaxyScenarioFileLocation::Invalid, u"false"))
        {
            return false;
        }
        return GalaxyScenarioFileSystem::LoadScenario(scenarioFileName.Get(), scenarioFileLocation, scenario);
    }
}
