/*
 * Translates numbered render-state blocks into texture-stage and blend settings on a
 * HardwareCanvas, and finds out which blocks the device accepts. readCaps has to run first, since
 * initRenderState and findAllowedStates use the flags it stores. findAllowedStates then issues
 * every block, records the device's verdict in allowed and resets the device. From then on apply
 * switches between allowed blocks and uses current to skip one that is already set, so code that
 * changes these settings directly on the device must also reset current.
 */
#include "halcyx/display/directx7/DD7RenderState.h"

#include "halcyx/display/directx7/DD7Display.h"
#include "halcyx/memory/Trace.h"
#include "platform/HardwareCanvas.h"

namespace halcyx {

using platform::CanvasArg;
using platform::CanvasBlend;
using platform::CanvasCompare;
using platform::CanvasFilter;
using platform::CanvasOp;
using platform::HardwareCanvas;

ProjectionMatrix makeProjection(float width, float height, float nearZ, float farZ)
{
    ProjectionMatrix m{};
    const float q = farZ / (farZ - nearZ);
    m[0][0] = 2.0f * nearZ / width;
    m[1][1] = 2.0f * nearZ / height;
    m[2][2] = q;
    m[2][3] = 1.0f;
    m[3][2] = -nearZ * q;
    return m;
}

void DD7RenderState::readCaps(const AdapterCaps& caps, const Device3DDescription& device)
{
    const Device3DCaps& t = device.triangleCaps;
    zBufferSurfaces = (caps.surfaceCaps & kSurfaceCapsZBuffer) != 0;
    no2DDuring3DScene = (caps.caps2 & kCaps2No2DDuring3DScene) != 0;
    // Either source is enough: the adapter's palette capability or the 3D device's own texture
    // capability.
    alphaPalette = (caps.paletteCaps & kPaletteCapsAlpha) != 0 || t.alphaPaletteTextures;
    allow256 = (caps.paletteCaps & kPaletteCapsAllow256) != 0;
    spare.fill(false);
    minTextureWidth = t.minTextureWidth;
    maxTextureWidth = t.maxTextureWidth;
    minTextureHeight = t.minTextureHeight;
    maxTextureHeight = t.maxTextureHeight;
    maxTextureAspectRatio = t.maxTextureAspectRatio;
    maxTextureBlendStages = t.maxTextureBlendStages;
    maxSimultaneousTextures = t.maxSimultaneousTextures;
    // Derived from the count above, so it must follow that assignment; findAllowedStates binds a
    // second texture only when it is true.
    dualTexture = maxSimultaneousTextures > 1;
    zBufferlessHSR = t.zBufferlessHSR;
    fogTable = t.fogTable;
    fogVertex = t.fogVertex;
    pow2Textures = t.pow2Textures;
    squareTexturesOnly = t.squareTexturesOnly;
    cullNone = t.cullNone;
    cullCW = t.cullCW;
    cullCCW = t.cullCCW;
    srcBlendSrcAlpha = t.srcBlendSrcAlpha;
    destBlendInvSrcAlpha = t.destBlendInvSrcAlpha;
    // True when alpha blending works with flat or Gouraud shading; the next field tells whether
    // Gouraud alone is supported.
    alphaShading = t.alphaFlatBlend || t.alphaGouraudBlend;
    alphaGouraudBlend = t.alphaGouraudBlend;
    colourGouraudRGB = t.colourGouraudRGB;
    colourGouraudMono = t.colourGouraudMono;
    magFilterPoint = t.magFilterPoint;
    magFilterLinear = t.magFilterLinear;
    minFilterPoint = t.minFilterPoint;
    minFilterLinear = t.minFilterLinear;
    alphaTestCapable = t.alphaCompareGreater;
}

void DD7RenderState::initRenderState(HardwareCanvas& device)
{
    traceMessage("    initRenderState\n");
    // The device is about to leave whatever block it held, so the next apply must issue its block
    // in full and not return early.
    current = None;
    // The device has no anti-aliasing, perspective, fill, fog, stencil,
    // clipping or lighting states: the defaults of those are what it does.
    device.setDepth(false, false, CanvasCompare::lessEqual);
    // The test lets through pixels with alpha above 0, so fully transparent ones are dropped and
    // alpha 1 already passes. No block changes this setting.
    if (alphaTestCapable) {
        traceMessage("    Alpha test capable\n");
        device.setAlphaTest(true, CanvasCompare::greater, 0);
    } else {
        device.setAlphaTest(false, CanvasCompare::always, 0);
    }
    device.setBlendFactors(CanvasBlend::one, CanvasBlend::zero);
    device.setBlend(false);
    device.setTextureFactor(0);
    device.setTexture(0, nullptr);
    // Stage 0 starts by showing the plain texture colour; diffuse is passed as the second
    // argument, which selectArg1 does not use.
    device.setStageColour(0, CanvasOp::selectArg1, CanvasArg::texture, CanvasArg::diffuse);
    device.setStageAlpha(0, CanvasOp::disable, CanvasArg::texture, CanvasArg::diffuse);
    device.setStageFilters(0, CanvasFilter::point, CanvasFilter::linear);
    device.setStageColour(1, CanvasOp::disable, CanvasArg::texture, CanvasArg::current);
    device.setStageAlpha(1, CanvasOp::disable, CanvasArg::texture, CanvasArg::current);
    device.setStageFilters(1, CanvasFilter::point, CanvasFilter::point);
    device.setStageColour(2, CanvasOp::disable, CanvasArg::texture, CanvasArg::current);
    device.setStageAlpha(2, CanvasOp::disable, CanvasArg::texture, CanvasArg::current);
}

// Returns to the opaque, untextured starting point between uses. Unlike initRenderState it leaves
// the alpha test, the filters and the texture factor as they are.
void DD7RenderState::resetRenderState(HardwareCanvas& device)
{
    traceMessage("    resetRenderState\n");
    current = None;
    const platform::CanvasState& s = device.state();
    device.setDepth(false, false, CanvasCompare::lessEqual);
    device.setBlendFactors(CanvasBlend::one, CanvasBlend::zero);
    device.setBlend(false);
    device.setTexture(0, nullptr);
    device.setTexture(1, nullptr);
    device.setStageColour(0, CanvasOp::selectArg1, CanvasArg::texture, CanvasArg::diffuse);
    device.setStageAlpha(0, CanvasOp::disable, CanvasArg::texture, CanvasArg::diffuse);
    // The setter takes the operation and both arguments together, so the device's own arguments
    // are handed back to change the operation alone.
    device.setStageColour(1, CanvasOp::disable, s.stages[1].colourArg1, s.stages[1].colourArg2);
    device.setStageAlpha(1, CanvasOp::disable, s.stages[1].alphaArg1, s.stages[1].alphaArg2);
    device.setStageColour(2, CanvasOp::disable, s.stages[2].colourArg1, s.stages[2].colourArg2);
    device.setStageAlpha(2, CanvasOp::disable, s.stages[2].alphaArg1, s.stages[2].alphaArg2);
}

namespace {

// One stage-0 setting of a block: the operation with its named arguments; an
// argument the table does not name keeps what the device holds.
void stageColour(HardwareCanvas& d, int32_t stage, CanvasOp op, CanvasArg arg1)
{
    // Reads the second argument back from the device, because the setter would otherwise overwrite
    // it.
    d.setStageColour(stage, op, arg1, d.state().stages[static_cast<size_t>(stage)].colourArg2);
}
void stageColour(HardwareCanvas& d, int32_t stage, CanvasOp op, CanvasArg arg1, CanvasArg arg2)
{
    d.setStageColour(stage, op, arg1, arg2);
}
void stageAlpha(HardwareCanvas& d, int32_t stage, CanvasOp op, CanvasArg arg1)
{
    d.setStageAlpha(stage, op, arg1, d.state().stages[static_cast<size_t>(stage)].alphaArg2);
}
void stageAlpha(HardwareCanvas& d, int32_t stage, CanvasOp op, CanvasArg arg1, CanvasArg arg2)
{
    d.setStageAlpha(stage, op, arg1, arg2);
}
// Disables colour and alpha of a stage but keeps their arguments, so the stage differs only in its
// operations.
void stageOff(HardwareCanvas& d, int32_t stage)
{
    const platform::CanvasStage& s = d.state().stages[static_cast<size_t>(stage)];
    d.setStageColour(stage, CanvasOp::disable, s.colourArg1, s.colourArg2);
    d.setStageAlpha(stage, CanvasOp::disable, s.alphaArg1, s.alphaArg2);
}
void blending(HardwareCanvas& d, bool on, CanvasBlend source, CanvasBlend dest)
{
    d.setBlend(on);
    d.setBlendFactors(source, dest);
}

} // namespace

// Sends one block's settings without looking at allowed or current; apply and findAllowedStates
// keep those. The blocks set no textures and no depth state, which stay as the caller left them.
// Single-texture blocks finish by switching stage 1 off, as a dual-texture block issued earlier
// would otherwise still be combining its second texture.
void DD7RenderState::issueBlock(HardwareCanvas& d, int32_t block)
{
    constexpr CanvasArg T = CanvasArg::texture, D = CanvasArg::diffuse, C = CanvasArg::current, F = CanvasArg::factor;
    constexpr CanvasOp Sel = CanvasOp::selectArg1, Mod = CanvasOp::modulate, Off = CanvasOp::disable;
    constexpr CanvasBlend One = CanvasBlend::one, Zero = CanvasBlend::zero, SA = CanvasBlend::srcAlpha,
                          ISA = CanvasBlend::invSrcAlpha;
    switch (block) {
    // Factors one and zero describe a plain overwrite, matching the disabled blending.
    case Tex:
        stageColour(d, 0, Sel, T), stageAlpha(d, 0, Sel, T), blending(d, false, One, Zero), stageOff(d, 1);
        break;
    // Usual transparency: a texture alpha of 0.25 gives a quarter of the texture colour plus three
    // quarters of what is already drawn.
    case TexA:
        stageColour(d, 0, Sel, T), stageAlpha(d, 0, Sel, T), blending(d, true, SA, ISA), stageOff(d, 1);
        break;
    // Multiplies texture alpha by vertex alpha, so 0.5 and 0.5 blend at 0.25, which lets the
    // vertices fade a texture.
    case TexGA:
        stageColour(d, 0, Sel, T), stageAlpha(d, 0, Mod, T, D), blending(d, true, SA, ISA), stageOff(d, 1);
        break;
    // Adds the texture colour to the target at full strength; alpha does not weigh the sum.
    case TexAdd:
        stageColour(d, 0, Sel, T), stageAlpha(d, 0, Sel, T), blending(d, true, One, One), stageOff(d, 1);
        break;
    // From here the texture colour is multiplied by the vertex colour, so white vertices give the
    // same colour as the unlit blocks above.
    case GTex:
        stageColour(d, 0, Mod, T, D), stageAlpha(d, 0, Sel, T), blending(d, false, One, Zero), stageOff(d, 1);
        break;
    case GTexA:
        stageColour(d, 0, Mod, T, D), stageAlpha(d, 0, Sel, T), blending(d, true, SA, ISA), stageOff(d, 1);
        break;
    case GTexGA:
        stageColour(d, 0, Mod, T, D), stageAlpha(d, 0, Mod, T, D), blending(d, true, SA, ISA), stageOff(d, 1);
        break;
    case GTexAdd:
        stageColour(d, 0, Mod, T, D), stageAlpha(d, 0, Sel, T), blending(d, true, One, One), stageOff(d, 1);
        break;
    // The source is scaled by its alpha before it is added and the target is kept whole: at alpha
    // 0.5, half the source colour is added.
    case GTexAddAlpha:
        stageColour(d, 0, Mod, T, D), stageAlpha(d, 0, Sel, T), blending(d, true, SA, One), stageOff(d, 1);
        break;
    case Shade:
        // Blending off; the factors are left as they are.
        stageColour(d, 0, Sel, D), stageAlpha(d, 0, Off, d.state().stages[0].alphaArg1), d.setBlend(false),
            stageOff(d, 1);
        break;
    case ShadeAdd:
        stageColour(d, 0, Sel, D), stageAlpha(d, 0, Off, d.state().stages[0].alphaArg1), blending(d, true, One, One),
            stageOff(d, 1);
        break;
    case ShadeFAlpha:
        stageColour(d, 0, Mod, F, D), d.setTextureFactor(0x80ffffffu), stageAlpha(d, 0, Sel, T),
            blending(d, true, SA, ISA), stageOff(d, 1);
        break;
    // Colour and alpha both come from the vertices, so the bound texture has no influence.
    case ShadeVAlpha:
        stageColour(d, 0, Sel, D), stageAlpha(d, 0, Sel, D), blending(d, true, SA, ISA), stageOff(d, 1);
        break;
    // The three dual blocks multiply the alphas of both textures and differ in colour: V1 passes
    // on stage 0's texture times vertex colour, V2 replaces it with stage 1's texture times vertex
    // colour, and V3 replaces it with stage 1's texture unlit.
    case DualAlphaV1:
        stageColour(d, 0, Mod, T, D), stageAlpha(d, 0, Sel, T), blending(d, true, One, One);
        stageColour(d, 1, Sel, C), stageAlpha(d, 1, Mod, T, C);
        break;
    case DualAlphaV2:
        stageColour(d, 0, Sel, T), stageAlpha(d, 0, Sel, T), blending(d, true, One, One);
        stageColour(d, 1, Mod, T, D), stageAlpha(d, 1, Mod, T, C), stageOff(d, 2);
        break;
    case DualAlphaV3:
        stageColour(d, 0, Sel, T), stageAlpha(d, 0, Sel, T), blending(d, true, One, One);
        stageColour(d, 1, Sel, T), stageAlpha(d, 1, Mod, T, C);
        break;
    // A number without a block changes nothing on the device.
    default:
        break;
    }
}

const char* DD7RenderState::blockName(int32_t block)
{
    // Stored in block order, with block 1 at index 0, so block 14 is "dual alpha v1". A change to
    // the block numbering must be repeated here.
    static const char* const kNames[kRenderStateBlockCount] = {
        "tex",       "tex A",        "tex gA",       "tex add",        "gtex",
        "gtex A",    "gtex gA",      "gtex add",     "gtex add alpha", "shade",
        "shade add", "shade falpha", "shade valpha", "dual alpha v1",  "v2",
        "v3"};
    return block >= 1 && block <= kRenderStateBlockCount ? kNames[block - 1] : "";
}

bool DD7RenderState::isAllowed(int32_t block) const
{
    // The range test comes first, so a number outside the table is refused before it can index
    // allowed.
    return block >= 1 && block <= kRenderStateBlockCount && allowed[static_cast<size_t>(block - 1)];
}

// Returns true only when the block is refused, and false when it is set, already current or None.
// After a refusal the device and current keep the previous block.
bool DD7RenderState::apply(HardwareCanvas& device, int32_t block)
{
    if (block == current)
        return false;
    // Only forgets the current block and leaves the device untouched; the next real block is then
    // issued even if it is the same as before.
    if (block == None) {
        current = None;
        return false;
    }
    if (!isAllowed(block))
        return true;
    issueBlock(device, block);
    current = block;
    return false;
}

// Fills allowed by trying each block inside a scene of its own. Until it has run, apply has no
// verdicts from the device to go by.
void DD7RenderState::findAllowedStates(DD7Display& display, HardwareCanvas& device)
{
    display.beginScene();
    initRenderState(device);
    DD7Texture* blank = display.validationTexture();
    // Binds the blank texture so that validate judges the textured blocks with a texture in place.
    // It must follow initRenderState, which clears texture 0.
    if (blank && blank->hasSurface()) {
        device.setTexture(0, blank->surface.get());
        if (dualTexture) {
            device.setTexture(1, blank->surface.get());
            traceMessage("    dual texture possible\n");
        }
    }
    for (int32_t block = 1; block <= kRenderStateBlockCount; ++block) {
        // Calls issueBlock and not apply, since apply would refuse blocks that are not yet marked
        // as allowed.
        issueBlock(device, block);
        allowed[static_cast<size_t>(block - 1)] = device.validate();
    }
    traceMessage("    Allowed render states:\n     tex %d, tex A %d, tex gA %d, tex add %d\n     gtex %d gtex A %d "
                 "gtex gA %d, gtex add %d, gtex add alpha %d\n     shade %d, shade add %d, shade falpha %d, shade "
                 "valpha %d\n     dual alpha v1 %d, v2 %d, v3 %d\n");
    // The probe left the device in the last block's state: current cannot stay.
    resetRenderState(device);
    display.endScene();
}

} // namespace halcyx
