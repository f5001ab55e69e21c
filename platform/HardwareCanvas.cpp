/*
 * Draws textured and coloured triangles with an SDL renderer into an off-screen frame texture, and
 * copies pixels between that frame and surfaces in memory. The setters only record a
 * fixed-function style state; a draw call turns its primitive into triangles and folds the state
 * into a blend mode, an optional texture and vertex colours. A caller can ask beforehand whether
 * SDL can reproduce the recorded state. Opening enters the canvas in its window's list and closing
 * takes it out again, after cutting off the textures made from it. Each drawing step switches the
 * renderer to the frame and back, because the renderer may be the window's own.
 */
#include "platform/HardwareCanvas.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/DesktopWindow.h"
#include "platform/SdlTranslation.h"

namespace platform {

// The window pointer is borrowed: close() goes through it to leave the window's canvas list, so it
// must still be valid then.
struct HardwareCanvas::Native {
    // Either the window's renderer or the same pointer as ownRenderer. Only ownRenderer is
    // destroyed by the canvas.
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* frame = nullptr;
    DesktopWindow::Native* window = nullptr;
    // A window shown by the software renderer lends no renderer: the canvas
    // then draws on a hidden window of its own, with the renderer the probe found.
    SDL_Window* ownWindow = nullptr;
    SDL_Renderer* ownRenderer = nullptr;
};

namespace {

// The bytes the service lets textures take. The renderer does not tell how
// much memory it has, so the service sets a budget of its own.
constexpr uint64_t kTextureBudget = 256ull * 1024 * 1024;

// GL renderers whose name says the drawing is done by the processor.
bool isSoftwareGl(const std::string& name)
{
    // Looked for anywhere in the name, since drivers add versions and other details around these
    // words.
    static const char* const kSoftware[] = {"llvmpipe",    "softpipe", "swrast", "Software Rasterizer",
                                            "SwiftShader", "lavapipe"};
    for (const char* s : kSoftware) {
        if (name.find(s) != std::string::npos)
            return true;
    }
    return false;
}

// The name of the GL renderer behind an SDL GL renderer ("" when there is none).
std::string glRendererName()
{
    // glGetString answers only while a GL context is current on this thread.
    if (!SDL_GL_GetCurrentContext())
        return {};
    using GetString = const unsigned char* (*)(unsigned int);
    // Fetched at run time, so the program needs no link to a GL library for this one call.
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    return name ? std::string(reinterpret_cast<const char*>(name)) : std::string();
}

SDL_BlendFactor sdlFactor(CanvasBlend b)
{
    switch (b) {
    case CanvasBlend::zero:
        return SDL_BLENDFACTOR_ZERO;
    case CanvasBlend::one:
        return SDL_BLENDFACTOR_ONE;
    case CanvasBlend::srcAlpha:
        return SDL_BLENDFACTOR_SRC_ALPHA;
    case CanvasBlend::invSrcAlpha:
        return SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA;
    }
    return SDL_BLENDFACTOR_ONE;
}

// The renderer's mode for the blending of a state: the standard modes where
// they match, a composed one otherwise (which some renderers refuse).
SDL_BlendMode blendModeOf(const CanvasState& s, bool& standard)
{
    // Stays true for the modes SDL has built in. For the others validate() also consults the
    // additiveBlend capability.
    standard = true;
    // Source times one plus destination times zero simply replaces the pixel, which is the same as
    // blending switched off.
    if (!s.blend || (s.sourceBlend == CanvasBlend::one && s.destBlend == CanvasBlend::zero))
        return SDL_BLENDMODE_NONE;
    if (s.sourceBlend == CanvasBlend::srcAlpha && s.destBlend == CanvasBlend::invSrcAlpha)
        return SDL_BLENDMODE_BLEND;
    if (s.sourceBlend == CanvasBlend::srcAlpha && s.destBlend == CanvasBlend::one)
        return SDL_BLENDMODE_ADD;
    standard = false;
    // The same pair of factors serves colour and alpha, as the state holds only one pair.
    return SDL_ComposeCustomBlendMode(sdlFactor(s.sourceBlend), sdlFactor(s.destBlend), SDL_BLENDOPERATION_ADD,
                                      sdlFactor(s.sourceBlend), sdlFactor(s.destBlend), SDL_BLENDOPERATION_ADD);
}

CanvasCaps describeRenderer(SDL_Renderer* renderer)
{
    CanvasCaps caps;
    SDL_RendererInfo info{};
    // Each failure returns the default caps. Render targets are required because the canvas draws
    // into a texture, not into the window.
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || !SDL_RenderTargetSupported(renderer))
        return caps;
    caps.available = true;
    caps.rendererName = info.name ? info.name : "";
    caps.accelerated = (info.flags & SDL_RENDERER_ACCELERATED) != 0;
    // A test for the beginning of the name, so "opengl" and "opengles2" both pass.
    if (caps.rendererName.rfind("opengl", 0) == 0) {
        const std::string gl = glRendererName();
        if (!gl.empty())
            caps.rendererName += " (" + gl + ")";
        // SDL may flag a GL renderer as accelerated although the driver behind it computes on the
        // processor; the driver's name overrules the flag.
        if (isSoftwareGl(gl))
            caps.accelerated = false;
    }
    // A limit of 0 or less counts as no limit stated. Whatever is reported is then cut to the
    // largest side a PixelSurface may have.
    caps.maxTextureWidth = info.max_texture_width > 0 ? info.max_texture_width : PixelSurface::kMaxSide;
    caps.maxTextureHeight = info.max_texture_height > 0 ? info.max_texture_height : PixelSurface::kMaxSide;
    caps.maxTextureWidth = std::min(caps.maxTextureWidth, PixelSurface::kMaxSide);
    caps.maxTextureHeight = std::min(caps.maxTextureHeight, PixelSurface::kMaxSide);
    caps.textureMemory = kTextureBudget;
    // Composed blend modes (one / one) are the renderer's choice: ask it.
    if (SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1)) {
        // Tried on a one-pixel texture, because setting the mode is what fails on a renderer that
        // cannot do it.
        const SDL_BlendMode additive =
            SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD,
                                       SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD);
        caps.additiveBlend = SDL_SetTextureBlendMode(t, additive) == 0;
        SDL_DestroyTexture(t);
    }
    return caps;
}

