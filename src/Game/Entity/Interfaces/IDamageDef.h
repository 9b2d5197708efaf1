#pragma once
// The armour class of an entity that can be destroyed, and the debris it
// leaves: random large and small pieces and up to MAX_SPECIFIC_DEBRIS named
// meshes (more names in a file are reported and dropped, the keys after them
// still read in step). After reading, each named debris mesh is looked up
// through the mesh system; a missing one is reported and kept, so the file
// writes back as it was.

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Engine/String/FixedString.h"
#include "Game/Entity/Support/ArmorType.h"

namespace Kvar
{
    class IDamageDef : public Archivable
    {
    public:
        IDamageDef() = default;
        virtual ~IDamageDef() = default;

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        // Reports each debris name that resolves to no mesh file.
        void ValidateDebrisMeshes() const;

        static constexpr int MAX_SPECIFIC_DEBRIS = 2;

        unsigned int numRandomDebrisLarge = 0;
        unsigned int numRandomDebrisSmall = 0;
        FixedVector<FixedString<256>, MAX_SPECIFIC_DEBRIS> specificDebrisMeshNames;
        // Every entity file names it; Invalid only until read.
        ArmorType::Enum armorType = ArmorType::Invalid;

    private:
        template <class IO>
        void Transfer(IO& io);
    };
}
