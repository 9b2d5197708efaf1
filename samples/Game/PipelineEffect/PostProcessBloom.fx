// PostProcessBloom: drawn by the device's own shaders.
