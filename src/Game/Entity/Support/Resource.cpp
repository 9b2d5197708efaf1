/*
 * Maps a resource number to the string IDs of its name and its info card title. Both switches take
 * a plain int, so a value outside the enum, such as -1, fails Verify and gives NULL.
 */
#include "Game/Entity/Support/Resource.h"

namespace Kvar
{
    const char16_t* Resource::GetNameStringID(int e)
    {
        switch (e)
        {
        case Credits: return u"IDS_RESOURCENAME_CREDITS";
        case Metal: return u"IDS_RESOURCENAME_METAL";
        case Crystal: return u"IDS_RESOURCENAME_CRYSTAL";
        default: Verify(false); return nullptr;
        }
    }

    const char16_t* Resource::GetInfoCardTitleStringID(int e)
    {
        switch (e)
        {
        case Credits: return u"IDS_INFOCARD_TITLE_CREDITS";
        case Metal: return u"IDS_INFOCARD_TITLE_METAL";
        case Crystal: return u"IDS_INFOCARD_TITLE_CRYSTAL";
        default: Verify(false); return nullptr;
        }
    }
}