// A hidden window with the renderer a canvas of this process draws with.
SDL_Renderer* createHiddenRenderer(SDL_Window*& window)
{
    window = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 16, 16, SDL_WINDOW_HIDDEN);
    if (!window)
        return nullptr;
    // No flags let SDL take the first renderer that works; software is asked for by name only when
    // that fails.
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer)
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    // On failure the window goes too and the reference is set to null, so a null result leaves the
    // caller nothing to release.
    if (!renderer) {
        SDL_DestroyWindow(window);
        window = nullptr;
    }
    return renderer;
}

// Brings video up just for the question and takes it down again. SDL counts the users of a
// subsystem, so video already in use elsewhere stays up.
CanvasCaps probeOnce()
{
    // Must come before the start of the subsystem, which is when SDL would install its handlers
    // for interrupt and terminate signals.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return CanvasCaps{};
    CanvasCaps caps;
    SDL_Window* window = nullptr;
    if (SDL_Renderer* renderer = createHiddenRenderer(window)) {
        caps = describeRenderer(renderer);
        // The renderer goes before the window it was made for.
        SDL_DestroyRenderer(renderer);
        SDL_DestroyWindow(window);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return caps;
}

// One factor of a stage's result: which of texture, diffuse and factor it multiplies.
struct Term {
    bool texture = false;
    bool diffuse = false;
    bool factor = false;
    bool doubleTexture = false; // the texture twice: not one sample
};

Term termOf(CanvasArg arg)
{
    Term t;
    switch (arg) {
    case CanvasArg::texture:
        t.texture = true;
        break;
    case CanvasArg::diffuse:
    case CanvasArg::current: // on the first stage the current colour is the diffuse one
        t.diffuse = true;
        break;
    case CanvasArg::factor:
        t.factor = true;
        break;
    }
    return t;
}

// Reduces a stage to the set of inputs it multiplies. Texture modulated with diffuse gives both
// flags; selectArg1 with the factor gives the factor alone.
Term stageTerm(CanvasOp op, CanvasArg arg1, CanvasArg arg2)
{
    switch (op) {
    case CanvasOp::disable:
        return termOf(CanvasArg::diffuse);
    case CanvasOp::selectArg1:
        return termOf(arg1);
    case CanvasOp::selectArg2:
        return termOf(arg2);
    case CanvasOp::modulate: {
        const Term a = termOf(arg1), b = termOf(arg2);
        Term t;
        t.texture = a.texture || b.texture;
        // Kept apart because the drawing call multiplies by the sample once, so its square cannot
        // be expressed.
        t.doubleTexture = a.texture && b.texture;
        t.diffuse = a.diffuse || b.diffuse;
        t.factor = a.factor || b.factor;
        return t;
    }
    }
    return Term{};
}

uint8_t channel(uint32_t argb, int shift)
{
    return static_cast<uint8_t>((argb >> shift) & 0xffu);
}

uint8_t product(uint8_t a, uint8_t b)
{
    // Adding 127 rounds to the nearest value: 128 times 129 gives 65, where plain division would
    // give 64. Multiplying by 255 leaves the other value as it is.
    return static_cast<uint8_t>((static_cast<uint32_t>(a) * b + 127u) / 255u);
}

// A channel of the vertex colour that multiplies the texture sample.
uint8_t vertexChannel(const Term& t, uint32_t diffuse, uint32_t factor, int shift)
{
    // 255 is the neutral value, so a term with neither diffuse nor factor leaves the sample
    // unchanged. With diffuse 128 and factor 128 the result is 64. The texture flag is ignored
    // here, as SDL multiplies the sample in later.
    uint8_t v = 255;
    if (t.diffuse)
        v = product(v, channel(diffuse, shift));
    if (t.factor)
        v = product(v, channel(factor, shift));
    return v;
}

} // namespace

