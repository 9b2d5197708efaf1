// Prim2DShowChannel: drawn by the device's own shaders.
