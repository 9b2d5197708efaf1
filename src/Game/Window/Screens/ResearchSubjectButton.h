#pragma once
// One cell of a research block: the research subject of the local player
// it holds (none for an empty cell) drawn on its backdrop with the state
// overlays (maximum level, top of its field's queue, or needed by a level
// the player just tried to buy, for "requiredAsPrerequisiteOverlayTime"
// seconds of real time). A left click buys the next level and a right click
// takes back a level bought but not yet executed, both as commands of the
// local player; hovering shows the subject's detailed card. Artifacts show
// their picture while owned, dimmed once lost and the unknown picture
// before.
//
// The state is worked out at every paint and click from the subject in the
// user-interface context (its pending requests count), never stored.

#include "Engine/Archive/Archivable.h"
#include "Engine/Window/BrushRef.h"
#include "Engine/Window/Window.h"

namespace Kvar
{
    class Entity;
    class InGameScreen;

    class ResearchSubjectButton final : public Window
    {
    public:
        // The screen's "buttonSharedDef".
        class SharedDef final : public Archivable
        {
        public:
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            float requiredAsPrerequisiteOverlayTime = 0.0f;
            BrushRef unknownArtifactPicture;
        };

        // A block look's "buttonSpecificDef".
        class SpecificDef final : public Archivable
        {
        public:
            void Read(Archive& archive) override;
            void Write(Archive& archive) override;

            unsigned int barsOffsetFromTop = 0;
            unsigned int barsWidthModifier = 0;
            BrushRef backdrop;
            BrushRef overlay;
            BrushRef maxLevelOverlay;
        };

        ResearchSubjectButton() : Window(u"ResearchSubjectButton") {}

        void SetUp(const SharedDef* sharedDef, const SpecificDef* specificDef, const InGameScreen* screen);
        Entity* GetSubject() const { return m_pSubject; }
        void SetSubject(Entity* subject) { m_pSubject = subject; }

        // The subject's level counting its requests not yet executed is above 0.
        bool IsResearched() const;
        // Still within the blink after the subject was found missing.
        bool IsShowingRequiredAsPrerequisite() const;

        bool OnCursorButtonClicked(const Point& position, int button) override;
        bool OnCursorOver(const Point& position) override;
        void Paint(const Point& cursorPosition) override;

    private:
        void PaintStandard();
        void PaintArtifact();

        const SharedDef* m_pSharedDef = nullptr;
        const SpecificDef* m_pSpecificDef = nullptr;
        // Its commands go out through the screen's services.
        const InGameScreen* m_pScreen = nullptr;
        Entity* m_pSubject = nullptr;
    };
}