// The static is filled on the first call and kept for the life of the process, so later calls
// create no window.
const CanvasCaps& HardwareCanvas::probe()
{
    static const CanvasCaps caps = probeOnce();
    return caps;
}

HardwareCanvas::HardwareCanvas() = default;

HardwareCanvas::~HardwareCanvas()
{
    close();
}

// Closes first, so a failed open leaves the canvas closed rather than in its earlier state.
// Everything is built in locals and moved into native_ only once the frame exists.
bool HardwareCanvas::open(DesktopWindow& window, int32_t width, int32_t height)
{
    close();
    if (!window.native_ || width < 1 || height < 1 || width > PixelSurface::kMaxSide || height > PixelSurface::kMaxSide)
        return false;
    SDL_Renderer* renderer = window.native_->renderer;
    SDL_Window* ownWindow = nullptr;
    SDL_Renderer* ownRenderer = nullptr;
    // If no hidden renderer can be made, the null pointer makes describeRenderer() report nothing
    // available, and the open fails below.
    if (window.native_->softwareScreen) {
        ownRenderer = createHiddenRenderer(ownWindow);
        renderer = ownRenderer;
    }
    // Does nothing when the renderer is borrowed from the window, which must keep it.
    const auto dropOwn = [&] {
        if (ownRenderer) {
            SDL_DestroyRenderer(ownRenderer);
            SDL_DestroyWindow(ownWindow);
        }
    };
    CanvasCaps caps = describeRenderer(renderer);
    SDL_Texture* frame =
        caps.available ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height)
                       : nullptr;
    if (!frame) {
        dropOwn();
        return false;
    }
    native_ = std::make_unique<Native>();
    native_->renderer = renderer;
    native_->frame = frame;
    native_->ownWindow = ownWindow;
    native_->ownRenderer = ownRenderer;
    native_->window = window.native_.get();
    // The list holds a bare pointer to this canvas; close() removes it, and the destructor calls
    // close().
    native_->window->canvases.push_back(this);
    width_ = width;
    height_ = height;
    caps_ = caps;
    // State, bindings and the call counter start afresh, so nothing set before the open carries
    // over.
    state_ = CanvasState{};
    bound_.fill(nullptr);
    stateCalls_ = 0;
    // A new target texture has undefined contents, so it is filled with opaque black. This needs
    // native_ in place, because clear() draws through it.
    clear(nullptr, 0xff000000u);
    return true;
}

