/*
 * Moves one item's saved fields between memory and an archive through a shared template, and picks
 * the colour of the item's name. Read clears the two fields that belong to this machine's view
 * before it loads the rest, and Write leaves them out.
 */
#include "Game/HUD/EntityGroupItem.h"

#include "Game/Window/HUDColor.h"

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Window/UnsignedIntField.h"

namespace Kvar
{
    // Read and Write both instantiate this template, so a field added here is saved and loaded
    // alike, in the same order.
    template <class IO>
    void EntityGroupItem::Transfer(IO& io)
    {
        io.SingleLine(u"defType", defType);
        // The int's 32 bits: no owner is stored as 4294967295.
        UnsignedIntField(io, u"playerIndex", playerIndex);
        UnsignedIntField(io, u"count", count);
        io.Float(u"hull", hull);
        io.Float(u"maxHull", maxHull);
        io.Float(u"shield", shield);
        io.Float(u"maxShield", maxShield);
        io.Float(u"shipSlots", shipSlots);
        io.Float(u"civilianModuleSlots", civilianModuleSlots);
        io.Float(u"tacticalModuleSlots", tacticalModuleSlots);
    }

    void EntityGroupItem::Read(Archive& archive)
    {
        // A slot read again must not keep another machine's or an earlier view.
        entity = nullptr;
        containsSelected = false;
        ArchiveReader io{archive};
        Transfer(io);
    }

    void EntityGroupItem::Write(Archive& archive)
    {
        ArchiveWriter io{archive};
        Transfer(io);
    }

    Color EntityGroupItem::GetNameColor(bool useOwnerColor) const
    {
        // The test reads as (!useOwnerColor || containsSelected), so a selected item looks normal
        // even when owner colours are asked for.
        return !useOwnerColor || containsSelected ? g_HUDColor.GetNormal(1.0f)
                                                  : g_HUDColor.GetPlayerDisplayColor(playerIndex, 1.0f);
    }
}
