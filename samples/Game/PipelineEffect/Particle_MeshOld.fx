// Particle_MeshOld: drawn by the device's own shaders.