void HardwareCanvas::close()
{
    // Textures are the renderer's: they go with the frame.
    while (!textures_.empty()) {
        // Popped before it is told, so the loop shrinks the list itself and does not depend on
        // loseCanvas() doing so.
        CanvasTexture* t = textures_.back();
        textures_.pop_back();
        t->loseCanvas();
    }
    textureBytes_ = 0;
    bound_.fill(nullptr);
    // A canvas that was never opened, or is already closed, ends here.
    if (!native_)
        return;
    auto& canvases = native_->window->canvases;
    canvases.erase(std::remove(canvases.begin(), canvases.end(), this), canvases.end());
    // The frame goes before the renderer: destroying a renderer frees its textures as well, and
    // the pointer would then be stale.
    SDL_DestroyTexture(native_->frame);
    if (native_->ownRenderer) {
        SDL_DestroyRenderer(native_->ownRenderer);
        SDL_DestroyWindow(native_->ownWindow);
    }
    native_.reset();
    width_ = height_ = 0;
    caps_ = CanvasCaps{};
}

// The caller owns the texture, while the canvas keeps a bare pointer in textures_ to cut it off on
// close. Null comes back for a closed canvas, a side outside the limits or a failure in SDL.
std::unique_ptr<CanvasTexture> HardwareCanvas::createTexture(int32_t width, int32_t height, TexelFormat format)
{
    if (!native_ || width < caps_.minTextureSide || height < caps_.minTextureSide || width > caps_.maxTextureWidth ||
        height > caps_.maxTextureHeight)
        return nullptr;
    // Stored as 32-bit ARGB whatever format was asked for; the format only selects the layout
    // handed to the CanvasTexture.
    SDL_Texture* native =
        SDL_CreateTexture(native_->renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!native)
        return nullptr;
    auto texture =
        std::make_unique<CanvasTexture>(CanvasTexture::Key{}, this, native, width, height, texelLayout(format));
    // A new texture holds anything: make it transparent black.
    uint8_t* texels = nullptr;
    int32_t pitch = 0;
    texture->lock(texels, pitch);
    texture->unlock();
    textures_.push_back(texture.get());
    // forget() subtracts byteSize() again, so a texture must report the same size throughout its
    // life or the total drifts.
    textureBytes_ += texture->byteSize();
    return texture;
}

// Clears the texture from every stage it is bound to, so no later draw reaches it through bound_.
// The byte total changes only if it was still listed; after close() the list is empty and the
// total already zero.
void HardwareCanvas::forget(CanvasTexture* texture)
{
    for (CanvasTexture*& b : bound_) {
        if (b == texture)
            b = nullptr;
    }
    const auto it = std::find(textures_.begin(), textures_.end(), texture);
    if (it != textures_.end()) {
        textures_.erase(it);
        textureBytes_ -= texture->byteSize();
    }
}

// Like the other setters, this only records; nothing reaches the renderer until a draw. The
// counter rises even for a stage out of range, whose values are then ignored.
void HardwareCanvas::setStageColour(int32_t stage, CanvasOp op, CanvasArg arg1, CanvasArg arg2)
{
    ++stateCalls_;
    if (stage < 0 || stage >= kCanvasStageCount)
        return;
    CanvasStage& s = state_.stages[static_cast<size_t>(stage)];
    s.colourOp = op;
    s.colourArg1 = arg1;
    s.colourArg2 = arg2;
}

// Alpha has its own operation and arguments, but validate() accepts only combinations in which one
// texture sample can serve both.
void HardwareCanvas::setStageAlpha(int32_t stage, CanvasOp op, CanvasArg arg1, CanvasArg arg2)
{
    ++stateCalls_;
    if (stage < 0 || stage >= kCanvasStageCount)
        return;
    CanvasStage& s = state_.stages[static_cast<size_t>(stage)];
    s.alphaOp = op;
    s.alphaArg1 = arg1;
    s.alphaArg2 = arg2;
}

void HardwareCanvas::setStageFilters(int32_t stage, CanvasFilter minFilter, CanvasFilter magFilter)
{
    ++stateCalls_;
    if (stage < 0 || stage >= kCanvasStageCount)
        return;
    state_.stages[static_cast<size_t>(stage)].minFilter = minFilter;
    state_.stages[static_cast<size_t>(stage)].magFilter = magFilter;
}

// The factors stay recorded while blending is off and count again once it is back on.
void HardwareCanvas::setBlend(bool enabled)
{
    ++stateCalls_;
    state_.blend = enabled;
}

