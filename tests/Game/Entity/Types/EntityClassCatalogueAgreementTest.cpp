/*
 * Holds the entity type catalogue and the class factory to the same answer about which types can
 * be built, walking the catalogue one row at a time. A row that names no class, or is marked
 * NotCreated, must have no factory row; any other needs one with a create function and a size
 * above zero. Types allocated from a pool must also have a pool number in range and both pool
 * functions, while the rest must name no pool.
 */
#include "Game/Entity/EntityClassFactory.h"
#include "Game/Entity/EntityPoolKind.h"
#include "Game/Entity/Types/EntityTypeCatalogue.h"

#include <gtest/gtest.h>

#include <string>

namespace Kvar::EntityClassCatalogueAgreementTests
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
    }

    TEST(EntityClassCatalogueAgreement, EveryTypeWithAClassInTheCatalogueHasItsFactoryRowAndNoOtherDoes)
    {
        for (const EntityTypeCatalogue::Row& row : EntityTypeCatalogue::GetTable())
        {
            const EntityClassFactory::Row* classRow = EntityClassFactory::GetRow(row.type);
            if (row.entityClass == nullptr || row.allocation == Allocation::NotCreated)
            {
                EXPECT_EQ(nullptr, classRow) << TypeName(row.type) << " has a class the catalogue does not name";
                continue;
            }
            // Ends the test when the row is missing, because the checks below read through
            // classRow.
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
    }
}
