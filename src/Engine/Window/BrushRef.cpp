/*
 * Turns a stored brush name into a pointer and keeps it together with the generation it was looked
 * up in. While that number equals the counter the reference follows, GetBrush returns the kept
 * pointer without a search.
 */
#include "Engine/Window/BrushRef.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/Window/BrushSystem.h"

namespace Kvar
{
    BrushRef::BrushRef(const char16_t* brushName)
        : name(brushName)
    {
    }

    // Written out because a memberwise copy would also take over isLoadOnDemand, and with it the
    // counter this reference follows.
    BrushRef& BrushRef::operator=(const BrushRef& other)
    {
        name = other.name;
        cachedGeneration = other.cachedGeneration;
        brush = other.brush;
        return *this;
    }

    void BrushRef::Read(const char16_t* label, Archive& archive)
    {
        archive.ReadString(label, name.GetData(), name.CAPACITY);
    }

    void BrushRef::Write(const char16_t* label, Archive& archive)
    {
        archive.WriteString(label, name.Get());
    }

    Brush* BrushRef::GetBrush()
    {
        BrushSystem* brushSystem = g_Core.GetBrushSystem();
        return brushSystem != nullptr ? GetBrush(*brushSystem) : nullptr;
    }

    Brush* BrushRef::GetBrush(BrushSystem& brushSystem)
    {
        const int generation =
            isLoadOnDemand ? brushSystem.GetOnDemandGeneration() : brushSystem.GetGeneration();
        if (cachedGeneration == generation)
        {
            return brush;
        }
        brush = nullptr;
        // Stamped before the search, so a failed lookup is cached as well: later calls return NULL
        // without searching or reporting again until the counter moves.
        cachedGeneration = generation;
        if (!name.IsEmpty())
        {
            brush = brushSystem.FindBrush(name.Get());
            if (brush == nullptr)
            {
                ReportError(u"Failed to find brush: %s\n", name);
            }
        }
        return brush;
    }
}