void HardwareCanvas::setBlendFactors(CanvasBlend source, CanvasBlend dest)
{
    ++stateCalls_;
    state_.sourceBlend = source;
    state_.destBlend = dest;
}

// Only recorded: drawing does not apply the test, so validate() refuses it unless the caps offer
// it.
void HardwareCanvas::setAlphaTest(bool enabled, CanvasCompare func, uint8_t ref)
{
    ++stateCalls_;
    state_.alphaTest = enabled;
    state_.alphaFunc = func;
    state_.alphaRef = ref;
}

void HardwareCanvas::setTextureFactor(uint32_t argb)
{
    ++stateCalls_;
    state_.textureFactor = argb;
}

// Handled as the alpha test is: validate() refuses testing or writing without a depth buffer in
// the caps.
void HardwareCanvas::setDepth(bool test, bool write, CanvasCompare func)
{
    ++stateCalls_;
    state_.depthTest = test;
    state_.depthWrite = write;
    state_.depthFunc = func;
}

// Keeps a bare pointer and takes no ownership; null unbinds the stage.
void HardwareCanvas::setTexture(int32_t stage, CanvasTexture* texture)
{
    ++stateCalls_;
    if (stage < 0 || stage >= kCanvasStageCount)
        return;
    bound_[static_cast<size_t>(stage)] = texture;
}

// A stage out of range gives null, just like one with nothing bound.
CanvasTexture* HardwareCanvas::texture(int32_t stage) const
{
    return stage >= 0 && stage < kCanvasStageCount ? bound_[static_cast<size_t>(stage)] : nullptr;
}

// Tells whether renderTriangles() can reproduce the recorded state with one texture, one vertex
// colour and one blend mode. The draw calls do not ask it themselves, so a caller who needs the
// exact result must ask first.
bool HardwareCanvas::validate() const
{
    if (!native_)
        return false;
    if ((state_.alphaTest && !caps_.alphaTest) || ((state_.depthTest || state_.depthWrite) && !caps_.depthBuffer))
        return false;
    // Stages past the ones the renderer combines must be off.
    for (int32_t i = caps_.textureStages; i < kCanvasStageCount; ++i) {
        const CanvasStage& s = state_.stages[static_cast<size_t>(i)];
        if (s.colourOp != CanvasOp::disable)
            return false;
        if (s.alphaOp != CanvasOp::disable)
            return false;
    }
    const CanvasStage& s0 = state_.stages[0];
    // A disabled colour operation switches the whole stage off, so an alpha operation left on
    // contradicts it.
    if (s0.colourOp == CanvasOp::disable && s0.alphaOp != CanvasOp::disable)
        return false;
    const Term colour = stageTerm(s0.colourOp, s0.colourArg1, s0.colourArg2);
    // A disabled stage passes the diffuse colour and alpha on.
    const Term alpha = stageTerm(s0.alphaOp, s0.alphaArg1, s0.alphaArg2);
    if (colour.doubleTexture || alpha.doubleTexture)
        return false;
    // One sample multiplies colour and alpha alike: with a texture bound,
    // both must take it or neither.
    const CanvasTexture* t = bound_[0];
    // If colour is texture times diffuse but alpha is diffuse alone, SDL would still multiply the
    // sample's alpha in, so this is refused. Without a usable texture nothing is sampled and the
    // mismatch does no harm.
    if (t && !t->isLost() && colour.texture != alpha.texture)
        return false;
    bool standard = true;
    // Called only for the flag; the mode itself is not needed here.
    blendModeOf(state_, standard);
    return standard || caps_.additiveBlend;
}

// Each success must be paired with endTarget(). The renderer can be the window's, and if left on
// the frame it would send the window's later drawing there.
bool HardwareCanvas::beginTarget()
{
    if (!native_)
        return false;
    return SDL_SetRenderTarget(native_->renderer, native_->frame) == 0;
}

void HardwareCanvas::endTarget()
{
    if (native_)
        SDL_SetRenderTarget(native_->renderer, nullptr);
}

