// Prim3D_Primative: drawn by the device's own shaders.
