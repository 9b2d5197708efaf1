#pragma once
// The ribbons behind a small ship's engines: one trail per "Exhaust" point
// of its mesh, each a ring of at most 20 segments (the places the point
// passed, with the game time of each). The ship holds this object by value,
// sets it up once (texture, width, slots) and calls Update once per frame
// and camera; trails spawn while the ship moves faster than 1 unit per
// second, in g_TrailEffectSystem, and end by themselves once their last
// segment is older than the segment life.
//
// "ExhaustTrailDetail" x 20 segments per ring (kept to 0..20; 0 switches
// trails off); a change of it empties every ring at its next update.
// Without "GS_EXHAUSTTRAILUPDATEINREALTIME" the rings change at most once
// per simulation tick.
//
// The ship's object holds pointers to trails it does not own: each trail
// tells it when it goes, and its destructor detaches it from the trails that
// live on, so none points back at a ship that is gone.

#include "Engine/DataStructures/DynamicArray.h"
#include "Engine/DataStructures/FixedLoopVector.h"
#include "Engine/Render/Color.h"
#include "Game/Render/CameraID.h"
#include "Game/Render/Effect/EffectChild.h"
#include "Game/Render/Effect/EffectWithReference.h"
#include "Game/Render/Effect/EffectWithStartDelay.h"
#include "Game/Render/Effect/ReferenceToEffect.h"
#include "Game/Space/GalaxyPosition.h"

namespace Kvar
{
    class EffectParent;
    class Entity;
    class ExhaustTrailDef;
    class FileTexture;

    class ExhaustTrailEffect final : public ReferenceToEffect
    {
    public:
        static constexpr int MAX_SEGMENTS = 20;
        // Faster than this (units per second) a ship leaves a trail.
        static constexpr float MOVING_SPEED = 1.0f;

        struct Segment
        {
            GalaxyPosition position;
            // Game seconds at creation; -1 in a slot that holds none.
            float time = -1.0f;
        };

        struct TrailSpawnInfo
        {
            Entity* owner = nullptr;
        };

        class TrailEffect final : public EffectWithStartDelay, public EffectChild, public EffectWithReference
        {
        public:
            using SpawnInfo = TrailSpawnInfo;

            TrailEffect() { m_Segments.Reset(MAX_SEGMENTS); }

            // Any active camera will do.
            static bool IsAcceptedByCulling(const SpawnInfo&) { return true; }
            void Start(EffectParent* parent, const SpawnInfo& spawnInfo, float startDelay);
            void OnStart() override {}
            // Expires old segments by the installed definition's life.
            void Update(float dt);
            bool IsFinished() const { return m_Segments.Size() == 0; }
            // Drawn through the cameras' trail lists.
            void Render() {}
            bool RefersTo(const Entity& entity) const { return m_pOwner == &entity; }

            // True while the ring holds a segment.
            bool UpdateTrail(CameraID::Enum cameraID, float maxLength, float lifeTime, int pointIndex);
            void ExpireSegments(float lifeTime);
            void AddSegment(CameraID::Enum cameraID, float maxLength, int pointIndex);
            // Into the open Prim3D batch.
            void DrawTrail(CameraID::Enum cameraID, const Color& color, float width);

            Entity* GetOwner() const { return m_pOwner; }
            int GetSegmentCount() const { return m_Segments.Size(); }
            int GetMaxSegmentCount() const { return m_Segments.MaxSize(); }
            const Segment& GetSegment(int index) const { return m_Segments[index]; }

        private:
            Entity* m_pOwner = nullptr;
            FixedLoopVector<Segment, MAX_SEGMENTS> m_Segments;
        };

        struct Slot
        {
            int pointIndex = -1;
            TrailEffect* trail = nullptr;
        };

        explicit ExhaustTrailEffect(Entity* owner);
        // Releases the texture and detaches from the trails, which end by
        // themselves.
        ~ExhaustTrailEffect() override;
        ExhaustTrailEffect(const ExhaustTrailEffect&) = delete;
        ExhaustTrailEffect& operator=(const ExhaustTrailEffect&) = delete;

        void Setup(const char16_t* textureName, float width);
        void Update(CameraID::Enum cameraID);
        void Render(CameraID::Enum cameraID);
        void OnEffectReleased(EffectWithReference* effect) override;

        // The segments per ring the setting asks for, 0 to 20.
        static int GetSegmentCountSetting();
        // The installed definition (the game's), or one of zeros.
        static const ExhaustTrailDef& GetDef();
        static const ExhaustTrailDef* InstallDef(const ExhaustTrailDef* def);

        FileTexture* GetTexture() const { return m_pTrailTexture; }
        int GetSlotCount() const { return m_Slots.Size(); }
        const Slot& GetSlot(int index) const { return m_Slots[index]; }
        bool HasSomethingToDraw() const { return m_HasSomethingToDraw; }

        bool m_IsDrawEnabled = true;
        Color m_Color = Color(0.0f, 0.0f, 0.0f, 0.0f);

    private:
        void SpawnTrails();

        Entity* m_pOwner;
        FileTexture* m_pTrailTexture = nullptr;
        float m_Width = 0.0f;
        int m_LastUpdateTick = -1;
        bool m_HasSomethingToDraw = false;
        DynamicArray<Slot> m_Slots;
    };
}
