// GS_AsteroidBloom: drawn by the device's own shaders.
