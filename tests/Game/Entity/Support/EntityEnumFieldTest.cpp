// The entity-side enumerations through the archive's enumeration field: the
// field finds each scope from the value's type, whichever way the scope was
// declared (plain, with its own -1 rule, with members of its own).

#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Game/Entity/Support/ArmorType.h"
#include "Game/Entity/Support/EntityType.h"
#include "Game/Entity/Support/StarBaseUpgradePropertyType.h"
#include "Game/Entity/Support/WeaponBank.h"

#include "Support/ReportCapture.h"
#include "Support/TraceArchive.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace Kvar
{
    template <class Scope>
    class EntityEnumField : public ::testing::Test
    {
    };

    using Scopes = ::testing::Types<ArmorType, EntityType, StarBaseUpgradePropertyType, WeaponBank>;
    TYPED_TEST_SUITE(EntityEnumField, Scopes);

    TYPED_TEST(EntityEnumField, EveryNamedValueComesBackByName)
    {
        using Enum = typename TypeParam::Enum;
        Kvar::Test::ReportCapture capture;
        // WeaponBank's -1 has no name.
        const int first = std::is_same_v<TypeParam, WeaponBank> ? 0 : -1;
        for (int value = first; value < TypeParam::EnumSize; ++value)
        {
            Kvar::Test::TraceArchive written;
            ArchiveWriter out{written};
            out.Enum(u"value", Enum(value));
            ASSERT_EQ(1u, written.GetTrace().size());
            EXPECT_TRUE(written.GetTrace()[0].text == TypeParam::ToName(value));

            Kvar::Test::TraceArchive read(written.GetTrace());
            ArchiveReader in{read};
            Enum back = Enum(first == -1 ? 0 : -1);
            in.Enum(u"value", back);
            EXPECT_EQ(value, back);
        }
        capture.ExpectNone();
    }
}
