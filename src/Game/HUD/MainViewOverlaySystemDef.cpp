/*
 * Fills the main-view overlay settings from an archive, key by key, and gives drawing code one
 * shared instance of them. Reading the settings nests into the icon sizes, which read their own
 * keys through the same archive. Reading and installing are separate steps: Get returns a filled
 * object only after Install has been given its address, and a default-constructed one otherwise.
 */
#include "Game/HUD/MainViewOverlaySystemDef.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Render/Font/FontID.h"

#include <algorithm>
#include <utility>

namespace Kvar
{
    namespace
    {
        constinit const MainViewOverlaySystemDef* s_pInstalled = nullptr;

        // An unsigned key kept in an int: values beyond an int's range are
        // held at its largest.
        void ReadUnsigned(ArchiveReader& io, const char16_t* label, int& value)
        {
            // The current value seeds the read, raised to 0 first because a cast of -1 would give
            // 4294967295.
            unsigned int read = unsigned(std::max(value, 0));
            io.UnsignedInt(label, read);
            // The limit comes before the cast back to int: 3000000000 is stored as 2147483647
            // instead of turning negative.
            value = int(std::min(read, 0x7fffffffu));
        }
    }

    void MainViewOverlaySystemDef::IconSizes::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        // Each label must stay paired with its field; a size added to the class keeps its default
        // until it is read here too.
        io.IntVector2(u"capitalShip", capitalShip);
        io.IntVector2(u"cannonShell", cannonShell);
        io.IntVector2(u"frigate", frigate);
        io.IntVector2(u"squad", squad);
        io.IntVector2(u"module", module);
        io.IntVector2(u"spaceMine", spaceMine);
        io.IntVector2(u"planet", planet);
        io.IntVector2(u"resourceAsteroid", resourceAsteroid);
        io.IntVector2(u"starBase", starBase);
        io.IntVector2(u"star", star);
        io.IntVector2(u"solarSystem", solarSystem);
        io.IntVector2(u"solarSystemPlanet", solarSystemPlanet);
        io.IntVector2(u"fleet", fleet);
    }

    void MainViewOverlaySystemDef::IconSizes::Write(Archive&) { VerifyText(false, u"false"); }

    void MainViewOverlaySystemDef::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.Object(u"iconSizes", iconSizes);
        ReadUnsigned(io, u"planetPlayerThemeOffsetFromCenter", planetPlayerThemeOffsetFromCenter);
        ReadUnsigned(io, u"planetNameOffsetFromTop", planetNameOffsetFromTop);
        // The field is a plain int, so the FontID argument supplies the enumeration type.
        io.Enum(u"planetNameFontId", planetNameFontId, FontID{});
        ReadUnsigned(io, u"meshBarsMinWidth", meshBarsMinWidth);
        ReadUnsigned(io, u"meshBarsMaxWidth", meshBarsMaxWidth);
        io.IntPoint(u"capitalShipLevelOffset", capitalShipLevelOffset);
        io.Float(u"tacticalGridLineSpacing", tacticalGridLineSpacing);
        io.Object(u"iconOverlayDef", iconOverlayDef);
        io.SingleLine(u"solarSystemIconPlanet", solarSystemIconPlanet);
        io.SingleLine(u"solarSystemIconCapitalShip", solarSystemIconCapitalShip);
        io.SingleLine(u"solarSystemIconFrigate", solarSystemIconFrigate);
        io.Float(u"farStarCloudFadeInBeginPerc", farStarCloudFadeInBeginPerc);
        io.Float(u"farStarCloudFadeInEndPerc", farStarCloudFadeInEndPerc);
        io.IntPoint(u"fleetLeaderIconOffset", fleetLeaderIconOffset);
    }

    const MainViewOverlaySystemDef& MainViewOverlaySystemDef::Get()
    {
        // The pointer is tested on each call, so a reference kept from an earlier call does not
        // follow a later Install.
        if (s_pInstalled != nullptr)
        {
            return *s_pInstalled;
        }
        // Built at the first request, never at start-up.
        static const MainViewOverlaySystemDef neutral;
        return neutral;
    }

    const MainViewOverlaySystemDef* MainViewOverlaySystemDef::Install(const MainViewOverlaySystemDef* settings)
    {
        // The exchange stores the new pointer and yields the old one, so a temporary install is
        // undone by passing the result back.
        return std::exchange(s_pInstalled, settings);
    }
}
