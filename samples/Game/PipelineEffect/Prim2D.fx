// Prim2D: drawn by the device's own shaders.
