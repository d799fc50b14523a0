#pragma once
// Announces the rotation entry effects to the effect catalogue; the table of
// effect families calls it whenever the catalogue registers.
class EffectRegistry;

void RegisterRotationEffects(EffectRegistry& registry);
