#pragma once
// Announces the motion entry effects to the effect catalogue; the table of
// effect families calls it whenever the catalogue registers.
class EffectRegistry;

void RegisterMotionEffects(EffectRegistry& registry);
