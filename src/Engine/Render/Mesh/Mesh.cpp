#include "Engine/Render/Mesh/Mesh.h"

#include "Engine/Debug/Verify.h"

namespace Kvar
{
    Mesh::~Mesh()
    {
        Verify(m_RefCount == 0);
    }
}
