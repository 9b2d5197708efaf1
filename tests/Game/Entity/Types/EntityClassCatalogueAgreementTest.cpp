#include "Game/Entity/EntityClassFactory.h"
#include "Game/Entity/EntityPoolKind.h"
#include "Game/Entity/Types/EntityTypeCatalogue.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

namespace Kvar
{
    using EntityTypeCatalogue::Allocation;

    namespace
    {
        std::string TypeName(int type)
        {
            const char16_t* name = EntityTypeToString(type);
            const std::u16string text = name != nullptr ? name : u"?";
            return std::string(text.begin(), text.end());
        }

        // The computer player's missions get their classes with the
        // computer player itself: each is taken off this list when its class
        // arrives, and the test below then holds it to its catalogue row like
        // every other type.
        const std::set<int>& ClassesStillMissing()
        {
            static const std::set<int> missing = {
                EntityType::MissionAttackPlanet,
            };
            return missing;
        }
    }

    TEST(EntityClassCatalogueAgreement, EveryTypeWithAClassInTheCatalogueHasItsFactoryRowAndNoOtherDoes)
    {
        std::string stillMissing;
        for (const EntityTypeCatalogue::Row& row : EntityTypeCatalogue::GetTable())
        {
            const EntityClassFactory::Row* classRow = EntityClassFactory::GetRow(row.type);
            const bool listedMissing = ClassesStillMissing().count(row.type) != 0;
            if (row.entityClass == nullptr || row.allocation == Allocation::NotCreated)
            {
                EXPECT_EQ(nullptr, classRow) << TypeName(row.type) << " has a class the catalogue does not name";
                EXPECT_FALSE(listedMissing) << TypeName(row.type);
                continue;
            }
            if (listedMissing)
            {
                EXPECT_EQ(nullptr, classRow) << TypeName(row.type) << " is built now: take it off the missing list";
                stillMissing += " " + TypeName(row.type);
                continue;
            }
            ASSERT_NE(nullptr, classRow) << TypeName(row.type) << " names a class the factory does not build";
            EXPECT_NE(nullptr, classRow->create) << TypeName(row.type);
            EXPECT_GT(classRow->size, 0u) << TypeName(row.type);
            if (row.allocation == Allocation::Pool)
            {
                EXPECT_TRUE(row.pool >= 0 && row.pool < EntityPoolKind::EnumSize) << TypeName(row.type);
                EXPECT_NE(nullptr, classRow->newInPool) << TypeName(row.type);
                EXPECT_NE(nullptr, classRow->deleteFromPool) << TypeName(row.type);
            }
            else
            {
                EXPECT_EQ(EntityPoolKind::None, row.pool) << TypeName(row.type);
            }
        }
        if (!stillMissing.empty())
        {
            std::printf("entity classes not built on this branch:%s\n", stillMissing.c_str());
        }
    }
}
