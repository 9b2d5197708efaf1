/*
 * Loads the layout constants of the info cards from an archive. InfoCardDef::Read fills the fonts,
 * points and distances by field name, then hands nested objects such as the text positions and the
 * icon overlay definition to their own readers. InfoCard and InfoCardStringInfo use these values
 * when they measure and draw, so a change to a spacing or icon size alters both the size of a card
 * and the place of its content.
 */
#include "Game/HUD/InfoCardDef.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Render/Font/FontID.h"
#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"
#include "Engine/Window/UnsignedIntField.h"

namespace Kvar
{
    void InfoCardDef::TextPositionInfo::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.Int(u"offset", offset);
        io.Int(u"width", width);
    }

    // Text positions are never written: a call here fails the check and leaves the archive
    // untouched.
    void InfoCardDef::TextPositionInfo::Write(Archive&) { VerifyText(false, u"false"); }

    const char16_t* InfoCardDef::GetTextPositionName(int kind)
    {
        static constexpr const char16_t* NAMES[TEXT_POSITION_COUNT] = {u"Label", u"SubLabel", u"DefaultStatistic"};
        // The check guards the array access below: kinds 0 to 2 have a name, and a negative kind
        // or 3 and above is reported and gives null.
        if (!VerifyText(kind >= 0 && kind < TEXT_POSITION_COUNT, u"false"))
        {
            return nullptr;
        }
        return NAMES[kind];
    }

    void InfoCardDef::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.Enum(u"fontDefault", fontDefault, FontID{});
        io.Enum(u"fontEntityName", fontEntityName, FontID{});
        io.Enum(u"fontPlayerName", fontPlayerName, FontID{});
        io.Enum(u"fontPlayerRace", fontPlayerRace, FontID{});
        archive.ReadIntPoint(u"offsetFromBottomBarBottomRight", offsetFromBottomBarBottomRight);
        archive.ReadIntPoint(u"offsetFromTopCenterWhenFullScreenDialogOpen", offsetFromTopCenterWhenFullScreenDialogOpen);
        io.Int(u"categoryGapHeight", categoryGapHeight);
        UnsignedIntField(io, u"minWidth", minWidth);
        io.Int(u"minWidthForMultiLineString", minWidthForMultiLineString);
        io.Int(u"entityIconOffsetFromLeft", entityIconOffsetFromLeft);
        io.Int(u"entityIconOffsetFromTopAndBottom", entityIconOffsetFromTopAndBottom);
        archive.ReadIntPoint(u"entityIconSize", entityIconSize);
        io.Int(u"entityNameOffsetFromIcon", entityNameOffsetFromIcon);
        io.Int(u"entityNameTopTextOffsetFromCenter", entityNameTopTextOffsetFromCenter);
        io.Int(u"entityNameBottomTextOffsetFromCenter", entityNameBottomTextOffsetFromCenter);
        archive.ReadIntPoint(u"bigNumberOffset", bigNumberOffset);
        // The field name is built from the kind's name, so kind 1 is read from
        // "textPosition-SubLabel". Another kind needs both a larger TEXT_POSITION_COUNT and an
        // entry in NAMES, as a missing entry would be a null name here.
        for (int kind = 0; kind < TEXT_POSITION_COUNT; ++kind)
        {
            FixedString<64> label;
            String::Format(label, u"textPosition-%s", GetTextPositionName(kind));
            io.Object(label.Get(), textPositions[kind]);
        }
        io.Object(u"iconOverlayDef", iconOverlayDef);
        archive.ReadIntPoint(u"stringInfoIconSizeDefault", stringInfoIconSizeDefault);
        archive.ReadIntPoint(u"stringInfoTextSizeCredits", stringInfoTextSizeCredits);
        archive.ReadIntPoint(u"stringInfoTextSizeResource", stringInfoTextSizeResource);
        io.Int(u"maxIndividualPlanetIncomeItems", maxIndividualPlanetIncomeItems);
        io.Int(u"maxIndividualOrderItems", maxIndividualOrderItems);
        io.Int(u"maxIndividualCapitalShips", maxIndividualCapitalShips);
        io.SingleLine(u"nextResearchValueIcon", nextResearchValueIcon);
    }
}
