#pragma once
// One mesh of a level list and the criterion that selects it: research
// prerequisites, star base upgrade levels, or nothing (the base mesh). Only
// the block of the entry's criterion is in the file.
//
// MeshNameInfo<N> adds the caches that belong to its mesh (flair effects of
// at most N points and the mesh point tables), filled from the mesh at run
// time and never from the file; every N reads and writes the same keys, so
// the file side is the one MeshNameInfoFile.

#include "Engine/Archive/Archivable.h"
#include "Engine/String/FixedString.h"
#include "Game/Entity/Support/FlairEffectsDef.h"
#include "Game/Entity/Support/MeshLevelSourceType.h"
#include "Game/Entity/Support/StarBaseLevelRequirements.h"
#include "Game/Research/ResearchPrerequisites.h"

#include <memory>

namespace Kvar
{
    class MeshNameInfoFile : public Archivable
    {
    public:
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        FixedString<256> meshName;
        MeshLevelSourceType::Enum criteriaType = MeshLevelSourceType::Invalid;
        // Read and written only when criteriaType is Research.
        ResearchPrerequisites prerequisites;
        // Read and written only when criteriaType is StarBaseUpgradeLevel.
        StarBaseLevelRequirements levelRequirements;

    private:
        template <class IO>
        void Transfer(IO& io);
    };

    template <int N>
    class MeshNameInfo : public MeshNameInfoFile
    {
    public:
        static constexpr int MAX_FLAIR_EFFECTS = N;

        // The mesh's flair effects, made at the first request: a record that
        // only a conversion reads never carries one. Filled by the entities
        // that show the mesh, whatever the constness of the definition; a
        // copy of the record starts without one, and an assignment keeps the
        // one in use.
        FlairEffectsDef<N>& GetFlairEffectsDef() const
        {
            if (m_FlairCache.def == nullptr)
            {
                m_FlairCache.def = std::make_unique<FlairEffectsDef<N>>();
            }
            return *m_FlairCache.def;
        }

    private:
        struct FlairCache
        {
            FlairCache() = default;
            FlairCache(const FlairCache&) {}
            FlairCache& operator=(const FlairCache&) { return *this; }
            mutable std::unique_ptr<FlairEffectsDef<N>> def;
        };
        FlairCache m_FlairCache;
    };
}
