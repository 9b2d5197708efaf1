/*
 * Adds a loadable position and line gap to TextList, which does the rest of the work. The
 * constructors differ only in the font passed to the base.
 */
#include "Game/Window/ScreenTextList.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Render/Font/FontID.h"
#include "Engine/Window/UnsignedIntField.h"

namespace Kvar
{
    ScreenTextList::ScreenTextList(const char16_t* windowName) : TextList(windowName, FontID::ListItem, true, true)
    {
    }

    // The unnamed ChatFont argument carries no data; its type alone selects this constructor.
    ScreenTextList::ScreenTextList(const char16_t* windowName, ChatFont)
        : TextList(windowName, FontID::ChatListItem, true, true)
    {
    }

    void ScreenTextList::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.IntRect(u"area", definitionArea);
        // Stored straight in the itemSpacing used by the list, under the key "itemGap".
        UnsignedIntField(io, u"itemGap", itemSpacing);
    }

    void ScreenTextList::Write(Archive&)
    {
        Verify(false);
    }

    void ScreenTextList::OnParentAreaChanged()
    {
        if (usesDefinitionArea && parent != nullptr)
        {
            // The offset goes to a copy, since definitionArea must stay relative for the next
            // change of the parent.
            Rectangle placed = definitionArea;
            placed.Offset(parent->area.GetTopLeft());
            SetArea(placed);
        }
    }
}
