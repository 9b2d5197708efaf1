// GS_StarBloom: drawn by the device's own shaders.
