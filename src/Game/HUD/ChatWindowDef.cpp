/*
 * Fills the chat window's times, heights and three areas from an archive by field name. The outer
 * Read takes its own fields and passes the nested areas to ReadObject, each under its own key.
 */
#include "Game/HUD/ChatWindowDef.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Window/UnsignedIntField.h"

namespace Kvar
{
    void ChatWindowDef::AreasDef::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        // The reader wraps the same archive that the size is read from directly below.
        UnsignedIntField(io, u"offsetFromTop", offsetFromTop);
        archive.ReadIntVector2(u"size", size);
    }

    void ChatWindowDef::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.Float(u"messageVisibleTime", messageVisibleTime);
        io.Float(u"messageFadeTime", messageFadeTime);
        UnsignedIntField(io, u"textEntryHeight", textEntryHeight);
        UnsignedIntField(io, u"textListTopOffset", textListTopOffset);
        archive.ReadObject(u"lowResFloatingAreasDef", lowResFloatingAreasDef);
        archive.ReadObject(u"highResFloatingAreasDef", highResFloatingAreasDef);
        archive.ReadObject(u"embeddedAreasDef", embeddedAreasDef);
    }
}
