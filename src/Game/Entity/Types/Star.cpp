/*
 * Runs a star: it binds the mesh, saves and sums the state, and picks what to draw by camera
 * distance. Once the star is culled by distance, a plain star icon stands in for it; nearer, a
 * shared rule decides on the icon, and pip clouds join it when the camera is beyond the child icon
 * distance. These distances grow with the mesh radius, scaled by gameplay constants or by the
 * definition. Load and Save must go through the same parts in the same order.
 */
#include "Game/Entity/Types/Star.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Debug/Verify.h"
#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"
#include "Engine/Window/PaintItems.h"
#include "Game/Entity/EntityClassFactory.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/Support/OrbitBodyEntityRules.h"
#include "Game/Entity/Support/SyncCheckSum.h"
#include "Game/Entity/Types/StarDef.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/HUD/MainViewOverlaySystemDef.h"
#include "Game/Network/CheckSumSystem.h"

namespace Kvar
{
    namespace
    {
        using namespace OrbitBodyEntityRules;
        constexpr int STAR_ICON_ITEM = 22;
    }

    // The interfaces receive this while the star is still under construction, so the mesh is bound
    // in the body, once the bases and members exist. The definition is kept by address and has to
    // outlive the star.
    Star::Star(StarDef& def)
        : Entity(&def)
        , IAbilityContainer(&def.abilityContainerDef, this)
        , IBuffContainer(this)
        , IChild(this)
        , ICollidable(this)
        , IEmpireWindow(this)
        , IHUD(&def.hudDef)
        , IName(this)
        , IOrbitBody(this, &def.orbitBodyDef)
        , IParent(this)
        , IRender(this, BODY_TICKS_PER_BASIS_SAMPLE, &def.renderDef)
        , IShipBuilder(this)
        , IStar(this, &def.starDef)
        , m_pDef(&def)
        , m_Mesh(*this)
    {
        // A name that finds no mesh is reported; the star goes on without one.
        m_Mesh.Bind(def.meshName.Get(), BODY_MESH_OPTIONS, def.name.GetText(), u"MeshName", &def.meshCaches.Get(0));
    }

    // The mesh goes before the interfaces whose attach points it holds.
    Star::~Star() { m_Mesh.Release(); }

    void Star::Load(Archive& archive)
    {
        // Reads the parts in the order Save writes them; a step added or moved in one has to be
        // added or moved in the other.
        ArchiveReader io{archive};
        io.Object(u"Basis", m_Basis);
        LoadSharedParts(*this, archive);
        IShipBuilder::Read(archive);
        IStar::Load(archive);
    }

    void Star::Save(Archive& archive)
    {
        ArchiveWriter io{archive};
        io.Object(u"Basis", m_Basis);
        SaveSharedParts(*this, archive);
        IShipBuilder::Write(archive);
        IStar::Save(archive);
    }

    uint32_t Star::GetCheckSum() const
    {
        // Unsigned addition wraps, so a large total is no error. The star's own state from IStar
        // is saved but has no term here.
        return CalculateTransformCheckSum(m_Basis) + IAbilityContainer::GetCheckSum() +
               IBuffContainer::GetCheckSum() + IOrbitBody::GetCheckSum() + IParent::GetCheckSum() +
               IShipBuilder::GetCheckSum() + IName::GetCheckSum(GetName());
    }

    void Star::WriteCheckSumText() const
    {
        const Galaxy* galaxy = GalaxyOf(this);
        CheckSumSystem* log = galaxy != nullptr ? galaxy->GetCheckSumSystem() : nullptr;
        if (log == nullptr)
        {
            return;
        }
        FixedString<64> line;
        // The cast prints sums above 2147483647 as negative numbers: 4294967295 shows as -1.
        String::Format(line, u"Star:%d\n", int(GetCheckSum()));
        log->WriteSyncLog(line.Get());
    }

    bool Star::IsIconVisible(CameraID::Enum cameraID)
    {
        return IsCulledByDistance(cameraID) || IsIconVisibleByRule(*this, cameraID, true, false);
    }

    void Star::DrawIcon(CameraID::Enum cameraID, const Point& screenCenter, float alpha)
    {
        const Point& size = MainViewOverlaySystemDef::Get().iconSizes.star;
        if (IsCulledByDistance(cameraID))
        {
            // This branch uses neither screenCenter nor alpha, and only the width of the icon
            // size. The early return keeps the ruled icon from being drawn as well.
            AddStarIcon(0, cameraID, size.x);
            return;
        }
        DrawIconByRule(*this, cameraID, screenCenter, alpha, size, false);
        if (IsBeyondChildIconDistance(cameraID))
        {
            m_PipClouds.DrawMainView(cameraID, alpha, GetIconRectangle(nullptr, cameraID, size, screenCenter, *this));
        }
    }

    void Star::OnIconQueued(CameraID::Enum cameraID)
    {
        if (IsCulledByDistance(cameraID))
        {
            IStar::DrawIcon(cameraID);
        }
    }

    void Star::AddLayeredItems(LayeredItem& list, CameraID::Enum cameraID, int kind, float alpha)
    {
        if (!VerifyText(kind == 0, u"false"))
        {
            return;
        }
        AddIconItem(list, STAR_ICON_ITEM, GetMainViewIconBrush(), *this, cameraID, alpha);
    }

    Brush* Star::GetMainViewIconBrush() const { return m_pDef->mainViewIcon.GetBrush(); }

    bool Star::IsMeshVisible(CameraID::Enum cameraID) const
    {
        return m_Mesh.IsVisible(*this, cameraID, GetRadiusMultiplier(), false);
    }

    float Star::GetMeshRadius() const
    {
        return m_Mesh.GetRadius();
    }

    float Star::GetChildIconDistance() const
    {
        // A mesh radius of 500 and a constant of 10 give 5000.
        return GetRenderRadius() * Constant(*this, &GameplayConstants::GetMainViewIconChildrenStarRadiusMultiplier);
    }

    float Star::GetVisibilityDistance() const
    {
        return GetRenderRadius() * GetRadiusMultiplier();
    }

    float Star::GetRadiusMultiplier() const { return Constant(*this, &GameplayConstants::GetStarRadiusMultiplier); }

    float Star::GetMinZoomDistance() const
    {
        // GetRadius is 1.5 times the mesh radius, so a mesh radius of 1000 and a multiplier of 2
        // give 3000.
        return GetRadius() * m_pDef->userInterfaceDef.GetMinZoomDistanceMult();
    }

    Brush* Star::GetPicture() const { return m_pDef->picture.GetBrush(); }
}

KVAR_ENTITY_CLASS_FACTORY(Star, Star, StarDef)
