/*
 * Gathers the register functions of the effect families into one constant table and hands it to a
 * registry. Nothing is announced here: the registry has to receive the table before its
 * RegisterAll runs.
 */
#include "effects/catalogue/effect_families.h"

#include "effects/bounce/bounce_catalogue.h"
#include "effects/cyber_wave/cyber_wave_catalogue.h"
#include "effects/exit/exit_effects.h"
#include "effects/graphic_a/graphic_a_catalogue.h"
#include "effects/graphic_b/graphic_b_catalogue.h"
#include "effects/motion/motion_catalogue.h"
#include "effects/rotation/rotation_catalogue.h"
#include "effects/stretch/stretch_catalogue.h"

namespace {

// One row a family; each family added to the application adds its row.
constexpr FxFamily kFamilies[] = {
    {.announce = RegisterExitEffects},
    {.announce = RegisterBounceEffects, .folder = L"Bounce"},
    {.announce = RegisterMotionEffects, .folder = L"Motion"},
    {.announce = RegisterGraphicAEffects, .folder = L"Graphic"},
    {.announce = RegisterGraphicBEffects, .folder = L"Graphic"},
    {.announce = RegisterCyberWaveEffects, .folder = L"Cyber"},
    {.announce = RegisterStretchEffects, .folder = L"Stretch"},
    {.announce = RegisterRotationEffects, .folder = L"Rotation"},
};

} // namespace

// The span points into a table with static storage, so a registry may hold it for the life of the
// program. Rows may share a folder, as the two Graphic families do.
std::span<const FxFamily> EffectFamilies() { return kFamilies; }

void UseEffectFamilies(EffectRegistry& registry) { registry.UseFamilies(EffectFamilies()); }
