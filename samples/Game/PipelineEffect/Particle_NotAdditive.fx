// Particle_NotAdditive: drawn by the device's own shaders.
