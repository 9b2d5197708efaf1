/*
 * Loads the layout data of the research pages from an archive, top down: the outermost Read hands
 * each named object to a nested reader, which takes its own keys through an ArchiveReader. Where
 * the archive nests keys but the class has only a plain member, a short-lived adapter stands in
 * and fills that member through a reference. Loading is the one supported direction, so each Write
 * does nothing but fail a Verify.
 */
#include "Game/Window/Screens/ResearchTreeSharedDef.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Render/Font/FontID.h"

namespace Kvar
{
    namespace
    {
        // Gives the point the nested object the archive expects. It keeps only a reference, so the
        // point must outlive the adapter.
        class BasicTreeDef final : public Archivable
        {
        public:
            explicit BasicTreeDef(Point& pictureTopLeft) : m_PictureTopLeft(pictureTopLeft) {}
            void Read(Archive& archive) override { ArchiveReader(archive).IntPoint(u"pictureTopLeft", m_PictureTopLeft); }
            void Write(Archive&) override { Verify(false); }

        private:
            Point& m_PictureTopLeft;
        };

        // Presents the plain array of brushes as one archive object, with a key for each arrow
        // type.
        class ArrowBrushRefs final : public Archivable
        {
        public:
            explicit ArrowBrushRefs(FixedArray<BrushRef, ResearchArrowType::Count>& brushes) : m_Brushes(brushes) {}
            void Read(Archive& archive) override
            {
                ArchiveReader io{archive};
                // The type number picks both the key and the array slot, so a brush is found later
                // by indexing with its arrow type.
                for (int type = 0; type < ResearchArrowType::Count; ++type)
                {
                    io.SingleLine(ResearchArrowType::ToString(type), m_Brushes[type]);
                }
            }
            void Write(Archive&) override { Verify(false); }

        private:
            FixedArray<BrushRef, ResearchArrowType::Count>& m_Brushes;
        };
    }

    void ResearchTreeSharedDef::FleetTreeDef::ValueSharedDef::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.IntRect(u"labelArea", labelArea);
        io.IntRect(u"valueArea", valueArea);
        io.IntRect(u"iconArea", iconArea);
        io.Enum(u"labelFont", labelFont, FontID{});
        io.Enum(u"valueFont", valueFont, FontID{});
        io.SingleLine(u"backdrop", backdrop);
        io.SingleLine(u"overlay", overlay);
    }

    void ResearchTreeSharedDef::FleetTreeDef::ValueSharedDef::Write(Archive&) { Verify(false); }

    void ResearchTreeSharedDef::FleetTreeDef::ValueSpecificDef::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        io.IntRect(u"area", area);
        io.SingleLine(u"icon", icon);
        io.String(u"labelStringId", labelStringId);
    }

    void ResearchTreeSharedDef::FleetTreeDef::ValueSpecificDef::Write(Archive&) { Verify(false); }

    void ResearchTreeSharedDef::FleetTreeDef::Read(Archive& archive)
    {
        // Must follow the order of enum Value, because the loop below uses one index for both:
        // index 2 reads "currentShipMaxSlots" into values[CurrentShipMaxSlots]. A value added to
        // the enum without a key here would leave a null pointer at the end of the table.
        static constexpr const char16_t* VALUE_KEYS[ValueCount] = {
            u"currentCapitalShipMaxSlots", u"nextCapitalShipMaxSlots", u"currentShipMaxSlots",
            u"nextShipMaxSlots",           u"currentUpkeep",           u"nextUpkeep"};
        ArchiveReader io{archive};
        io.IntRect(u"pictureBackdropArea", pictureBackdropArea);
        io.IntRect(u"pictureArea", pictureArea);
        io.SingleLine(u"pictureBackdrop", pictureBackdrop);
        io.SingleLine(u"pictureOverlay", pictureOverlay);
        io.Object(u"valueSharedDef", valueSharedDef);
        for (int value = 0; value < ValueCount; ++value)
        {
            io.Object(VALUE_KEYS[value], values[value]);
        }
    }

    void ResearchTreeSharedDef::FleetTreeDef::Write(Archive&) { Verify(false); }

    void ResearchTreeSharedDef::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        // Reading through the adapter writes straight into pictureTopLeft, so nothing has to be
        // copied back before it goes out of scope.
        BasicTreeDef basic(pictureTopLeft);
        io.Object(u"basicTreeDef", basic);
        io.Object(u"fleetTreeDef", fleetTreeDef);
        ArrowBrushRefs arrows(arrowBrushes);
        io.Object(u"arrowBrushes", arrows);
        io.UnsignedInt(u"tierStartOffset", tierStartOffset);
        io.UnsignedInt(u"tierStride", tierStride);
    }

    void ResearchTreeSharedDef::Write(Archive&) { Verify(false); }
}
