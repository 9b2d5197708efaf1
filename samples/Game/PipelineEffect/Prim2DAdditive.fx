// Prim2DAdditive: drawn by the device's own shaders.
