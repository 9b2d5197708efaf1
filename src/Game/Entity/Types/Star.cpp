#include "Game/Entity/Types/Star.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveReader.h"
#include "Engine/Archive/ArchiveWriter.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Debug/Verify.h"
#include "Engine/Render/Mesh/DataMesh.h"
#include "Engine/Render/Mesh/MeshSystem.h"
#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"
#include "Engine/Window/PaintItems.h"
#include "Game/Core/OrbitBodyVisibility.h"
#include "Game/Entity/EntityClassFactory.h"
#include "Game/Entity/EntityLookups.h"
#include "Game/Entity/Support/SyncCheckSum.h"
#include "Game/Entity/Types/StarDef.h"
#include "Game/Galaxy/Galaxy.h"
#include "Game/HUD/MainViewOverlaySystemDef.h"
#include "Game/Network/CheckSumSystem.h"

namespace Kvar
{
    namespace
    {
        // Star meshes load their textures at the planets' quality settings.
        constexpr Mesh::TextureOptions STAR_MESH_OPTIONS{true, false, 24, 24, 24};
        constexpr int TICKS_PER_BASIS_SAMPLE = 50;
        constexpr int STAR_ICON_ITEM = 22;
        constexpr int STAR_ICON_COLOR = 135;
        // The saved name holds at most 24 characters.
        constexpr int NAME_CAPACITY = 25;
    }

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
        , IRender(this, TICKS_PER_BASIS_SAMPLE, &def.renderDef)
        , IShipBuilder(this)
        , IStar(this, &def.starDef)
        , m_pDef(&def)
    {
        // A name that finds no mesh is reported; the star goes on without one.
        m_pMesh = DataMesh::Get(def.meshName.Get(), STAR_MESH_OPTIONS, def.name.GetText(), u"MeshName");
        if (VerifyText(m_pMesh != nullptr, u"m_pMesh != NULL"))
        {
            IBuffContainer::SetupAttachPoints(*m_pMesh, &def.meshBuffData);
        }
    }

    Star::~Star()
    {
        if (m_pMesh != nullptr)
        {
            IBuffContainer::ReleaseAttachPoints();
            g_MeshSystem.ReleaseMesh(m_pMesh);
            m_pMesh = nullptr;
        }
    }

    void Star::Load(Archive& archive)
    {
        ArchiveReader io{archive};
        io.Object(u"Basis", m_Basis);
        IAbilityContainer::Load(archive);
        IBuffContainer::Load(archive);
        IChild::Load(archive);
        IEmpireWindow::Load(archive);
        IGameEvent::Load(archive);
        char16_t name[NAME_CAPACITY] = {};
        archive.ReadString(u"Name", name, NAME_CAPACITY);
        SetName(name);
        IOrbitBody::Load(archive);
        IParent::Load(archive);
        IShipBuilder::Read(archive);
        IStar::Load(archive);
    }

    void Star::Save(Archive& archive)
    {
        ArchiveWriter io{archive};
        io.Object(u"Basis", m_Basis);
        IAbilityContainer::Save(archive);
        IBuffContainer::Save(archive);
        IChild::Save(archive);
        IEmpireWindow::Save(archive);
        IGameEvent::Save(archive);
        archive.WriteString(u"Name", GetName().Get());
        IOrbitBody::Save(archive);
        IParent::Save(archive);
        IShipBuilder::Write(archive);
        IStar::Save(archive);
    }

    uint32_t Star::GetCheckSum() const
    {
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
            AddStarIcon(0, cameraID, size.x);
            return;
        }
        DrawIconByRule(*this, cameraID, screenCenter, alpha, size, false);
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
        list.key = STAR_ICON_ITEM;
        Color colour = Color::GetNamedColor(STAR_ICON_COLOR);
        colour.a *= alpha;
        list.AddBrush(BrushInfo(m_pDef->mainViewIcon.GetBrush(), IMainViewIcon::GetVisibility(cameraID).iconRectangle,
                                colour, BrushDrawMode::Centered));
    }

    bool Star::IsMeshVisible(CameraID::Enum cameraID) const
    {
        const RenderVisibility& visibility = IRender::GetVisibility(cameraID);
        if (!visibility.IsDistanceToCameraValid())
        {
            return false;
        }
        return MeshVisibilityHelper::UpdateCachedInfo(m_MeshVisibility, cameraID, GetDistanceToCamera(visibility),
                                                      GetOrbitBodyVisibility().starRadiusMultiplier *
                                                          GetRenderRadius());
    }

    float Star::GetMeshRadius() const
    {
        return m_pMesh != nullptr ? m_pMesh->GetData().GetBoundingRadius() : 0.0f;
    }

    float Star::GetChildIconDistance() const
    {
        return GetRenderRadius() * GetOrbitBodyVisibility().childrenStarRadiusMultiplier;
    }

    float Star::GetVisibilityDistance() const
    {
        return GetRenderRadius() * GetOrbitBodyVisibility().starRadiusMultiplier;
    }

    float Star::GetMinZoomDistance() const
    {
        return GetRadius() * m_pDef->userInterfaceDef.GetMinZoomDistanceMult();
    }

    Brush* Star::GetPicture() const { return m_pDef->picture.GetBrush(); }
}

KVAR_ENTITY_CLASS_FACTORY(Star, Star, StarDef)
