#pragma once
// What a DirectDraw 7 display asks of the hardware render attached to it
// around a rebuild of its buffers: to let its textures go before the 3D
// device goes, and to restore the ones it keeps by source image afterwards.
// The render implements it; the display finds it on its attached render.

namespace halcyx {

class DD7Display;

class DD7TextureOwner {
public:
    // Deletes every texture made from map pictures (made again on their next draw).
    virtual void purgeTextures() = 0;
    // Lets the surfaces of the textures kept by source image go.
    virtual void releaseSurfaces() = 0;
    // Rebuilds those textures on the display's new 3D device.
    virtual void restoreSurfaces(DD7Display& display) = 0;

protected:
    ~DD7TextureOwner() = default;
};

} // namespace halcyx
