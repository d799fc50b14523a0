#pragma once
// Announces the second graphic entry effects to the effect catalogue; the
// table of effect families calls it whenever the catalogue registers.
class EffectRegistry;

void RegisterGraphicBEffects(EffectRegistry& registry);
