// Prim3D_Mesh: drawn by the device's own shaders.
