#pragma once
// Announces the cyber and wave entry effects to the effect catalogue; the
// table of effect families calls it whenever the catalogue registers.
class EffectRegistry;

void RegisterCyberWaveEffects(EffectRegistry& registry);
