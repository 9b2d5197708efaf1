#pragma once
// What a race can build, by HUD page: the "entities" object of a race
// definition. The pages and the research and star base lists are stored; the
// groups by role, the per-field research lists and the fighter and squad
// names are derived from them once every definition is loaded, and emptied
// (Reset) before the definitions go.

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Game/Entity/EntityDefName.h"
#include "Game/Entity/Support/CapitalShipRoleType.h"
#include "Game/Entity/Support/FrigateRoleType.h"
#include "Game/Entity/Support/PlanetModuleRoleType.h"
#include "Game/Player/GroupedEntityDefNames.h"
#include "Game/Research/ResearchField.h"

namespace Kvar
{
    class EntitySystem;

    class PlayerDefEntities : public Archivable
    {
    public:
        static constexpr int GROUP_SIZE = 9;
        using Group = GroupedEntityDefNames<GROUP_SIZE>;
        using NameList = DynamicVector<EntityDefName, 1>;

        // Pages are labelled "Page:0", "Page:1" ... inside their object.
        template <int PAGE_COUNT>
        class Pages : public FixedArray<Group, PAGE_COUNT>
        {
        public:
            template <class IO>
            void Transfer(IO& io);
        };

        class PlanetModuleInfo : public Archivable
        {
        public:
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            Pages<2> pages;
            NameList allNames;
            FixedArray<Group, PlanetModuleRoleType::EnumSize> roleGroups;
        };

        class CapitalShipInfo : public Archivable
        {
        public:
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            Pages<1> page;
            FixedArray<Group, CapitalShipRoleType::EnumSize> roleGroups;
        };

        class FrigateInfo : public Archivable
        {
        public:
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            Pages<2> pages;
            Group notOnPage;
            NameList allNames;
            NameList onPageNames;
            FixedArray<Group, FrigateRoleType::EnumSize> roleGroups;
        };

        class ResearchInfo : public Archivable
        {
        public:
            void Read(Archive& archive) override { names.Read(archive); }
            void Write(Archive& archive) override { names.Write(archive); }

            EntityDefNameDynamicVector names;
            FixedArray<NameList, ResearchField::EnumSize> fieldNames;
        };

        class StarBaseInfo : public Archivable
        {
        public:
            void Read(Archive& archive) override { names.Read(archive); }
            void Write(Archive& archive) override { names.Write(archive); }

            EntityDefNameDynamicVector names;
        };

        void Read(Archive& archive) override;
        void Write(Archive& archive) override;

        // Derives the lists from the loaded definitions of the system, each
        // name resolved to its reference entity. A name of the wrong kind is
        // reported and left out of the lists of that kind; full role groups
        // keep their first nine.
        void Build(EntitySystem& system, int playerIndex);
        // Empties the derived lists.
        void Reset();

        PlanetModuleInfo planetModuleInfo;
        CapitalShipInfo capitalShipInfo;
        FrigateInfo frigateInfo;
        EntityDefNameDynamicVector fighterNames;
        ResearchInfo researchInfo;
        StarBaseInfo starBaseInfo;
        EntityDefNameDynamicVector squadNames;

    private:
        template <class IO>
        void Transfer(IO& io);
    };
}
