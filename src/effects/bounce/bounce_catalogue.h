#pragma once
// Announces the bounce and in-place entry effects to the effect catalogue;
// the table of effect families calls it whenever the catalogue registers.
class EffectRegistry;

void RegisterBounceEffects(EffectRegistry& registry);