// Expects an open canvas with the frame already set as target, which draw() and drawIndexed() see
// to. Without indices the vertices are taken three by three.
bool HardwareCanvas::renderTriangles(std::span<const CanvasVertex> vertices, std::span<const int> indices)
{
    const CanvasStage& s0 = state_.stages[0];
    const Term colour = stageTerm(s0.colourOp, s0.colourArg1, s0.colourArg2);
    // A disabled stage passes the diffuse colour and alpha on.
    const Term alpha = stageTerm(s0.alphaOp, s0.alphaArg1, s0.alphaArg2);
    CanvasTexture* bound = bound_[0];
    SDL_Texture* texture = nullptr;
    // A lost texture, or one that neither term uses, is left out and the triangles are drawn in
    // vertex colour alone.
    if (bound && !bound->isLost() && (colour.texture || alpha.texture))
        texture = static_cast<SDL_Texture*>(bound->native_);

    bool standard = true;
    const SDL_BlendMode mode = blendModeOf(state_, standard);
    // SDL_RenderGeometry takes the blend mode from the texture when there is one and from the
    // renderer otherwise, so it has to be set in the matching place.
    if (texture) {
        SDL_SetTextureBlendMode(texture, mode);
        // SDL has one scale mode per texture, so the magnifying filter decides for shrinking as
        // well.
        SDL_SetTextureScaleMode(texture,
                                s0.magFilter == CanvasFilter::linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    } else {
        SDL_SetRenderDrawBlendMode(native_->renderer, mode);
    }

    std::vector<SDL_Vertex> out(vertices.size());
    const uint32_t f = state_.textureFactor;
    for (size_t i = 0; i < vertices.size(); ++i) {
        const CanvasVertex& v = vertices[i];
        SDL_Vertex& o = out[i];
        o.position = SDL_FPoint{v.x, v.y};
        o.tex_coord = SDL_FPoint{v.u, v.v};
        // Red, green and blue follow the colour term, alpha the alpha term. The colours are packed
        // as ARGB: a diffuse of 0x80ff4020 splits into red 255, green 64, blue 32 and alpha 128.
        o.color.r = vertexChannel(colour, v.diffuse, f, 16);
        o.color.g = vertexChannel(colour, v.diffuse, f, 8);
        o.color.b = vertexChannel(colour, v.diffuse, f, 0);
        o.color.a = vertexChannel(alpha, v.diffuse, f, 24);
    }
    return SDL_RenderGeometry(native_->renderer, texture, out.data(), static_cast<int>(out.size()),
                              indices.empty() ? nullptr : indices.data(), static_cast<int>(indices.size())) == 0;
}

// Turns each primitive into triangles for renderTriangles(). A vertex count that does not fit the
// primitive returns false before the render target is touched.
bool HardwareCanvas::draw(CanvasPrimitive primitive, std::span<const CanvasVertex> vertices)
{
    if (!native_)
        return false;
    const size_t n = vertices.size();
    std::vector<int> indices;
    std::vector<CanvasVertex> lines;
    std::span<const CanvasVertex> source = vertices;
    switch (primitive) {
    case CanvasPrimitive::triangleList:
        if (n < 3 || n % 3 != 0)
            return false;
        break;
    case CanvasPrimitive::triangleStrip:
        if (n < 3)
            return false;
        // Every second triangle has its first two corners swapped so that all keep the same
        // winding: four vertices give 0 1 2 and 2 1 3.
        for (size_t i = 0; i + 2 < n; ++i) {
            const int a = static_cast<int>(i);
            if (i % 2 == 0)
                indices.insert(indices.end(), {a, a + 1, a + 2});
            else
                indices.insert(indices.end(), {a + 1, a, a + 2});
        }
        break;
    case CanvasPrimitive::triangleFan:
        if (n < 3)
            return false;
        // All triangles share vertex 0: five vertices give 0 1 2, 0 2 3 and 0 3 4.
        for (size_t i = 1; i + 1 < n; ++i)
            indices.insert(indices.end(), {0, static_cast<int>(i), static_cast<int>(i + 1)});
        break;
    case CanvasPrimitive::lineList:
    case CanvasPrimitive::lineStrip: {
        if (n < 2 || (primitive == CanvasPrimitive::lineList && n % 2 != 0))
            return false;
        // Each segment as a quad one pixel across, widened along its minor axis.
        const size_t step = primitive == CanvasPrimitive::lineList ? 2 : 1;
        // Four vertices make two separate segments as a list, and three joined ones as a strip.
        for (size_t i = 0; i + 1 < n; i += step) {
            const CanvasVertex& a = vertices[i];
            const CanvasVertex& b = vertices[i + 1];
            // Squares compare the lengths without regard to sign; an exact diagonal counts as
            // wide.
            const bool wide = (b.x - a.x) * (b.x - a.x) >= (b.y - a.y) * (b.y - a.y);
            // Half a pixel to either side. A line from (10, 5) to (20, 8) is wide and gets the
            // corners (10, 4.5), (20, 7.5), (20, 8.5) and (10, 5.5).
            const float dx = wide ? 0.0f : 0.5f, dy = wide ? 0.5f : 0.0f;
            // Taken before the four corners are added, so it is the index of the first one: the
            // second segment uses 4 5 6 and 4 6 7.
            const int base = static_cast<int>(lines.size());
            // Each end is copied twice, so colour and texture coordinates run along the line and
            // stay constant across it.
            CanvasVertex q[4] = {a, b, b, a};
            q[0].x -= dx, q[0].y -= dy;
            q[1].x -= dx, q[1].y -= dy;
            q[2].x += dx, q[2].y += dy;
            q[3].x += dx, q[3].y += dy;
            lines.insert(lines.end(), q, q + 4);
            indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
        // Set only after the loop, since a growing vector may move its storage and leave an
        // earlier span dangling.
        source = lines;
        break;
    }
    }
    if (!beginTarget())
        return false;
    const bool drawn = renderTriangles(source, indices);
    endTarget();
    return drawn;
}

// Accepts triangle lists only. The indices are widened to int, the type renderTriangles() hands to
// SDL.
bool HardwareCanvas::drawIndexed(std::span<const CanvasVertex> vertices, std::span<const uint16_t> indices)
{
    if (!native_ || indices.size() < 3 || indices.size() % 3 != 0)
        return false;
    std::vector<int> wide(indices.size());
    for (size_t i = 0; i < indices.size(); ++i) {
        // The whole list is checked before drawing starts, so one bad index means that nothing is
        // drawn.
        if (indices[i] >= vertices.size())
            return false;
        wide[i] = indices[i];
    }
    if (!beginTarget())
        return false;
    const bool drawn = renderTriangles(vertices, wide);
    endTarget();
    return drawn;
}

bool HardwareCanvas::clear(const PixelRect* area, uint32_t argb)
{
    if (!beginTarget())
        return false;
    // Without blending the fill replaces the pixels, alpha included; otherwise a transparent
    // colour would change nothing.
    SDL_SetRenderDrawBlendMode(native_->renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(native_->renderer, channel(argb, 16), channel(argb, 8), channel(argb, 0), channel(argb, 24));
    bool done = true;
    if (area) {
        // Cut to the canvas: an area from -10 to 50 fills 0 to 50. If nothing remains, the call
        // still succeeds without drawing.
        const int32_t l = std::max(area->left, 0), t = std::max(area->top, 0);
        const int32_t r = std::min(area->right, width_), b = std::min(area->bottom, height_);
        if (l < r && t < b) {
            const SDL_Rect rect{l, t, r - l, b - t};
            done = SDL_RenderFillRect(native_->renderer, &rect) == 0;
        }
    } else {
        done = SDL_RenderFillRect(native_->renderer, nullptr) == 0;
    }
    endTarget();
    return done;
}

// Changes nothing; the answer only says whether the open canvas has a depth buffer in its caps.
bool HardwareCanvas::clearDepth(const PixelRect*, float)
{
    return native_ && caps_.depthBuffer;
}

// The area must be non-empty and lie wholly inside the canvas; nothing is cut here. It is false on
// a closed canvas, so callers need no check of their own for that.
bool HardwareCanvas::holds(const PixelRect& area) const
{
    return native_ && area.left >= 0 && area.top >= 0 && area.right <= width_ && area.bottom <= height_ &&
        area.left < area.right && area.top < area.bottom;
}

// An area that is not wholly inside is refused with the vector untouched. If the read itself
// fails, the vector has already been resized and zeroed.
bool HardwareCanvas::readPixels(const PixelRect& area, std::vector<uint32_t>& argb)
{
    if (!holds(area) || !beginTarget())
        return false;
    const int32_t w = area.right - area.left, h = area.bottom - area.top;
    argb.assign(static_cast<size_t>(w) * h, 0u);
    const SDL_Rect rect{area.left, area.top, w, h};
    // Rows are packed without padding, so the pitch is four bytes per pixel: 400 for a width of
    // 100.
    const bool read = SDL_RenderReadPixels(native_->renderer, &rect, SDL_PIXELFORMAT_ARGB8888, argb.data(), w * 4) == 0;
    endTarget();
    return read;
}

// The surface is unlocked whether or not the copy succeeded. A null pointer from the lock is
// turned down by copyToPixels().
bool HardwareCanvas::copyToSurface(PixelSurface& target, const PixelRect& area)
{
    uint8_t* first = target.lock();
    const bool copied = copyToPixels(first, target.pitch(), target.layout(), target.width(), target.height(), area);
    target.unlock();
    return copied;
}

// The area has the same coordinates in the canvas and in the destination. It is cut to the
// destination only: 200 columns into a width of 150 copy 150, but if the canvas is just 100 wide
// the read is refused.
bool HardwareCanvas::copyToPixels(uint8_t* first, int32_t pitch, const PixelLayout& layout, int32_t width,
                                  int32_t height, const PixelRect& area)
{
    const int bpp = bytesPerPixel(layout);
    const PixelRect cut{std::max(area.left, 0), std::max(area.top, 0), std::min(area.right, width),
                        std::min(area.bottom, height)};
    std::vector<uint32_t> argb;
    if (!first || bpp == 0 || !readPixels(cut, argb))
        return false;
    const int32_t w = cut.right - cut.left;
    for (int32_t y = cut.top; y < cut.bottom; ++y) {
        // first points at the destination's top left pixel, not at the area's. With row 2, a pitch
        // of 640, column 10 and 2 bytes per pixel the offset is 1300. The pixels read start at the
        // cut's own corner, hence y - cut.top below.
        uint8_t* row = first + static_cast<size_t>(y) * pitch + static_cast<size_t>(cut.left) * bpp;
        const uint32_t* in = argb.data() + static_cast<size_t>(y - cut.top) * w;
        for (int32_t x = 0; x < w; ++x) {
            // The frame's alpha is masked off before the conversion.
            const uint32_t raw = rgbToRaw(in[x] & 0xffffffu, layout);
            // Copies just the pixel's own bytes, with no demand on alignment; taking the first
            // bytes of raw relies on little-endian order.
            std::memcpy(row + static_cast<size_t>(x) * bpp, &raw, static_cast<size_t>(bpp));
        }
    }
    return true;
}

// Copies the area to the same place on the canvas. It is cut to the source only, so a remainder
// that is empty or reaches past the canvas is refused.
bool HardwareCanvas::loadFromSurface(const PixelSurface& source, const PixelRect& area)
{
    const PixelRect cut{std::max(area.left, 0), std::max(area.top, 0), std::min(area.right, source.width()),
                        std::min(area.bottom, source.height())};
    if (!holds(cut))
        return false;
    const int32_t w = cut.right - cut.left, h = cut.bottom - cut.top;
    const int bpp = bytesPerPixel(source.layout());
    std::vector<uint32_t> argb(static_cast<size_t>(w) * h);
    for (int32_t y = 0; y < h; ++y) {
        const uint8_t* row =
            source.pixels() + static_cast<size_t>(cut.top + y) * source.pitch() + static_cast<size_t>(cut.left) * bpp;
        for (int32_t x = 0; x < w; ++x) {
            // Zeroed for each pixel, because formats under four bytes fill only a part of it.
            uint32_t raw = 0;
            std::memcpy(&raw, row + static_cast<size_t>(x) * bpp, static_cast<size_t>(bpp));
            // Alpha is forced to 255, so pixels from a surface are opaque on the canvas.
            argb[static_cast<size_t>(y) * w + x] = 0xff000000u | rawToRgb(raw, source.layout());
        }
    }
    const SDL_Rect rect{cut.left, cut.top, w, h};
    // Writes straight into the frame texture, so neither the blend state nor the render target
    // plays a part.
    return SDL_UpdateTexture(native_->frame, &rect, argb.data(), w * 4) == 0;
}

} // namespace platform
