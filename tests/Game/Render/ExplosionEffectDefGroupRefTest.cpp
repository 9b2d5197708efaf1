/*
 * Writes a reference to a trace archive and reads it back, checking that the name is all that is
 * stored and that reading resets the cached group to null and its generation to -1.
 */
#include "Game/Render/Effect/ExplosionEffectDefGroupRef.h"

#include "Engine/Archive/Archive.h"

#include "Support/ReportCapture.h"
#include "Support/TraceArchive.h"

#include <gtest/gtest.h>

namespace Kvar
{
    TEST(ExplosionEffectDefGroupRef, IsOneNameAndReadingANameDropsTheResolvedGroup)
    {
        Kvar::Test::ReportCapture capture;
        ExplosionEffectDefGroupRef written(u"CapitalShipExplosion");
        Kvar::Test::TraceArchive trace;
        written.Write(u"ExplosionName", trace);
        ASSERT_EQ(1u, trace.GetTrace().size());
        EXPECT_EQ(u"ExplosionName", trace.GetTrace()[0].label);
        EXPECT_EQ(u"CapitalShipExplosion", trace.GetTrace()[0].text);

        ExplosionEffectDefGroupRef read(u"Old");
        // The reference's own address serves as a non-null group pointer. There is no real group
        // behind it, so it may be stored and compared but not dereferenced.
        auto* const stale = reinterpret_cast<ExplosionEffectDefGroup*>(&read);
        read.SetCachedGroup(stale, 4);
        Kvar::Test::TraceArchive replay(trace.GetTrace());
        read.Read(u"ExplosionName", replay);
        EXPECT_EQ(std::u16string(u"CapitalShipExplosion"), read.GetName());
        EXPECT_EQ(nullptr, read.GetCachedGroup());
        EXPECT_EQ(-1, read.GetCachedGeneration());
        capture.ExpectNone();
    }
}
