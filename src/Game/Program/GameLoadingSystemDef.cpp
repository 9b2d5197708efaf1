/*
 * Fills the load screen's definition from an archive by handing each member to the reader with the
 * key it is stored under. The keys are the link to the data file, so changing one here means
 * changing the file as well.
 */
#include "Game/Program/GameLoadingSystemDef.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Render/Font/FontID.h"

namespace Kvar
{
    void GameLoadingSystemDef::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.IntRect(u"characterArea", characterArea);
        io.IntRect(u"pictureBackdropArea", pictureBackdropArea);
        io.IntRect(u"pictureArea", pictureArea);
        io.IntRect(u"tipBackdropArea", tipBackdropArea);
        io.IntRect(u"tipTextArea", tipTextArea);
        io.IntRect(u"barBackdropArea", barBackdropArea);
        io.IntRect(u"barProgressArea", barProgressArea);
        io.SingleLine(u"barBackdrop", barBackdrop);
        io.SingleLine(u"barOverlay", barOverlay);
        io.SingleLine(u"barProgress", barProgress);
        io.SingleLine(u"tipBackdrop", tipBackdrop);
        io.SingleLine(u"tipOverlay", tipOverlay);
        io.SingleLine(u"pictureBackdrop", pictureBackdrop);
        io.SingleLine(u"pictureOverlay", pictureOverlay);
        io.Enum(u"tipTextFont", tipTextFont, FontID{});
        // A list takes two keys, one for the count and one for its entries. Pictures and hints are
        // counted separately, so neither is tied to the other.
        io.Counted(u"pictureCount", u"pictureBrush", pictureBrushes);
        io.SingleLine(u"exclusivePictureBrush", exclusivePictureBrush);
        io.Counted(u"tipCount", u"tip", tips);
    }
}
