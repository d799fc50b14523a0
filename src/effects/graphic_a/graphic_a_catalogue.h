#pragma once
// Announces the first graphic entry effects to the effect catalogue; the
// table of effect families calls it whenever the catalogue registers.
class EffectRegistry;

void RegisterGraphicAEffects(EffectRegistry& registry);
