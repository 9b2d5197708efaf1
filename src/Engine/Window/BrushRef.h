#pragma once
// A reference to a brush by name, as definition files store it (one string
// under the reference's label). Resolved by GetBrush on first use and
// cached until the brush system's generation counter changes; a
// LoadOnDemandBrushRef follows the on-demand counter instead, which also
// changes whenever an on-demand set is read or cleared.
//
// A name no set holds is reported once per generation and gives NULL, which
// drawing code skips; an empty name gives NULL silently. Reading a new name
// does not reset the cache: the reference keeps its brush until the counter
// changes.

#include "Engine/Archive/Archivable.h"
#include "Engine/String/FixedString.h"

namespace Kvar
{
    class Archive;
    class Brush;
    class BrushSystem;

    class BrushRef : public SingleLineArchivable
    {
    public:
        BrushRef() = default;
        // The name must fit in 99 characters (a longer one is reported and cut).
        explicit BrushRef(const char16_t* brushName);
        BrushRef(const BrushRef& other) = default;
        // Copies the name and the cache; keeps this reference's own kind.
        BrushRef& operator=(const BrushRef& other);

        void Read(const char16_t* label, Archive& archive) override;
        void Write(const char16_t* label, Archive& archive) override;

        // Through the core's brush system; NULL when there is none.
        Brush* GetBrush();
        Brush* GetBrush(BrushSystem& brushSystem);

        const char16_t* GetName() const { return name.Get(); }
        bool IsLoadOnDemand() const { return isLoadOnDemand; }

    protected:
        explicit BrushRef(bool loadOnDemand) : isLoadOnDemand(loadOnDemand) {}

    private:
        bool isLoadOnDemand = false;
        FixedString<100> name;
        // Generations are never negative, so the first use always resolves.
        int cachedGeneration = -1;
        Brush* brush = nullptr;
    };

    class LoadOnDemandBrushRef : public BrushRef
    {
    public:
        LoadOnDemandBrushRef() : BrushRef(true) {}
        LoadOnDemandBrushRef(const LoadOnDemandBrushRef& other) = default;
        LoadOnDemandBrushRef& operator=(const BrushRef& other)
        {
            BrushRef::operator=(other);
            return *this;
        }
        LoadOnDemandBrushRef& operator=(const LoadOnDemandBrushRef& other)
        {
            BrushRef::operator=(other);
            return *this;
        }
    };
}
