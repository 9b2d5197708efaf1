#pragma once
// The developer's drawings of single entities and of one player, each tied
// to switches of the game debug menu: the debug overlay pass calls them all
// every frame and each returns at once while its switches are off. They only
// draw (3-D markers relative to camera 0, text through the debug text
// blocks); they change no game state and draw nothing from the
// deterministic stream.

#include "Engine/Debug/DebugTextRender.h"

namespace Kvar
{
    class Entity;
    class GameDebugMenu;
    class IPlayer;
    class Selection;
    struct DeviceSettings;

    class EntityDebugDrawings
    {
    public:
        explicit EntityDebugDrawings(const GameDebugMenu& menu) : m_Menu(menu) {}

        // Per selected entity.
        void RenderSpatialSphere(const Entity& entity) const;
        // first: the first selected entity; an entity is never tested against itself.
        void RenderCollisionBox(Entity* first, Entity& entity) const;
        void RenderShipPhysics(const Entity& entity) const;
        void RenderWeaponState(const Entity& entity) const;
        void RenderPlanetAsteroids(const Entity& entity) const;
        // While "Show Dust Clouds" is on: the planet's dust particles marked.
        void RenderPlanetDustCloud(const Entity& entity) const;
        void RenderMeshPoints(const Entity& entity) const;
        void RenderShipBuilderInfo(const Entity& entity) const;

        // Once per frame.
        void RenderEntryVehiclePositions(const Selection& selection) const;
        void RenderSelectionDistance(const Selection& selection) const;
        void RenderPlayerAIInfo(const IPlayer& player) const;
        // settings: the device's, NULL without a device.
        void RenderDeviceSetup(const DeviceSettings* settings) const;

        // The lines of the device setup block (empty value for an unknown
        // device type, which is reported).
        static void GetDeviceSetupLines(DebugTextRender::StringList& lines, const DeviceSettings& settings);
        // "<resource>: <stock>" per resource, then the income value and the
        // combined income value.
        static void GetEconomyLines(DebugTextRender::StringList& lines, const IPlayer& player);
        // The sphere colour: the owner's colour at alpha 0.3, else named
        // colour (ID mod 138).
        static Color GetSphereColor(const Entity& entity);

        // At the entity's place relative to camera 0: the sphere of the radius
        // and its three axes (blue, green, red), each twice the radius long.
        static void DrawEntitySphere(const Entity& entity, float radius);
        // The box mesh at the entity's collision centre relative to camera 0.
        static void DrawEntityBoundingBox(const Entity& entity, const Color& color);
        // A block at the entity's screen place while it is on screen.
        static void DrawAtEntity(const Entity& entity, const DebugTextRender::StringList& lines);

    private:
        bool IsOn(int which) const;

        const GameDebugMenu& m_Menu;
    };
}
