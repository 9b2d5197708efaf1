#include "Game/Window/Screens/ResearchTreeSharedDef.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Debug/Verify.h"

namespace Kvar
{
    namespace
    {
        class BasicTreeDef final : public Archivable
        {
        public:
            explicit BasicTreeDef(Point& pictureTopLeft) : m_PictureTopLeft(pictureTopLeft) {}
            void Read(Archive& archive) override { ArchiveReader(archive).IntPoint(u"pictureTopLeft", m_PictureTopLeft); }
            void Write(Archive&) override { Verify(false); }

        private:
            Point& m_PictureTopLeft;
        };

        class ArrowBrushRefs final : public Archivable
        {
        public:
            explicit ArrowBrushRefs(FixedArray<BrushRef, ResearchArrowType::Count>& brushes) : m_Brushes(brushes) {}
            void Read(Archive& archive) override
            {
                ArchiveReader io{archive};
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

    void ResearchTreeSharedDef::Read(Archive& archive)
    {
        ArchiveReader io{archive};
        BasicTreeDef basic(pictureTopLeft);
        io.Object(u"basicTreeDef", basic);
        ArrowBrushRefs arrows(arrowBrushes);
        io.Object(u"arrowBrushes", arrows);
        io.UnsignedInt(u"tierStartOffset", tierStartOffset);
        io.UnsignedInt(u"tierStride", tierStride);
    }

    void ResearchTreeSharedDef::Write(Archive&) { Verify(false); }
}
