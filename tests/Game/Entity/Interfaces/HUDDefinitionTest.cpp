/*
 * Checks that a HUD definition with two of its three icons set is written as text in a fixed
 * order, the unset one as an empty name, and that it survives being written and read back.
 */
#include "Game/Entity/Interfaces/IHUDDefinition.h"

#include "Support/ArchiveRoundTrip.h"
#include "Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace Kvar
{
    TEST(IHUDDefinition, IsThreeBrushNamesInOrder)
    {
        Kvar::Test::ReportCapture capture;
        IHUDDefinition def;
        def.GetHUDIcon() = BrushRef(u"HUDICON_FRIGATE");
        def.GetInfoCardIcon() = BrushRef(u"INFOCARD_FRIGATE");
        EXPECT_EQ("\xEF\xBB\xBFTXT\r\nHUD\r\n"
                  "\thudIcon \"HUDICON_FRIGATE\"\r\n"
                  "\tsmallHudIcon \"\"\r\n"
                  "\tinfoCardIcon \"INFOCARD_FRIGATE\"\r\n",
                  Kvar::Test::WriteArchiveFile(def, u"HUD", ArchiveForm::Text, false));
        Kvar::Test::ExpectArchiveRoundTrip(def, u"HUD");
        capture.ExpectNone();
    }
}
