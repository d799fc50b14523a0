#pragma once
// Announces the stretch and scale entry effects to the effect catalogue;
// the table of effect families calls it whenever the catalogue registers.
class EffectRegistry;

void RegisterStretchEffects(EffectRegistry& registry);
